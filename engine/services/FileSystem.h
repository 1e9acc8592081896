#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The file layer every store of the game writes through. Writes are atomic: a reader sees the old
/// whole file or the new whole file, never a part. A fault seam lets tests fail writes on purpose.
class FileSystem {
public:
    /// The whole file, or nothing when it cannot be read.
    static std::optional<std::string> ReadFile(const std::filesystem::path& path);
    /// Writes `bytes` to a temporary file beside `path`, flushes it to disk and renames it over
    /// `path`. On failure `path` is untouched, the temporary file is removed, `error` (if given)
    /// says why, and false is returned.
    static bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                    std::string* error = nullptr);
    static bool CreateDirectories(const std::filesystem::path& path, std::string* error = nullptr);

    /// Fault seam: called before each write with the target path; an error text fails the write.
    using WriteFault = std::function<std::optional<std::string>(const std::filesystem::path&)>;
    static void SetWriteFault(WriteFault fault);

    /// Called after each write that succeeded, with the target path, once the file is in place (the
    /// browser build writes its data folder back to IndexedDB from here). Empty: none.
    using WriteObserver = std::function<void(const std::filesystem::path&)>;
    static void SetWriteObserver(WriteObserver observer);
};

}  // namespace engine
