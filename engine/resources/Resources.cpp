/*
 * Maps checked names to files under one root and reads them as text, JSON or prefab templates.
 * Public calls that take a resource name run ResourceName::Check before a path is built from it,
 * and the helpers rely on that. LoadPrefab works recursively: BuildPrefab gives PrefabLoader a
 * callback that leads back to LoadPrefab for includes, so nested prefabs share the cache and the
 * cycle check. The root, cache and build stack sit in one process-wide state without locking.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <map>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/resources/PrefabLoader.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/ResourceName.h"
#include "engine/services/FileSystem.h"

namespace engine {
namespace {

struct ResourceState {
    std::optional<std::filesystem::path> root;
    /// Templates by name; a Ref goes false when the engine that owned the template is gone.
    std::map<std::string, Ref<GameObject>, std::less<>> prefabs;
    /// Prefabs being built right now, outermost first (to report an include cycle).
    std::vector<std::string> loading;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

// The error code keeps a failed lookup, such as a denied folder, from throwing; it simply counts
// as no file.
bool IsFile(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

/// Extensions come from code, but are checked all the same: "" or "." followed by letters,
/// digits and single dots (".png", ".prefab.json").
bool IsValidExtension(std::string_view extension) {
    if (extension.empty()) return true;
    if (extension.front() != '.' || extension.back() == '.') return false;
    for (size_t i = 1; i < extension.size(); ++i) {
        const char c = extension[i];
        const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        // A dot is accepted only after a non-dot, so ".prefab.json" passes while ".a..b" fails at
        // its second dot in a row. Index i - 1 exists because the loop starts at 1.
        if (!alphanumeric && !(c == '.' && extension[i - 1] != '.')) return false;
    }
    return true;
}

std::filesystem::path PathOf(std::string_view name, std::string_view extension) {
    std::filesystem::path path = Resources::root() / std::string(name);
    path += std::string(extension);
    return path;
}

std::string ReadResource(std::string_view name, const std::filesystem::path& path) {
    std::optional<std::string> text = FileSystem::ReadFile(path);
    if (!text) throw ResourceError(std::string(name), "cannot be read (" + path.string() + ")");
    return std::move(*text);
}

/// The text-resource candidates, in the order they are tried.
constexpr std::string_view kTextExtensions[] = {".json", ".txt", ""};

std::optional<std::filesystem::path> FindText(std::string_view name) {
    for (std::string_view extension : kTextExtensions) {
        std::filesystem::path path = PathOf(name, extension);
        if (IsFile(path)) return path;
    }
    return std::nullopt;
}

std::string IncludeChain(const std::vector<std::string>& loading, std::string_view again) {
    // The chain starts at the repeated prefab, leaving out those outside the cycle: with Level,
    // Boat, Mast loading and Boat again, it gives "Boat -> Mast -> Boat".
    auto first = std::find(loading.begin(), loading.end(), again);
    std::string chain;
    for (auto it = first; it != loading.end(); ++it) chain += *it + " -> ";
    return chain + std::string(again);
}

/// Keeps the stack of prefabs being built in step, also when building throws.
class LoadingScope {
public:
    // The pop in the destructor matters on failure: a name left behind would make the next
    // LoadPrefab of it report a false include cycle.
    explicit LoadingScope(std::string name) { State().loading.push_back(std::move(name)); }
    ~LoadingScope() { State().loading.pop_back(); }
    LoadingScope(const LoadingScope&) = delete;
};

/// Every exception of the parser (a number beyond a double's range included) names the file.
nlohmann::json ParseResource(std::string_view name, const std::filesystem::path& path, const std::string& text) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        throw ResourceError(std::string(name), path.string() + " is not valid JSON: " + std::string(error.what()));
    }
}

/// The prefabs `value` includes, at any depth.
void CollectIncludes(const nlohmann::json& value, std::vector<std::string>& includes) {
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            if (key == "prefab" && member.is_string()) includes.push_back(member.get<std::string>());
            CollectIncludes(member, includes);
        }
    } else if (value.is_array()) {
        for (const auto& element : value) CollectIncludes(element, includes);
    }
}

// Expects a checked name. File and JSON errors are raised before the name joins the loading stack,
// and the stack entry then lasts until Build returns or throws.
GameObject* BuildPrefab(std::string_view name) {
    const std::filesystem::path path = PathOf(name, Resources::kPrefabExtension);
    if (!IsFile(path)) throw ResourceError(std::string(name), "not found (looked for " + path.string() + ")");
    const std::string text = ReadResource(name, path);
    const nlohmann::json document = ParseResource(name, path, text);
    LoadingScope scope{std::string(name)};
    PrefabLoader loader(std::string(name), ComponentRegistry::Global(),
                        [](const std::string& included) { return Resources::LoadPrefab(included); });
    return loader.Build(document);
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
    State().root = std::move(root);
    // Cached templates are keyed by name alone, so those from the old root would otherwise be
    // returned for the new one.
    ClearCache();
}

const std::filesystem::path& Resources::root() {
    ResourceState& state = State();
    // Worked out on first use and then kept. No installed name is passed, so the share folder is
    // not tried here; using it takes SetRoot with DefaultRoot(name).
    if (!state.root) state.root = DefaultRoot();
    return *state.root;
}

std::filesystem::path Resources::ExecutableDirectory() {
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) throw std::runtime_error("cannot find the running binary (/proc/self/exe): " + error.message());
    return executable.parent_path();
}

std::filesystem::path Resources::DefaultRoot(std::string_view installedName) {
    const std::filesystem::path binary = ExecutableDirectory();
    // The folder beside the binary wins when it exists. Otherwise /opt/game/bin with the installed
    // name "boats" leads to /opt/game/share/boats/resources, and if that is missing too, the first
    // path is returned although it does not exist.
    if (installedName.empty() || std::filesystem::is_directory(binary / "resources")) return binary / "resources";
    const std::filesystem::path installed = binary.parent_path() / "share" / std::string(installedName) / "resources";
    if (std::filesystem::is_directory(installed)) return installed;
    return binary / "resources";
}

std::string Resources::LoadText(std::string_view name) {
    ResourceName::Check(name);
    std::optional<std::filesystem::path> path = FindText(name);
    if (!path) {
        const std::string base = PathOf(name, "").string();
        throw ResourceError(std::string(name), "not found (looked for " + base + ".json, " + base + ".txt and " + base + ")");
    }
    return ReadResource(name, *path);
}

bool Resources::Exists(std::string_view name, std::string_view extension) {
    ResourceName::Check(name);
    if (!IsValidExtension(extension)) throw ResourceError(std::string(name), "bad extension '" + std::string(extension) + "'");
    // An empty extension means the text candidates are tried, unlike in ResolvePath, where it
    // means a file with no extension.
    return extension.empty() ? FindText(name).has_value() : IsFile(PathOf(name, extension));
}

std::filesystem::path Resources::ResolvePath(std::string_view name, std::string_view extension) {
    ResourceName::Check(name);
    if (!IsValidExtension(extension)) throw ResourceError(std::string(name), "bad extension '" + std::string(extension) + "'");
    std::filesystem::path path = PathOf(name, extension);
    if (!IsFile(path)) throw ResourceError(std::string(name), "not found (looked for " + path.string() + ")");
    return path;
}

GameObject* Resources::LoadPrefab(std::string_view name) {
    ResourceName::Check(name);
    ResourceState& state = State();
    auto cached = state.prefabs.find(name);
    // A reference whose object is gone tests false, and the prefab is then built again.
    if (cached != state.prefabs.end() && cached->second) return cached->second.Get();
    // A template is cached only once complete, so a name on the stack is one still being built;
    // without this test an include cycle would recurse until the call stack overflowed.
    if (std::find(state.loading.begin(), state.loading.end(), name) != state.loading.end())
        throw ResourceError(std::string(name), "the prefab includes itself (" + IncludeChain(state.loading, name) + ")");
    GameObject* prefab = BuildPrefab(name);
    // Looks the name up afresh, since nested loads may have added entries, and overwrites a dead
    // reference that a plain insert would keep.
    state.prefabs.insert_or_assign(std::string(name), prefab->ref());
    return prefab;
}

void Resources::ClearCache() { State().prefabs.clear(); }

void Resources::CheckPrefab(std::string_view name) {
    std::vector<std::string> pending{std::string(name)};
    std::vector<std::string> checked;
    while (!pending.empty()) {
        const std::string next = std::move(pending.back());
        pending.pop_back();
        // Skipping checked names means a prefab included twice is read once, and a cycle ends
        // instead of looping forever.
        if (std::find(checked.begin(), checked.end(), next) != checked.end()) continue;
        ResourceName::Check(next);
        const std::filesystem::path path = PathOf(next, kPrefabExtension);
        if (!IsFile(path)) throw ResourceError(next, "not found (looked for " + path.string() + ")");
        const nlohmann::json document = ParseResource(next, path, ReadResource(next, path));
        if (!document.is_object()) throw ResourceError(next, path.string() + " is not a JSON object");
        CollectIncludes(document, pending);
        checked.push_back(next);
    }
}

void Resources::CheckJsonObject(std::string_view name) {
    const std::string text = LoadText(name);
    // LoadText returns only the text, so the search is repeated to name the file in errors. The
    // fallback covers a file that vanished in between.
    const std::filesystem::path path = FindText(name).value_or(PathOf(name, ""));
    if (!ParseResource(name, path, text).is_object()) throw ResourceError(std::string(name), path.string() + " is not a JSON object");
}

}  // namespace engine
