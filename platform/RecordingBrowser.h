#pragma once
#include <string>
#include <vector>

#include "platform/Browser.h"

namespace platform {

/// A browser for tests and headless runs: keeps the addresses it was asked to open, in order, and
/// opens nothing. The checks of Browser::Open apply as they do to the desktop one.
class RecordingBrowser : public Browser {
public:
    const std::vector<std::string>& opened() const { return _opened; }

protected:
    bool Launch(std::string_view address) override {
        _opened.emplace_back(address);
        return true;
    }

private:
    std::vector<std::string> _opened;
};

}  // namespace platform
