#include "engine/services/UrlOpener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "engine/core/Log.h"

namespace engine {
namespace {

UrlOpener::Launcher& CustomLauncher() {
    static UrlOpener::Launcher launcher;
    return launcher;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

/// The URL characters of RFC 3986 less those a careless shell script could act on
/// (quotes, '$', '`', '\\', '<', '>', '|', '{', '}', '^', spaces and control bytes).
bool IsUrlCharacter(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    constexpr std::string_view allowed = "-._~:/?#[]@!&()*+,;=%";
    return allowed.find(c) != std::string_view::npos;
}

/// Double fork: the middle child exits at once so the browser never becomes our zombie, and
/// nothing waits on the browser itself. Only async-signal-safe calls after fork.
bool LaunchDetached(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        if (::fork() == 0) {
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::string UrlOpener::Problem(std::string_view url) {
    if (url.size() > kMaxLength) return "the address is longer than " + std::to_string(kMaxLength) + " characters";
    size_t afterScheme = 0;
    if (StartsWithIgnoringCase(url, "https://"))
        afterScheme = 8;
    else if (StartsWithIgnoringCase(url, "http://"))
        afterScheme = 7;
    else
        return "only http:// and https:// addresses are opened";
    if (afterScheme == url.size() || url[afterScheme] == '/' || url[afterScheme] == '?' || url[afterScheme] == '#')
        return "the address has no host";
    for (char c : url)
        if (!IsUrlCharacter(c)) return "the address contains a character that is not allowed in it";
    return {};
}

bool UrlOpener::Open(std::string_view url) {
    const std::string problem = Problem(url);
    if (!problem.empty()) {
        // The address itself is not echoed: it may hold control bytes.
        Log::Warning("OpenURL: refused an address: " + problem);
        return false;
    }
    const std::vector<std::string> argv = {"xdg-open", std::string(url)};
    const bool launched = CustomLauncher() ? CustomLauncher()(argv) : LaunchDetached(argv);
    if (!launched) Log::Warning("OpenURL: could not start xdg-open for " + std::string(url));
    return launched;
}

void UrlOpener::SetLauncher(Launcher launcher) { CustomLauncher() = std::move(launcher); }

}  // namespace engine
