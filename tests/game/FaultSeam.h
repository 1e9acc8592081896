#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/services/FileSystem.h"

namespace game_test {

/// Installs a write fault for its lifetime and counts the writes it failed. Only one is alive at a time.
class FaultSeam {
public:
    /// The error text for a write to `path`, or nothing to let it through.
    using Fault = std::function<std::optional<std::string>(const std::filesystem::path&)>;

    explicit FaultSeam(Fault fault) : _failures(std::make_shared<int>(0)) {
        engine::FileSystem::SetWriteFault([fault = std::move(fault), failures = _failures](const std::filesystem::path& path) {
            auto error = fault(path);
            if (error) ++*failures;
            return error;
        });
    }
    ~FaultSeam() { engine::FileSystem::SetWriteFault(nullptr); }
    FaultSeam(const FaultSeam&) = delete;

    int failures() const { return *_failures; }

    /// Fails every write into `folder` or below it.
    static Fault Under(std::filesystem::path folder, std::string error) {
        const std::string prefix = std::filesystem::weakly_canonical(folder).string();
        return [prefix, error](const std::filesystem::path& path) -> std::optional<std::string> {
            if (std::filesystem::weakly_canonical(path).string().rfind(prefix, 0) != 0) return std::nullopt;
            return path.string() + ": " + error;
        };
    }
    /// Fails every write to a path that contains `fragment`.
    static Fault Matching(std::string fragment, std::string error) {
        return [fragment, error](const std::filesystem::path& path) -> std::optional<std::string> {
            if (path.string().find(fragment) == std::string::npos) return std::nullopt;
            return path.string() + ": " + error;
        };
    }

private:
    std::shared_ptr<int> _failures;
};

/// Log lines of the ring buffer that contain `fragment`.
inline int CountLines(std::string_view fragment) {
    int count = 0;
    for (const engine::Log::Line& line : engine::Log::Recent()) count += line.text.find(fragment) != std::string::npos ? 1 : 0;
    return count;
}

/// Files left below `folder` whose names say they are a write's temporary file.
inline int TemporaryFiles(const std::filesystem::path& folder) {
    int count = 0;
    std::error_code code;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, code); !code && it != std::filesystem::recursive_directory_iterator();
         it.increment(code))
        count += it->path().filename().string().find(".tmp") != std::string::npos ? 1 : 0;
    return count;
}

}  // namespace game_test
