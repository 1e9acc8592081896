#include "game/app/SessionDocument.h"

#include <algorithm>
#include <charconv>

#include "game/definitions/JsonRecord.h"

namespace game {
namespace {

struct NotASession : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool ParseWorldKey(const std::string& key, int& worldId) {
    if (key.empty() || key.size() > 9 || !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return std::from_chars(key.data(), key.data() + key.size(), worldId).ec == std::errc();
}

LevelDataDefinition ReadLevel(const Json& value) {
    if (!value.is_object()) throw NotASession("a level record is not an object");
    LevelDataDefinition level(0, 0, 0, false, false);
    const JsonRecord fields(value);
    fields.Read({"worldId"}, level.worldId);
    fields.Read({"levelId"}, level.levelId);
    fields.Read({"stars"}, level.stars);
    fields.Read({"unlocked"}, level.unlocked);
    fields.Read({"skipped"}, level.skipped);
    return level;
}

std::shared_ptr<ProgressTable> ReadProgress(const Json& value) {
    if (!value.is_object()) throw NotASession("\"progress\" is not an object");
    auto progress = std::make_shared<ProgressTable>();
    for (auto it = value.begin(); it != value.end(); ++it) {
        int worldId = 0;
        if (!ParseWorldKey(it.key(), worldId))
            throw NotASession("world key \"" + it.key().substr(0, 32) + "\" is not a decimal number");
        if (!it.value().is_array()) throw NotASession("the levels of world " + it.key() + " are not a list");
        ProgressTable::Levels levels;
        for (const auto& level : it.value()) levels.push_back(ReadLevel(level));
        (*progress)[worldId] = std::move(levels);
    }
    return progress;
}

void AppendLevel(std::string& out, const LevelDataDefinition& level) {
    out += "{\"worldId\":" + std::to_string(level.worldId) + ",\"levelId\":" + std::to_string(level.levelId) +
           ",\"stars\":" + std::to_string(level.stars) + ",\"unlocked\":" + (level.unlocked ? "true" : "false") +
           ",\"skipped\":" + (level.skipped ? "true" : "false") + "}";
}

}  // namespace

std::optional<PlayerSession> SessionDocument::Read(std::string_view text, std::string* why) {
    std::string reason;
    std::optional<Json> document = JsonRecord::Parse(text, kMaxBytes, kMaxDepth, &reason);
    auto reject = [&](const std::string& because) -> std::optional<PlayerSession> {
        if (why) *why = because;
        return std::nullopt;
    };
    if (!document) return reject(reason);
    if (!document->is_object()) return reject("the document is not a JSON object");
    try {
        PlayerSession session;
        const JsonRecord fields(*document);
        fields.Read({"privacyPolicyAgreed"}, session.privacyPolicyAgreed);
        fields.Read({"version"}, session.version);
        if (const Json* progress = fields.Find({"progress"})) session.progress = ReadProgress(*progress);
        return session;
    } catch (const NotASession& error) {
        return reject(error.what());
    } catch (const JsonShapeError& error) {
        return reject(error.what());
    }
}

std::string SessionDocument::Write(const PlayerSession& session) {
    std::string out = "{\"privacyPolicyAgreed\":";
    out += session.privacyPolicyAgreed ? "true" : "false";
    out += ",\"progress\":{";
    bool firstWorld = true;
    for (const auto& [worldId, levels] : *session.progress) {
        if (!firstWorld) out += ',';
        firstWorld = false;
        out += "\"" + std::to_string(worldId) + "\":[";
        for (size_t i = 0; i < levels.size(); ++i) {
            if (i) out += ',';
            AppendLevel(out, levels[i]);
        }
        out += ']';
    }
    out += "},\"version\":" + std::to_string(session.version) + "}";
    return out;
}

}  // namespace game
