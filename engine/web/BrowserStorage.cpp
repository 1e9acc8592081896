#include "engine/web/BrowserStorage.h"

#include <emscripten.h>

#include "engine/services/FileSystem.h"

namespace engine {

namespace {

// The page's write-back (web/storage.js); absent in a build without the page, as under node.
EM_JS(void, RequestPageWriteBack, (), {
    if (Module["quayStackWriteBack"]) Module["quayStackWriteBack"]();
});

}  // namespace

void BrowserStorage::Install() {
    FileSystem::SetWriteObserver([](const std::filesystem::path&) { RequestWriteBack(); });
}

void BrowserStorage::RequestWriteBack() { RequestPageWriteBack(); }

}  // namespace engine
