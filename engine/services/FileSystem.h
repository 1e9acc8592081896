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

    /// What a size-limited read found. `Unreadable` is a file that exists but cannot be read
    /// (permissions, a folder or other non-file in its place, an I/O error): not the same as none.
    struct ReadResult {
        enum class Status { Read, Missing, Unreadable, TooLarge };
        Status status = Status::Missing;
        std::string bytes;  // with Read only
        std::string error;  // why, with Unreadable and TooLarge
    };
    /// Reads a regular file of at most `maxBytes` bytes; a larger one is not read at all.
    static ReadResult ReadFileLimited(const std::filesystem::path& path, size_t maxBytes);

    /// Renames `path` to the first free name of `path.corrupt`, `path.corrupt.1`, … beside it and
    /// returns that name; nothing, with `error` set, when it cannot be moved.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string* error = nullptr);

    /// Removes the temporary files of atomic writes that a killed run left in `folder` and its
    /// subfolders (at most `depth` levels down). The files of a run that is still alive stay.
    /// Returns how many were removed.
    static int RemoveLeftoverTemporaries(const std::filesystem::path& folder, int depth = 3);
    /// Writes `bytes` to a new temporary file beside `path` (created exclusively, never through a
    /// symbolic link, readable by the owner only: the written file has mode 0600), flushes it to disk and renames it over
    /// `path`. On failure `path` is untouched, the temporary file is removed, `error` (if given)
    /// says why, and false is returned.
    static bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                    std::string* error = nullptr);
    /// Appends `bytes` to `path` with one write in append mode (created with mode 0600, never
    /// through a symbolic link), after a line end when a killed run left the last line unfinished.
    /// When the file would grow beyond `maxBytes`, it first becomes `path.1` (replacing an older
    /// one) and a new file is started: the two together stay within twice the bound.
    static bool AppendBounded(const std::filesystem::path& path, std::string_view bytes, size_t maxBytes,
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
