/*
 * Reads, replaces, appends to and sets aside files, mostly through POSIX calls, reporting failure
 * by return value and an optional text. An atomic write goes to a temporary file whose name holds
 * the writer's process id, is flushed, then renamed over the target; RemoveLeftoverTemporaries
 * later reads that id back to tell abandoned files from those of running processes.
 * WriteFileAtomically and AppendBounded both ask the process-wide fault hook before they touch the
 * disk.
 */
#include "engine/services/FileSystem.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

FileSystem::WriteFault& Fault() {
    static FileSystem::WriteFault fault;
    return fault;
}

FileSystem::WriteObserver& Observer() {
    static FileSystem::WriteObserver observer;
    return observer;
}

// Always returns false, so a failing bool function can set its message and return in one
// statement.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

constexpr std::string_view kTemporaryMark = ".tmp";

/// Opens a new temporary file beside `path`, named `<path>.tmp<pid>-<serial>`. A name that exists
/// already (left over, or planted as a link) is never opened: the next serial is tried.
int CreateTemporary(const std::filesystem::path& path, std::filesystem::path& temporary) {
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = path;
        // Process id and serial keep names apart between processes and between threads of one
        // process.
        temporary += std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" + std::to_string(serial++);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    // errno is still EEXIST here, and the caller builds its message from it.
    return -1;
}

/// The process id of a temporary file's name, or 0 when the name is not one of ours.
pid_t TemporaryOwner(const std::string& name) {
    // For "a.json.tmp1234-7" the rest is "1234-7", the dash is at 4 and the owner is 1234. The
    // last mark is used, as the target's own name may contain one.
    const size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0) return 0;
    const std::string rest = name.substr(mark + kTemporaryMark.size());
    const size_t dash = rest.find('-');
    // At most nine digits are accepted before the dash, so the value fits pid_t and stol can't
    // overflow.
    if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size() || dash > 9) return 0;
    if (rest.find_first_not_of("0123456789-") != std::string::npos || rest.find('-', dash + 1) != std::string::npos) return 0;
    return static_cast<pid_t>(std::stol(rest.substr(0, dash)));
}

// Signal 0 sends nothing and only checks that the process exists; EPERM means it exists but may
// not be signalled by this user.
bool IsAlive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

std::optional<std::string> FileSystem::ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // An empty file sets the fail bit on the output stream, not on this one, so it yields an empty
    // string and not nullopt.
    if (in.bad()) return std::nullopt;
    return bytes.str();
}

bool FileSystem::WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    if (Fault())
        if (auto fault = Fault()(path)) return Fail(error, *fault);
    std::filesystem::path temporary;
    const int fd = CreateTemporary(path, temporary);
    if (fd < 0) return Fail(error, temporary.string() + ": " + std::strerror(errno));
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            // The reason is saved first, since close and unlink may overwrite errno.
            const std::string why = std::strerror(errno);
            ::close(fd);
            ::unlink(temporary.c_str());
            return Fail(error, path.string() + ": " + why);
        }
        // write may take fewer bytes than asked; the loop continues from there.
        written += static_cast<size_t>(n);
    }
    // The descriptor is closed whatever fsync says; the first failure is the one reported.
    const int syncError = ::fsync(fd) == 0 ? 0 : errno;
    const int closeError = ::close(fd) == 0 ? 0 : errno;
    if (syncError != 0 || closeError != 0) {
        ::unlink(temporary.c_str());
        return Fail(error, path.string() + ": " + std::strerror(syncError != 0 ? syncError : closeError));
    }
    // The temporary file is in the target's folder, so the rename normally stays within one file
    // system and replaces the target in one step. It comes after fsync so that the name doesn't
    // point to data not yet flushed.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temporary.c_str());
        return Fail(error, path.string() + ": " + why);
    }
    if (Observer()) Observer()(path);
    return true;
}

