/*
 * Makes a uniquely named folder below a base chosen from the caller's preference, the QS_TEST_TMP
 * variable or the system's temporary folder, and deletes it with the object.
 */
#include "TempDirectory.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace testing_support {

namespace {

std::filesystem::path DefaultBase() {
    const char* root = std::getenv("QS_TEST_TMP");
    return root ? std::filesystem::path(root) : std::filesystem::temp_directory_path() / "quaystack-tests";
}

}  // namespace

TempDirectory::TempDirectory() { Create(DefaultBase()); }

TempDirectory::TempDirectory(const std::filesystem::path& preferredBase) {
    std::error_code code;
    // A folder that exists but cannot be written falls back to the default base too.
    const bool usable = std::filesystem::is_directory(preferredBase, code) && ::access(preferredBase.c_str(), W_OK) == 0;
    Create(usable ? preferredBase / "quaystack-tests" : DefaultBase());
}

void TempDirectory::Create(const std::filesystem::path& base) {
    static std::atomic<unsigned> serial{0};
    // The process id separates test programs running at once, the serial number separates objects
    // within one.
    _path = base / ("t" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    // An earlier process with the same id may have left a folder here.
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
}

TempDirectory::~TempDirectory() {
    // The overload with an error code does not throw on a file system error, as a destructor
    // needs.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace testing_support
