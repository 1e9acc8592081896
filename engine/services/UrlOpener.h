#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Opens web addresses in the desktop's browser. Only http and https addresses made of URL
/// characters are opened; they are handed to `xdg-open` as one argument with fork and exec, never
/// through a shell. A test seam replaces the launch and receives the argument vector instead.
class UrlOpener {
public:
    /// Empty when `url` may be opened, otherwise why not.
    static std::string Problem(std::string_view url);
    static bool IsAllowed(std::string_view url) { return Problem(url).empty(); }

    /// Opens `url`; false (with a log warning) when it is refused or cannot be launched.
    static bool Open(std::string_view url);

    /// Receives {"xdg-open", url} in place of the launch; returns whether it "launched".
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    /// Replaces the launch (tests, headless runs); an empty function restores fork and exec.
    static void SetLauncher(Launcher launcher);

    static constexpr size_t kMaxLength = 2048;
};

}  // namespace engine
