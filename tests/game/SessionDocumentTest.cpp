/*
 * Checks how a player session turns into JSON text and back, and how much of a damaged text
 * survives. Writing is pinned to exact bytes and then read back. Reading has two levels of
 * failure: text that is not a usable document gives no session and a reason, while a wrong field
 * inside a good document falls back to its default and adds a note with its path. Marks condenses
 * the progress into a short string, so each bad-field case can state the whole expected result.
 * The last test bounds the number of notes.
 */
#include <gtest/gtest.h>

#include "game/app/SessionDocument.h"

using game::PlayerSession;
using game::SessionDocument;

namespace {

// Stored files depend on this form: the order of keys, no spaces, and the world as a text key
// outside but as a number inside each level. The version is not set here, so the 1 is a fresh
// session's value.
TEST(SessionDocument, WritesTheDocumentByteForByte) {
    PlayerSession session;
    session.privacyPolicyAgreed = true;
    (*session.progress)[0] = {{0, 0, 0, true, false}, {0, 1, 0, false, false}};
    EXPECT_EQ(SessionDocument::Write(session),
              R"({"privacyPolicyAgreed":true,"progress":{"0":[{"worldId":0,"levelId":0,"stars":0,"unlocked":true,"skipped":false},{"worldId":0,"levelId":1,"stars":0,"unlocked":false,"skipped":false}]},"version":1})");
}

TEST(SessionDocument, ReadsBackWhatItWritesWithWorldsInTheirOrder) {
    PlayerSession session;
    // Differs from the fresh value 1, so a version lost on the way would show.
    session.version = 0;
    (*session.progress)[1] = {{1, 0, 2, true, true}};
    (*session.progress)[0] = {{0, 0, 3, true, false}};
    const auto read = SessionDocument::Read(SessionDocument::Write(session));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->version, 0);
    EXPECT_EQ(*read->progress, *session.progress);
    // World 1 was put in before world 0. A table sorted by key would begin with 0, so the progress
    // must be held in insertion order and the reader must keep the document's order.
    EXPECT_EQ(read->progress->begin()->first, 1) << "worlds keep the order they entered the progress";
}

TEST(SessionDocument, KeysMatchWithoutCaseUnknownKeysIgnoredMissingKeysFresh) {
    // The stars are written as 1.0: a number with a fraction part of zero still counts as the
    // integer 1, unlike the 1.5 of a later case. The level leaves out its lock state, which then
    // reads as locked.
    const auto read = SessionDocument::Read(R"({"PRIVACYPOLICYAGREED":true,"extra":[1,2],"Progress":{"0":[{"WorldId":0,"LEVELID":0,"stars":1.0}]}})");
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->privacyPolicyAgreed);
    EXPECT_EQ(read->version, 1) << "a missing version reads as a fresh session's";
    ASSERT_EQ(read->progress->at(0).size(), 1u);
    EXPECT_EQ(read->progress->at(0)[0].stars, 1);
    EXPECT_FALSE(read->progress->at(0)[0].unlocked);
}

struct NotASessionCase {
    const char* name;
    std::string text;
    friend void PrintTo(const NotASessionCase& c, std::ostream* out) { *out << c.name; }
};

class NotASession : public ::testing::TestWithParam<NotASessionCase> {};

TEST_P(NotASession, IsRejectedWithAReason) {
    std::string why;
    // No session may come back, and the reason must be filled in for the caller to report.
    EXPECT_FALSE(SessionDocument::Read(GetParam().text, &why));
    EXPECT_FALSE(why.empty());
}

// 1e400 exceeds the largest double, about 1.8e308, so it spoils the whole document and not just
// its field. The deep nesting is well-formed, so it is there for the reader's stack. The huge text
// is valid JSON too, but the 8 characters around the filler put it just over kMaxBytes.
INSTANTIATE_TEST_SUITE_P(
    Documents, NotASession,
    ::testing::Values(NotASessionCase{"Empty", ""}, NotASessionCase{"Null", "null"}, NotASessionCase{"Invalid", "{\"progress\":"},
                      NotASessionCase{"Array", "[]"},
                      NotASessionCase{"NumberBeyondADouble", R"({"progress":{"0":[{"stars":1e400}]}})"},
                      NotASessionCase{"DeepNesting", std::string(5000, '[') + std::string(5000, ']')},
                      NotASessionCase{"Huge", "{\"x\":\"" + std::string(SessionDocument::kMaxBytes, 'a') + "\"}"}),
    [](const auto& info) { return std::string(info.param.name); });

/// Per world a string of level marks: '-' locked, 'u' unlocked without a star, '1' to '3' stars.
std::string Marks(const game::ProgressTable& table) {
    std::string text;
    for (const auto& [worldId, levels] : table) {
        text += std::to_string(worldId) + ":";
        // The lock is tested before the stars, so a level that has 2 stars but failed to read as
        // unlocked shows '-', not '2'.
        for (const game::LevelDataDefinition& level : levels)
            text += !level.unlocked ? '-' : level.stars > 0 ? static_cast<char>('0' + level.stars) : 'u';
        // Every world ends with a space, even one without levels: an emptied world 1 reads "1: ",
        // which differs from a world that is missing.
        text += " ";
    }
    return text;
}

struct BadFieldCase {
    const char* name;
    std::string fields;  // the members that follow "privacyPolicyAgreed", "progress" and "version" may override
    const char* field;   // the field the one note names
    std::string marks;   // the progress read
    bool agreed;
    int version;
    friend void PrintTo(const BadFieldCase& c, std::ostream* out) { *out << c.name; }
};

