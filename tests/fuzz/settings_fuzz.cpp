// The settings store's promise: any settings file opens (as empty when it is not one), and the
// store then reads and writes normally.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/services/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = [] {
        engine::Log::SetEcho(false);
        auto path = std::filesystem::temp_directory_path() / ("quaystack-settings-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    const auto file = folder / "settings.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        engine::SettingsStore store(file);
        store.SetInt("AdIndex", 3);
        if (store.GetInt("AdIndex", 0) != 3) std::abort();
    }
    engine::SettingsStore reopened(file);
    if (reopened.GetInt("AdIndex", 0) != 3) std::abort();
    return 0;
}
