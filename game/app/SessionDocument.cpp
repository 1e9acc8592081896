/*
 * Turns session text into a PlayerSession and back. Reading has two grades of failure: text that
 * is no session at all gives nothing, while a bad field is noted and the rest is kept. One
 * BadFields collector passes through all the reading helpers, so a single limit covers the notes
 * of the whole document. Writing builds the text by hand, which fixes the key order.
 */
#include "game/app/SessionDocument.h"

#include <algorithm>
#include <charconv>

#include "game/definitions/JsonRecord.h"

namespace game {
namespace {

/// Collects the names of bad fields, at most kMaxNotes of them and a count of the rest.
class BadFields {
public:
    // `notes` may be null; faults are then passed over without a note. Otherwise it must outlive
    // this object, whose destructor still writes to it.
    explicit BadFields(std::vector<std::string>* notes) : _notes(notes) {}
    ~BadFields() {
        if (_notes && _unnamed > 0) _notes->push_back("and " + std::to_string(_unnamed) + " more");
    }
    void Add(const std::string& field, const std::string& why) {
        if (!_notes) return;
        // The limit counts what the list already holds. Twenty faults on an empty list give 16
        // named notes, and the destructor adds "and 4 more".
        if (_notes->size() < SessionDocument::kMaxNotes)
            _notes->push_back(field + ": " + why);
        else
            ++_unnamed;
    }
    /// Reads one field; a shape fault keeps its value and is noted under `path`.
    template <class Field>
    void Read(const JsonRecord& record, std::string_view name, Field& field, const std::string& path) {
        try {
            record.Read({name}, field);
        } catch (const JsonShapeError& error) {
            Add(path.empty() ? std::string(name) : path + "." + std::string(name), error.what());
        }
    }

private:
    std::vector<std::string>* _notes;
    size_t _unnamed = 0;
};

// Nine digits at most, so the largest key, 999999999, fits a 32-bit int. The digit test also
// refuses a minus sign, which from_chars would accept.
bool ParseWorldKey(const std::string& key, int& worldId) {
    if (key.empty() || key.size() > 9 || !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return std::from_chars(key.data(), key.data() + key.size(), worldId).ec == std::errc();
}

// Returns a record whatever it finds, so the levels after a bad one keep their places in the list.
LevelDataDefinition ReadLevel(const Json& value, const std::string& path, BadFields& bad) {
    LevelDataDefinition level(0, 0, 0, false, false);
    if (!value.is_object()) {
        bad.Add(path, "a level record must be an object, found " + std::string(value.type_name()));
        return level;
    }
    const JsonRecord fields(value);
    bad.Read(fields, "worldId", level.worldId, path);
    bad.Read(fields, "levelId", level.levelId, path);
    bad.Read(fields, "stars", level.stars, path);
    bad.Read(fields, "unlocked", level.unlocked, path);
    bad.Read(fields, "skipped", level.skipped, path);
    return level;
}

// Never returns null, whatever `value` holds; Write relies on a table being there.
std::shared_ptr<ProgressTable> ReadProgress(const Json& value, BadFields& bad) {
    auto progress = std::make_shared<ProgressTable>();
    if (!value.is_object()) {
        bad.Add("progress", "must be an object, found " + std::string(value.type_name()));
        return progress;
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        // Only the name used in notes is shortened, to keep a very long key out of them; the full
        // key is parsed below.
        const std::string path = "progress." + it.key().substr(0, 32);
        int worldId = 0;
        if (!ParseWorldKey(it.key(), worldId)) {
            bad.Add(path, "a world key must be a decimal number; the world is dropped");
            continue;
        }
        ProgressTable::Levels levels;
        if (it.value().is_array()) {
            for (size_t i = 0; i < it.value().size(); ++i)
                levels.push_back(ReadLevel(it.value()[i], path + "[" + std::to_string(i) + "]", bad));
        } else {
            // The world itself stays, with no levels, unlike one whose key is bad.
            bad.Add(path, "the levels must be a list, found " + std::string(it.value().type_name()));
        }
        (*progress)[worldId] = std::move(levels);
    }
    return progress;
}

// Holds only numbers and flags, so nothing needs escaping.
void AppendLevel(std::string& out, const LevelDataDefinition& level) {
    out += "{\"worldId\":" + std::to_string(level.worldId) + ",\"levelId\":" + std::to_string(level.levelId) +
           ",\"stars\":" + std::to_string(level.stars) + ",\"unlocked\":" + (level.unlocked ? "true" : "false") +
           ",\"skipped\":" + (level.skipped ? "true" : "false") + "}";
}

}  // namespace

std::optional<PlayerSession> SessionDocument::Read(std::string_view text, std::string* why,
                                                   std::vector<std::string>* badFields) {
    std::string reason;
    // The size and depth limits are handed to the parser, which gives the reason when it refuses
    // the text.
    std::optional<Json> document = JsonRecord::Parse(text, kMaxBytes, kMaxDepth, &reason);
    auto reject = [&](const std::string& because) -> std::optional<PlayerSession> {
        if (why) *why = because;
        return std::nullopt;
    };
    if (!document) return reject(reason);
    if (!document->is_object()) return reject("the document is not a JSON object");
    PlayerSession session;
    // Its destructor adds the closing count, so `badFields` is complete only once this function
    // has returned.
    BadFields bad(badFields);
    const JsonRecord fields(*document);
    bad.Read(fields, "privacyPolicyAgreed", session.privacyPolicyAgreed, "");
    bad.Read(fields, "version", session.version, "");
    // Without a "progress" key the session keeps the progress it was created with, and nothing is
    // noted.
    if (const Json* progress = fields.Find({"progress"})) session.progress = ReadProgress(*progress, bad);
    return session;
}

// `session.progress` must not be null. An agreed session of version 1 whose world 0 has no levels
// becomes {"privacyPolicyAgreed":true,"progress":{"0":[]},"version":1}.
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