FileSystem::ReadResult FileSystem::ReadFileLimited(const std::filesystem::path& path, size_t maxBytes) {
    ReadResult result;
    auto unreadable = [&](ReadResult::Status status, std::string why) {
        result.status = status;
        result.error = path.string() + ": " + std::move(why);
        return result;
    };
    // Non-blocking, so that a pipe or device planted at the name cannot stall the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // The result starts as Missing, so an absent file is reported without an error text.
        if (errno == ENOENT) return result;
        return unreadable(ReadResult::Status::Unreadable, std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const std::string why = S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file";
        ::close(fd);
        return unreadable(ReadResult::Status::Unreadable, why);
    }
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return unreadable(ReadResult::Status::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
    }
    std::string bytes(static_cast<size_t>(info.st_size), '\0');
    size_t got = 0;
    while (true) {
        if (got == bytes.size()) {
            // The file may have grown since fstat: read on, within the limit.
            if (bytes.size() > maxBytes) break;
            // The buffer may reach one byte past the limit, which is how growth is detected. With
            // a limit of 100 and a 100-byte file it becomes 101: a read of 0 means the file ended,
            // one more byte makes got 101 and the result TooLarge.
            bytes.resize(std::min(maxBytes + 1, bytes.size() + 4096));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::string why = std::strerror(errno);
            ::close(fd);
            return unreadable(ReadResult::Status::Unreadable, why);
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got > maxBytes) return unreadable(ReadResult::Status::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
    // Drops the unused tail, present also when the file shrank after fstat.
    bytes.resize(got);
    result.status = ReadResult::Status::Read;
    result.bytes = std::move(bytes);
    return result;
}

std::optional<std::filesystem::path> FileSystem::MoveAside(const std::filesystem::path& path, std::string* error) {
    for (int n = 0; n < 100; ++n) {
        std::filesystem::path aside = path;
        aside += n == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(n);
        std::error_code code;
        // symlink_status doesn't follow links, so a dangling link counts as a taken name, as does
        // one whose status can't be read.
        if (std::filesystem::symlink_status(aside, code).type() != std::filesystem::file_type::not_found) continue;
        // A hard link keeps an earlier copy from being replaced by a race; the name then goes.
        if (::link(path.c_str(), aside.c_str()) != 0) {
            if (errno == EEXIST) continue;
            // A file system without hard links: a plain rename.
            if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
            Fail(error, path.string() + ": " + std::strerror(errno));
            return std::nullopt;
        }
        if (::unlink(path.c_str()) != 0) {
            Fail(error, path.string() + ": " + std::strerror(errno));
            return std::nullopt;
        }
        return aside;
    }
    Fail(error, path.string() + ": no free name to move it aside");
    return std::nullopt;
}

int FileSystem::RemoveLeftoverTemporaries(const std::filesystem::path& folder, int depth) {
    int removed = 0;
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(folder, code)) {
        // Links aren't followed, so a linked folder is not descended into.
        const std::filesystem::file_status status = entry.symlink_status(code);
        if (code) continue;
        if (std::filesystem::is_directory(status)) {
            if (depth > 0) removed += RemoveLeftoverTemporaries(entry.path(), depth - 1);
            continue;
        }
        const pid_t owner = TemporaryOwner(entry.path().filename().string());
        // Zero has to be skipped before IsAlive, because kill with pid 0 addresses the caller's
        // process group. This process counts as alive, so its own writes in progress are kept.
        if (owner <= 0 || IsAlive(owner)) continue;
        if (std::filesystem::remove(entry.path(), code)) ++removed;
    }
    return removed;
}

bool FileSystem::AppendBounded(const std::filesystem::path& path, std::string_view bytes, size_t maxBytes,
                               std::string* error) {
    if (Fault())
        if (auto fault = Fault()(path)) return Fail(error, *fault);
    // Read access only to look at the last byte; a write-only file is appended to all the same.
    auto open = [&] {
        const int flags = O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
        const int fd = ::open(path.c_str(), O_RDWR | flags, 0600);
        return fd >= 0 || errno != EACCES ? fd : ::open(path.c_str(), O_WRONLY | flags, 0600);
    };
    int fd = open();
    if (fd < 0) return Fail(error, path.string() + ": " + std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Fail(error, path.string() + ": not a regular file");
    }
    // An empty file is not rotated, so one append larger than the limit is still written. With a
    // limit of 100, a 90-byte file and 20 new bytes rotate, while 80 and 20 fit.
    if (info.st_size > 0 && static_cast<uint64_t>(info.st_size) + bytes.size() > maxBytes) {
        ::close(fd);
        std::filesystem::path older = path;
        older += ".1";
        if (::rename(path.c_str(), older.c_str()) != 0) return Fail(error, path.string() + ": " + std::strerror(errno));
        fd = open();
        if (fd < 0) return Fail(error, path.string() + ": " + std::strerror(errno));
        info.st_size = 0;
    }
    std::string text;
    char last = '\n';
    // pread fails on a write-only descriptor; last is then reset, so no line end is added.
    if (info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) != 1) last = '\n';
    if (last != '\n') text += '\n';
    // Joining the line end and the bytes lets both go out in a single write call when the kernel
    // takes them whole.
    text += bytes;
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::string why = std::strerror(errno);
            ::close(fd);
            return Fail(error, path.string() + ": " + why);
        }
        written += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) return Fail(error, path.string() + ": " + std::strerror(errno));
    return true;
}

bool FileSystem::CreateDirectories(const std::filesystem::path& path, std::string* error) {
    std::error_code code;
    std::filesystem::create_directories(path, code);
    // create_directories returns false for a folder that exists already, so success is judged by
    // the error code.
    if (code) return Fail(error, path.string() + ": " + code.message());
    return true;
}

void FileSystem::SetWriteFault(WriteFault fault) { Fault() = std::move(fault); }

void FileSystem::SetWriteObserver(WriteObserver observer) { Observer() = std::move(observer); }

}  // namespace engine
