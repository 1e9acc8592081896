/*
 * Keeps one SettingsStore behind a function-local static pointer and forwards the key-value calls
 * to it. An empty pointer means closed, and the forwarding calls reach the store through Store, so
 * the check for an open store sits in one place.
 */
#include "engine/services/Settings.h"

#include <memory>
#include <stdexcept>

#include "engine/services/SettingsStore.h"

namespace engine {
namespace {

std::unique_ptr<SettingsStore>& OpenStore() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

}  // namespace

void Settings::Open(const std::filesystem::path& dataDirectory) {
    // The old store saves before the new one loads, so that reopening the same directory can read
    // its latest changes. If construction then throws, the pointer stays empty and the settings
    // count as closed.
    Close();
    OpenStore() = std::make_unique<SettingsStore>(dataDirectory / std::string(SettingsStore::kFileName));
}

void Settings::Close() {
    if (!OpenStore()) return;
    OpenStore()->Save();
    OpenStore().reset();
}

bool Settings::IsOpen() { return OpenStore() != nullptr; }

SettingsStore& Settings::Store() {
    if (!OpenStore()) throw std::logic_error("Settings: no settings store is open (Settings::Open at start-up)");
    return *OpenStore();
}

int Settings::GetInt(std::string_view key, int fallback) { return Store().GetInt(key, fallback); }
void Settings::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
std::string Settings::GetString(std::string_view key, std::string fallback) {
    return Store().GetString(key, std::move(fallback));
}
void Settings::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool Settings::HasKey(std::string_view key) { return Store().HasKey(key); }
void Settings::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void Settings::DeleteAll() { Store().DeleteAll(); }
bool Settings::Save() { return Store().Save(); }

}  // namespace engine
