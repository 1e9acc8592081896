#pragma once
#include <filesystem>

#include "platform/Browser.h"

namespace platform {

/// The browser the game runs in: each address opens in a new tab (window.open), which cannot reach
/// back into the game's page. A file of the game's resources opens at its path under the resource
/// folder, beside the page, which serves the pages a player reads there (Legal/); any other file is
/// refused. A browser that blocks the tab makes Open return false.
class WebBrowser : public Browser {
public:
    explicit WebBrowser(std::filesystem::path resourceRoot) : _resourceRoot(std::move(resourceRoot)) {}

protected:
    bool Launch(std::string_view address) override;
    std::optional<std::string> AddressOfFile(const std::filesystem::path& file) const override;

private:
    std::filesystem::path _resourceRoot;
};

}  // namespace platform
