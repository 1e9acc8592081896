#include "engine/services/FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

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

bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

}  // namespace

std::optional<std::string> FileSystem::ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return bytes.str();
}

bool FileSystem::WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    if (Fault())
        if (auto fault = Fault()(path)) return Fail(error, *fault);
    static std::atomic<unsigned> serial{0};
    std::filesystem::path temporary = path;
    temporary += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, temporary.string() + ": " + std::strerror(errno));
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            const std::string why = std::strerror(errno);
            ::close(fd);
            ::unlink(temporary.c_str());
            return Fail(error, path.string() + ": " + why);
        }
        written += static_cast<size_t>(n);
    }
    // The descriptor is closed whatever fsync says; the first failure is the one reported.
    const int syncError = ::fsync(fd) == 0 ? 0 : errno;
    const int closeError = ::close(fd) == 0 ? 0 : errno;
    if (syncError != 0 || closeError != 0) {
        ::unlink(temporary.c_str());
        return Fail(error, path.string() + ": " + std::strerror(syncError != 0 ? syncError : closeError));
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temporary.c_str());
        return Fail(error, path.string() + ": " + why);
    }
    if (Observer()) Observer()(path);
    return true;
}

bool FileSystem::CreateDirectories(const std::filesystem::path& path, std::string* error) {
    std::error_code code;
    std::filesystem::create_directories(path, code);
    if (code) return Fail(error, path.string() + ": " + code.message());
    return true;
}

void FileSystem::SetWriteFault(WriteFault fault) { Fault() = std::move(fault); }

void FileSystem::SetWriteObserver(WriteObserver observer) { Observer() = std::move(observer); }

}  // namespace engine
