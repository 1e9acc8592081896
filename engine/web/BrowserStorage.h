#pragma once
#include <functional>

namespace engine {

/// The data folder in the browser: a folder on IndexedDB (emscripten's IDBFS) that the page mounts
/// and loads before the game starts (web/storage.js). Once installed, every write through
/// FileSystem asks the page to write the folder back to IndexedDB. When the page is hidden or left
/// (which may end it without another call), it first runs `onHidden` (the game's suspend save),
/// then writes the folder back at once. A write-back copies the folder as it stands between two
/// frames, so IndexedDB holds each file's old or new whole contents, never a part.
class BrowserStorage {
public:
    static void Install(std::function<void()> onHidden);
    /// Asks for a write-back now (several requests before it starts make one).
    static void RequestWriteBack();
    /// The page's call when it is hidden or left: runs `onHidden` (nothing before Install).
    static void PageHidden();
};

}  // namespace engine
