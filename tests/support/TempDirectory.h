#pragma once
#include <filesystem>
#include <string>

namespace testing_support {

/// A fresh directory under the build's test folder, removed when the object goes.
class TempDirectory {
public:
    TempDirectory();
    /// Under `preferredBase` when it is a folder (a memory file system, for tests that write a lot
    /// and need no disk), else where the plain constructor puts it.
    explicit TempDirectory(const std::filesystem::path& preferredBase);
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    const std::filesystem::path& path() const { return _path; }
    std::string str() const { return _path.string(); }

private:
    void Create(const std::filesystem::path& base);

    std::filesystem::path _path;
};

}  // namespace testing_support
