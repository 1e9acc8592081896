#include "platform/web/WebBrowser.h"

#include <emscripten.h>

#include <string>

namespace platform {
namespace {

// 1 when the browser opened the tab, 0 when it refused (a popup blocker).
EM_JS(int, OpenInNewTab, (const char* address), {
    var opened = window.open(UTF8ToString(address), "_blank");
    if (!opened) return 0;
    opened.opener = null;
    return 1;
});

}  // namespace

bool WebBrowser::Launch(std::string_view address) { return OpenInNewTab(std::string(address).c_str()) != 0; }

std::optional<std::string> WebBrowser::AddressOfFile(const std::filesystem::path& file) const {
    return RelativeAddress(file, _resourceRoot);
}

}  // namespace platform
