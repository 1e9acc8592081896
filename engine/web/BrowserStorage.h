#pragma once

namespace engine {

/// The data folder in the browser: a folder on IndexedDB (emscripten's IDBFS) that the page mounts
/// and loads before the game starts (web/storage.js). Once installed, every write through
/// FileSystem asks the page to write the folder back to IndexedDB; the page also writes it back
/// when it is hidden or left. A write-back copies the folder as it stands between two frames, so
/// IndexedDB holds each file's old or new whole contents, never a part.
class BrowserStorage {
public:
    static void Install();
    /// Asks for a write-back now (several requests before it starts make one).
    static void RequestWriteBack();
};

}  // namespace engine
