#include "engine/web/BrowserStorage.h"

#include <emscripten.h>

#include <utility>

#include "engine/services/FileSystem.h"

namespace engine {

namespace {

// The page's write-back (web/storage.js); absent in a build without the page, as under node.
EM_JS(void, RequestPageWriteBack, (), {
    if (Module["quayStackWriteBack"]) Module["quayStackWriteBack"]();
});

std::function<void()>& HiddenHook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void BrowserStorage::Install(std::function<void()> onHidden) {
    HiddenHook() = std::move(onHidden);
    FileSystem::SetWriteObserver([](const std::filesystem::path&) { RequestWriteBack(); });
}

void BrowserStorage::RequestWriteBack() { RequestPageWriteBack(); }

void BrowserStorage::PageHidden() {
    if (HiddenHook()) HiddenHook()();
}

}  // namespace engine

// The page calls this (as Module._quaystack_page_hidden) before its write-back on hide or leave.
extern "C" EMSCRIPTEN_KEEPALIVE void quaystack_page_hidden() { engine::BrowserStorage::PageHidden(); }
