#pragma once
#include <filesystem>
#include <string>

namespace testing_support {

/// A fresh directory under the build's test folder, removed when the object goes.
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    const std::filesystem::path& path() const { return _path; }
    std::string str() const { return _path.string(); }

private:
    std::filesystem::path _path;
};

}  // namespace testing_support
