#include "TempDirectory.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace testing_support {

TempDirectory::TempDirectory() {
    static std::atomic<unsigned> serial{0};
    const char* root = std::getenv("QS_TEST_TMP");
    std::filesystem::path base = root ? root : std::filesystem::temp_directory_path() / "quaystack-tests";
    _path = base / ("t" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
}

TempDirectory::~TempDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace testing_support
