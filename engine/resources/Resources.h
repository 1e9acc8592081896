#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

/// Resources by name, relative to one root folder: text files (definitions), prefabs, and the
/// paths other loaders open (sprites ".png", sounds ".wav"). Every name is checked with
/// ResourceName first. A missing, badly named or malformed resource throws ResourceError.
/// Main thread only.
class Resources {
public:
    /// The folder every name is relative to. Until set, DefaultRoot().
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& root();
    /// The running binary's folder + "/resources", where the build puts the resources; when that is
    /// no folder and `installedName` is given, "<prefix>/share/<installedName>/resources" beside the
    /// binary's "<prefix>/bin", where an installed application keeps them.
    static std::filesystem::path DefaultRoot(std::string_view installedName = {});
    /// The folder of the running binary, from /proc/self/exe.
    static std::filesystem::path ExecutableDirectory();

    /// The text of "<root>/<name>.json", else "<root>/<name>.txt", else "<root>/<name>".
    static std::string LoadText(std::string_view name);
    /// With an extension: "<root>/<name><extension>" is a file. Without: LoadText would find a file.
    static bool Exists(std::string_view name, std::string_view extension = {});
    /// "<root>/<name><extension>" (extension like ".png"), which must be a file.
    static std::filesystem::path ResolvePath(std::string_view name, std::string_view extension);

    /// The template of "<root>/<name>.prefab.json": an asset object of the running engine, built once
    /// and cached; the game copies it with Object::Instantiate. Never modify the template.
    static GameObject* LoadPrefab(std::string_view name);
    /// Forgets the cached templates (they stay with the engine until it goes).
    static void ClearCache();

    /// Reads and parses the prefab `name` and every prefab it includes, building nothing (start-up
    /// checks that nothing a level needs later is broken). Throws ResourceError naming the first
    /// that is missing, unreadable, not valid JSON or not an object, and its file.
    static void CheckPrefab(std::string_view name);
    /// Reads the text resource `name` and parses it as one JSON object; throws ResourceError naming
    /// it and its file when it is missing or is not one.
    static void CheckJsonObject(std::string_view name);

    static constexpr std::string_view kPrefabExtension = ".prefab.json";
};

}  // namespace engine
