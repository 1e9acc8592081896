#pragma once
#include <string>

#include "platform/Browser.h"

namespace platform {

/// Opens addresses with the desktop's opener (`xdg-open`), started with fork and exec and never
/// through a shell, so nothing in an address is interpreted.
class DesktopBrowser : public Browser {
public:
    explicit DesktopBrowser(std::string opener = "xdg-open") : _opener(std::move(opener)) {}

protected:
    bool Launch(std::string_view address) override;

private:
    std::string _opener;
};

}  // namespace platform