class BadField : public ::testing::TestWithParam<BadFieldCase> {};

// A player with progress in two worlds: one wrong field must not cost the rest.
TEST_P(BadField, CostsOnlyThatFieldAndIsNamedOnce) {
    const BadFieldCase& c = GetParam();
    // The case's members come last and repeat a key already present, and the later one is expected
    // to win. For VersionAsText the version is first 0 and then "0" as text; the second is the one
    // judged, so the result is the default 1.
    const std::string text = R"({"privacyPolicyAgreed":true,"progress":{"0":[{"stars":3,"unlocked":true},)"
                             R"({"stars":2,"unlocked":true}],"1":[{"stars":1,"unlocked":true}]},"version":0,)" +
                             c.fields + "}";
    std::vector<std::string> notes;
    const auto read = SessionDocument::Read(text, nullptr, &notes);
    ASSERT_TRUE(read) << text;
    ASSERT_EQ(notes.size(), 1u) << text;
    // Searching backwards from position 0 can only match at the start, so the note must begin with
    // the path and a colon.
    EXPECT_EQ(notes[0].rfind(std::string(c.field) + ": ", 0), 0u) << notes[0];
    EXPECT_EQ(Marks(*read->progress), c.marks);
    EXPECT_EQ(read->privacyPolicyAgreed, c.agreed);
    EXPECT_EQ(read->version, c.version);
}

// A wrong value gives the default of its own field: stars become 0 ('u'), the lock state locked,
// the version 1, the consent false. A null level keeps its place as a locked one, so the levels
// after it do not shift; a null world stays but is empty; a world key that is not a plain decimal
// is dropped.
INSTANTIATE_TEST_SUITE_P(
    Documents, BadField,
    ::testing::Values(
        BadFieldCase{"StarsAsText", R"("progress":{"0":[{"stars":"3","unlocked":true},{"stars":2,"unlocked":true}],"1":[{"stars":1,"unlocked":true}]})",
                     "progress.0[0].stars", "0:u2 1:1 ", true, 0},
        BadFieldCase{"StarsFractional", R"("progress":{"0":[{"stars":3,"unlocked":true},{"stars":1.5,"unlocked":true}],"1":[{"stars":1,"unlocked":true}]})",
                     "progress.0[1].stars", "0:3u 1:1 ", true, 0},
        BadFieldCase{"StarsBeyondAnInt", R"("progress":{"0":[{"stars":3,"unlocked":true},{"stars":2,"unlocked":true}],"1":[{"stars":99999999999,"unlocked":true}]})",
                     "progress.1[0].stars", "0:32 1:u ", true, 0},
        BadFieldCase{"UnlockedAsNumber", R"("progress":{"0":[{"stars":3,"unlocked":true},{"stars":2,"unlocked":1}],"1":[{"stars":1,"unlocked":true}]})",
                     "progress.0[1].unlocked", "0:3- 1:1 ", true, 0},
        BadFieldCase{"LevelNull", R"("progress":{"0":[null,{"stars":2,"unlocked":true}],"1":[{"stars":1,"unlocked":true}]})",
                     "progress.0[0]", "0:-2 1:1 ", true, 0},
        BadFieldCase{"WorldNull", R"("progress":{"0":[{"stars":3,"unlocked":true},{"stars":2,"unlocked":true}],"1":null})",
                     "progress.1", "0:32 1: ", true, 0},
        BadFieldCase{"WorldKeyNotDecimal", R"("progress":{"0":[{"stars":3,"unlocked":true},{"stars":2,"unlocked":true}],"zero":[],"1":[{"stars":1,"unlocked":true}]})",
                     "progress.zero", "0:32 1:1 ", true, 0},
        BadFieldCase{"WorldKeyNegative", R"("progress":{"0":[{"stars":3,"unlocked":true},{"stars":2,"unlocked":true}],"-1":[],"1":[{"stars":1,"unlocked":true}]})",
                     "progress.-1", "0:32 1:1 ", true, 0},
        BadFieldCase{"ProgressNull", R"("progress":null)", "progress", "", true, 0},
        BadFieldCase{"VersionAsText", R"("version":"0")", "version", "0:32 1:1 ", true, 1},
        BadFieldCase{"AgreedAsNumber", R"("privacyPolicyAgreed":1)", "privacyPolicyAgreed", "0:32 1:1 ", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SessionDocument, AHostileDocumentNamesAFewBadFieldsAndCountsTheRest) {
    std::string levels;
    // Every level has one wrong field, so 1000 complaints arise from one document.
    for (int i = 0; i < 1000; ++i) levels += std::string(i ? "," : "") + R"({"stars":"x"})";
    std::vector<std::string> notes;
    const auto read = SessionDocument::Read(R"({"progress":{"0":[)" + levels + "]}}", nullptr, &notes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->progress->at(0).size(), 1000u);
    // The first kMaxNotes fields are named and one closing line counts the others, so the list
    // stays short however bad the text is. The limit does not stop the reading: all 1000 levels
    // are there.
    ASSERT_EQ(notes.size(), SessionDocument::kMaxNotes + 1);
    EXPECT_EQ(notes.back(), "and " + std::to_string(1000 - SessionDocument::kMaxNotes) + " more");
}

}  // namespace
