#include <gtest/gtest.h>

#include "game/app/SessionDocument.h"

using game::PlayerSession;
using game::SessionDocument;

namespace {

TEST(SessionDocument, WritesTheDocumentByteForByte) {
    PlayerSession session;
    session.privacyPolicyAgreed = true;
    (*session.progress)[0] = {{0, 0, 0, true, false}, {0, 1, 0, false, false}};
    EXPECT_EQ(SessionDocument::Write(session),
              R"({"privacyPolicyAgreed":true,"progress":{"0":[{"worldId":0,"levelId":0,"stars":0,"unlocked":true,"skipped":false},{"worldId":0,"levelId":1,"stars":0,"unlocked":false,"skipped":false}]},"version":1})");
}

TEST(SessionDocument, ReadsBackWhatItWritesWithWorldsInTheirOrder) {
    PlayerSession session;
    session.version = 0;
    (*session.progress)[1] = {{1, 0, 2, true, true}};
    (*session.progress)[0] = {{0, 0, 3, true, false}};
    const auto read = SessionDocument::Read(SessionDocument::Write(session));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->version, 0);
    EXPECT_EQ(*read->progress, *session.progress);
    EXPECT_EQ(read->progress->begin()->first, 1) << "worlds keep the order they entered the progress";
}

TEST(SessionDocument, KeysMatchWithoutCaseUnknownKeysIgnoredMissingKeysFresh) {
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
    EXPECT_FALSE(SessionDocument::Read(GetParam().text, &why));
    EXPECT_FALSE(why.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Documents, NotASession,
    ::testing::Values(NotASessionCase{"Empty", ""}, NotASessionCase{"Null", "null"}, NotASessionCase{"Invalid", "{\"progress\":"},
                      NotASessionCase{"Array", "[]"}, NotASessionCase{"NullProgress", R"({"progress":null})"},
                      NotASessionCase{"NullWorld", R"({"progress":{"0":null}})"},
                      NotASessionCase{"NullLevel", R"({"progress":{"0":[null]}})"},
                      NotASessionCase{"WorldKeyNotDecimal", R"({"progress":{"zero":[]}})"},
                      NotASessionCase{"NegativeWorldKey", R"({"progress":{"-1":[]}})"},
                      NotASessionCase{"VersionText", R"({"version":"1"})"},
                      NotASessionCase{"FractionalStars", R"({"progress":{"0":[{"stars":1.5}]}})"},
                      NotASessionCase{"DeepNesting", std::string(5000, '[') + std::string(5000, ']')},
                      NotASessionCase{"Huge", "{\"x\":\"" + std::string(SessionDocument::kMaxBytes, 'a') + "\"}"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
