/*
 * Exercises LocalGameServices, which plays the part of an online game service using files in a
 * cloud directory: the account, saved-game slots, achievements and leaderboards. Each simulated
 * phone owns a service and a completion queue, and phones given the same cloud directory share one
 * account. A test starts a request, pumps the queue to receive the result, and then often reads
 * the files directly to see what was stored. Sign-in has to complete before requests succeed, and
 * a slot has to be opened before it can be read or committed. Several tests plant damaged or
 * half-written files before the service reads them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/FileSystem.h"
#include "platform/LocalGameServices.h"
#include "platform/SafeName.h"
#include "tests/support/TempDirectory.h"

namespace {

using namespace platform;
using Json = nlohmann::json;

// A missing or malformed file makes parse throw, which gtest reports as a failure of the running
// test.
Json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return Json::parse(in);
}

// Creates the parent directories, so a test can plant files before any service has written there.
// Binary mode keeps the bytes unchanged, and the temporary stream closes at the end of the
// statement, so the text is on disk when the function returns.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

/// One phone: a data directory, the shared cloud directory and the queue that delivers its completions.
struct Phone {
    Phone(const std::filesystem::path& dataDir, const std::filesystem::path& cloudDir, bool offline = false,
          bool headless = true, std::string user = {}) {
        config.dataDir = dataDir;
        config.cloudDir = cloudDir;
        config.gsOffline = offline;
        config.headless = headless;
        config.gsUser = std::move(user);
        services = std::make_unique<LocalGameServices>(config, queue);
        services->Initialize(GameServicesSettings{});
    }

    // The optional tells a completion that has not arrived from one that reported false. The check
    // before the pump makes every silent sign-in in these tests also prove that the result is
    // delivered later.
    bool SignInSilently() {
        std::optional<bool> result;
        services->SignInSilently([&](bool success) { result = success; });
        EXPECT_FALSE(result.has_value()) << "a completion never arrives inside the call";
        queue.Pump();
        EXPECT_TRUE(result.has_value());
        return result.value_or(false);
    }
    // One pump has to deliver the answer, because the callback refers to a local of this function.
    // That holds for headless and offline phones; a windowed phone needs AnswerSignInDialog first,
    // so its test calls the service directly.
    bool SignInInteractively() {
        std::optional<bool> result;
        services->SignInInteractively([&](bool success) { result = success; });
        queue.Pump();
        return result.value_or(false);
    }
    // The result starts as InternalError, so a completion that never arrives is not mistaken for
    // success. The returned SavedGame is the handle that Read and Commit need.
    std::pair<SavedGameStatus, SavedGame> Open(const std::string& name) {
        std::pair<SavedGameStatus, SavedGame> result{SavedGameStatus::InternalError, {}};
        services->OpenSavedGame(name, [&](SavedGameStatus status, const SavedGame& game) { result = {status, game}; });
        queue.Pump();
        return result;
    }
    std::pair<SavedGameStatus, std::string> Read(const SavedGame& game) {
        std::pair<SavedGameStatus, std::string> result{SavedGameStatus::InternalError, {}};
        services->ReadSavedGame(game, [&](SavedGameStatus status, const std::string& data) { result = {status, data}; });
        queue.Pump();
        return result;
    }
    // The handle passed in is used up by a successful commit. The SavedGame that comes back
    // carries the new revision, for example 1 after committing on a handle of revision 0.
    std::pair<SavedGameStatus, SavedGame> Commit(const SavedGame& game, std::string data, int64_t playedTimeMs,
                                                 std::string description = "Saved") {
        std::pair<SavedGameStatus, SavedGame> result{SavedGameStatus::InternalError, {}};
        services->CommitSavedGame(game, std::move(data), {playedTimeMs, std::move(description)},
                                  [&](SavedGameStatus status, const SavedGame& committed) { result = {status, committed}; });
        queue.Pump();
        return result;
    }
    /// Open, then commit on the handle.
    SavedGameStatus Save(const std::string& name, std::string data, int64_t playedTimeMs) {
        // A failed open returns its own status and nothing is committed. Each call opens the slot
        // afresh, so it commits on the revision current at that moment; tests that need a stale
        // handle call Open and Commit separately.
        auto [status, game] = Open(name);
        if (status != SavedGameStatus::Success) return status;
        return Commit(game, std::move(data), playedTimeMs).first;
    }
    // Wraps requests that report a plain bool: the caller receives the completion and hands it to
    // the service method of its choice. An empty optional means that no completion came, so
    // comparing with false demands an actual refusal rather than silence.
    std::optional<bool> Request(const std::function<void(GameServices::ResultCompletion)>& request) {
        std::optional<bool> result;
        request([&](bool success) { result = success; });
        queue.Pump();
        return result;
    }

    // Members are destroyed in reverse order, so the service goes first, while the queue it posts
    // to and the config still exist. Keep services declared last.
    PlatformConfig config;
    CompletionQueue queue;
    std::unique_ptr<LocalGameServices> services;
};

class GameServicesTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    // The echo flag and the write fault are process-wide. Resetting them here also covers a test
    // that an ASSERT ends early, which would otherwise leave later tests with failing writes.
    void TearDown() override {
        engine::Log::SetEcho(true);
        engine::FileSystem::SetWriteFault(nullptr);
    }
    std::filesystem::path Cloud() const { return temp.path() / "cloud"; }
    // Different data names give different phones on the shared cloud directory. Using the same
    // name twice stands for a later run of the same phone, as in the test of a new run.
    Phone MakePhone(const char* dataName = "phoneA", bool offline = false) {
        // Returned as a temporary, so the Phone is built directly in the caller's variable. Moving
        // it instead would change the address of the queue that the service posts to.
        return Phone(temp.path() / dataName, Cloud(), offline);
    }

    testing_support::TempDirectory temp;
};

TEST_F(GameServicesTest, CloudDirectoryDefaultsToTheDataDirectory) {
    PlatformConfig config;
    config.dataDir = "/data";
    EXPECT_EQ(config.CloudDirectory(), std::filesystem::path("/data/cloud"));
    config.cloudDir = "/shared";
    EXPECT_EQ(config.CloudDirectory(), std::filesystem::path("/shared"));
}

TEST_F(GameServicesTest, AFreshAccountSignsInSilentlyAndIsWrittenOut) {
    Phone phone = MakePhone();
    EXPECT_FALSE(phone.services->IsSignedIn());
    EXPECT_EQ(phone.services->UserName(), "");
    EXPECT_TRUE(phone.SignInSilently());
    EXPECT_TRUE(phone.services->IsSignedIn());
    EXPECT_EQ(phone.services->UserName(), "Player");
    EXPECT_EQ(ReadJson(Cloud() / "account.json"), Json::parse(R"({"userName": "Player", "signedIn": true})"));
}

TEST_F(GameServicesTest, SignedInIsFalseInANewRunUntilASignInCompletes) {
    EXPECT_TRUE(MakePhone().SignInSilently());
    Phone nextRun = MakePhone();
    // The account file already says signedIn from the previous run, yet the new service reports
    // false. The stored flag allows a silent sign-in; the session state changes only when a
    // sign-in completes.
    EXPECT_FALSE(nextRun.services->IsSignedIn());
    // An empty callback is accepted, and the sign-in still takes effect at the pump.
    nextRun.services->SignInSilently({});
    EXPECT_FALSE(nextRun.services->IsSignedIn()) << "not before the completion";
    nextRun.queue.Pump();
    EXPECT_TRUE(nextRun.services->IsSignedIn());
}

TEST_F(GameServicesTest, UserNameNamesOnlyAFreshAccountAndBadNamesGivePlayer) {
    Phone alice(temp.path() / "a", Cloud(), false, true, "Alice");
    EXPECT_TRUE(alice.SignInSilently());
    EXPECT_EQ(alice.services->UserName(), "Alice");
    Phone bob(temp.path() / "b", Cloud(), false, true, "Bob");
    EXPECT_TRUE(bob.SignInSilently());
    EXPECT_EQ(bob.services->UserName(), "Alice") << "the account exists already";

    // A second cloud directory is needed here: in the shared one the account exists already, so
    // the requested name would be ignored, as it was for Bob, and the newline would never be
    // tested.
    Phone hostile(temp.path() / "c", temp.path() / "otherCloud", false, true, std::string("bad\nname"));
    EXPECT_TRUE(hostile.SignInSilently());
    EXPECT_EQ(hostile.services->UserName(), "Player");
}

TEST_F(GameServicesTest, SignOutStopsSilentSignInUntilAnInteractiveOneSucceeds) {
    Phone phone = MakePhone();
    ASSERT_TRUE(phone.SignInSilently());
    // No pump follows before the checks, so both the session state and the account file must
    // change inside SignOut itself, unlike the sign-ins, which wait for the queue.
    phone.services->SignOut();
    EXPECT_FALSE(phone.services->IsSignedIn()) << "sign-out takes effect at once";
    EXPECT_EQ(phone.services->UserName(), "");
    EXPECT_FALSE(ReadJson(Cloud() / "account.json")["signedIn"].get<bool>());
    EXPECT_FALSE(phone.SignInSilently());
    EXPECT_FALSE(MakePhone("phoneB").SignInSilently()) << "the other phone shares the account";
    EXPECT_TRUE(phone.SignInInteractively()) << "headless, the sign-in screen is accepted";
    EXPECT_TRUE(phone.services->IsSignedIn());
    EXPECT_TRUE(MakePhone("phoneB").SignInSilently());
}

// Without headless mode the request stays open across pumps until AnswerSignInDialog supplies the
// result, and that result then goes through the queue like the others. A refusal is delivered as
// false and does not prevent another attempt.
TEST_F(GameServicesTest, TheWindowedSignInWaitsForTheDialogsAnswer) {
    Phone phone(temp.path() / "a", Cloud(), false, /*headless=*/false);
    std::vector<bool> results;
    phone.services->SignInInteractively([&](bool success) { results.push_back(success); });
    phone.queue.Pump();
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(phone.services->SignInDialogPending());
    phone.services->AnswerSignInDialog(false);
    EXPECT_FALSE(phone.services->SignInDialogPending());
    EXPECT_TRUE(results.empty()) << "the answer arrives on a later pump";
    phone.queue.Pump();
    EXPECT_EQ(results, (std::vector<bool>{false}));

    phone.services->SignInInteractively([&](bool success) { results.push_back(success); });
    // This time the answer comes before any pump, so the dialog must be pending as soon as the
    // request returns.
    phone.services->AnswerSignInDialog(true);
    phone.queue.Pump();
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_TRUE(phone.services->IsSignedIn());
}

TEST_F(GameServicesTest, OfflineEveryRequestFails) {
    // Creates a signed-in account first. The failures below therefore come from being offline and
    // not from a missing or signed-out account.
    Phone online = MakePhone("online");
    ASSERT_TRUE(online.SignInSilently());
    Phone phone = MakePhone("phoneA", /*offline=*/true);
    EXPECT_FALSE(phone.SignInSilently());
    EXPECT_FALSE(phone.SignInInteractively());
    EXPECT_FALSE(phone.services->IsSignedIn());
    EXPECT_EQ(phone.Open("playerSession.json").first, SavedGameStatus::NetworkError);
    EXPECT_EQ(phone.Request([&](auto done) { phone.services->IncrementAchievement("abc", 1, done); }), false);
    EXPECT_EQ(phone.Request([&](auto done) { phone.services->ReportAchievementProgress("abc", 100.0, done); }), false);
    EXPECT_EQ(phone.Request([&](auto done) { phone.services->ReportLeaderboardScore(3, "abc", done); }), false);
    // The refused requests must not have touched the shared store either.
    EXPECT_FALSE(std::filesystem::exists(Cloud() / "achievements.json"));
}

TEST_F(GameServicesTest, RequestsBeforeInitializationOrSignInFail) {
    PlatformConfig config;
    config.dataDir = temp.path() / "a";
    config.cloudDir = Cloud();
    config.headless = true;
    CompletionQueue queue;
    // Built by hand because the Phone constructor calls Initialize. The request still gets an
    // answer, false, instead of being dropped.
    LocalGameServices services(config, queue);
    std::optional<bool> signedIn;
    services.SignInSilently([&](bool success) { signedIn = success; });
    queue.Pump();
    EXPECT_EQ(signedIn, false);

    // Initialized but not signed in, which gives NotSignedIn, a different status from the
    // NetworkError of an offline phone.
    Phone phone = MakePhone();
    EXPECT_EQ(phone.Open("playerSession.json").first, SavedGameStatus::NotSignedIn);
    EXPECT_EQ(phone.Request([&](auto done) { phone.services->IncrementAchievement("abc", 1, done); }), false);
}

TEST_F(GameServicesTest, SlotNamesThatAreNotSafeFileNamesAreRefused) {
    Phone phone = MakePhone();
    ASSERT_TRUE(phone.SignInSilently());
    // Covers empty and dot-only names, separators of both kinds, a leading dot, a space and a
    // control character. Slot names become part of file names under saves, so a separator could
    // lead outside that directory.
    for (const char* name : {"", ".", "..", "../escape", "a/b", ".hidden", "sp ace", "x\\y", "tab\t"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(phone.Open(name).first, SavedGameStatus::BadRequest);
    }
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "escape.data"));
    EXPECT_EQ(phone.Open("playerSession.json").first, SavedGameStatus::Success);
}

TEST_F(GameServicesTest, SafeNameRules) {
    EXPECT_TRUE(SafeName::IsSlotName("playerSession.json"));
    EXPECT_FALSE(SafeName::IsSlotName(std::string(65, 'a')));
    EXPECT_TRUE(SafeName::IsServiceId("CgkIqsQ5b2xkEAIQ"));
    // Service ids are stricter than slot names: a dot is refused here but accepted in
    // playerSession.json.
    for (const char* id : {"", "a.b", "a/b", "a b", "../x"}) EXPECT_FALSE(SafeName::IsServiceId(id)) << id;
    // User names may hold spaces and non-ASCII letters, but not consist of blanks alone or contain
    // control characters.
    EXPECT_TRUE(SafeName::IsUserName("Ana María"));
    for (const char* name : {"", "   ", "a\tb", "line\n"}) EXPECT_FALSE(SafeName::IsUserName(name)) << name;
}

TEST_F(GameServicesTest, ANewSlotOpensEmptyAndACommitStoresDataAndMetadata) {
    Phone phone = MakePhone();
    ASSERT_TRUE(phone.SignInSilently());
    auto [status, game] = phone.Open("playerSession.json");
    ASSERT_EQ(status, SavedGameStatus::Success);
    EXPECT_EQ(game.revision, 0);
    EXPECT_EQ(game.playedTimeMs, 0);
    // A slot that was never written reads as success with empty data, so a first start needs no
    // special error path.
    EXPECT_EQ(phone.Read(game), std::make_pair(SavedGameStatus::Success, std::string()));

    const std::string document = R"({"privacyPolicyAgreed":true,"progress":{},"version":1})";
    // The played time is stored as given, not added to the old value, and the revision goes from 0
    // to 1.
    auto [commitStatus, committed] = phone.Commit(game, document, 60000, "Saved at: now");
    ASSERT_EQ(commitStatus, SavedGameStatus::Success);
    EXPECT_EQ(committed.revision, 1);
    EXPECT_EQ(engine::FileSystem::ReadFile(Cloud() / "saves/playerSession.json.data"), document);
    EXPECT_EQ(ReadJson(Cloud() / "saves/playerSession.json.meta.json"),
              Json::parse(R"({"playedTimeMs": 60000, "description": "Saved at: now", "revision": 1})"));

    auto [again, reopened] = phone.Open("playerSession.json");
    EXPECT_EQ(reopened.playedTimeMs, 60000);
    EXPECT_EQ(reopened.description, "Saved at: now");
    EXPECT_EQ(phone.Read(reopened).second, document);
}

TEST_F(GameServicesTest, ACommitCutOffAfterItsMetadataIsCompletedByTheNextOpen) {
    Phone phone = MakePhone();
    ASSERT_TRUE(phone.SignInSilently());
    auto [status, game] = phone.Open("slot");
    ASSERT_EQ(status, SavedGameStatus::Success);
    ASSERT_EQ(phone.Commit(game, "old", 1000, "first").first, SavedGameStatus::Success);
    // As a commit of revision 2 leaves it when killed between its metadata and its last step.
    WriteText(Cloud() / "saves/slot.data.2", "new");
    WriteText(Cloud() / "saves/slot.meta.json", R"({"playedTimeMs": 2000, "description": "second", "revision": 2})");
    WriteText(Cloud() / "saves/slot.data.3", "never committed");

    auto [again, reopened] = phone.Open("slot");
    EXPECT_EQ(reopened.revision, 2);
    EXPECT_EQ(phone.Read(reopened).second, "new");
    EXPECT_FALSE(std::filesystem::exists(Cloud() / "saves/slot.data.2"));
    EXPECT_FALSE(std::filesystem::exists(Cloud() / "saves/slot.data.3"));
}

TEST_F(GameServicesTest, AHandleIsCommittedOnceAndAnUnknownHandleIsRefused) {
    Phone phone = MakePhone();
    ASSERT_TRUE(phone.SignInSilently());
    auto [status, game] = phone.Open("slot");
    EXPECT_EQ(phone.Commit(game, "one", 1).first, SavedGameStatus::Success);
    // The first commit used up the handle. Its data must stay in the slot, and a further save
    // needs a new Open.
    EXPECT_EQ(phone.Commit(game, "two", 2).first, SavedGameStatus::BadHandle);
    // A default SavedGame was never handed out by Open, so it matches no open handle.
    EXPECT_EQ(phone.Read(SavedGame{}).first, SavedGameStatus::BadHandle);
    EXPECT_EQ(engine::FileSystem::ReadFile(Cloud() / "saves/slot.data"), "one");
}

TEST_F(GameServicesTest, TheSlotKeepsItsBytesExactly) {
    Phone phone = MakePhone();
    ASSERT_TRUE(phone.SignInSilently());
    // The explicit length of 6 is required, since the string would otherwise end at the embedded
    // zero byte. The 0xff byte is not valid UTF-8, and the line endings would show any text-mode
    // conversion.
    const std::string bytes("a\0b\xff\n\r", 6);
    ASSERT_EQ(phone.Save("slot", bytes, 5), SavedGameStatus::Success);
    EXPECT_EQ(phone.Read(phone.Open("slot").second).second, bytes);
}

// One row of two commits made on the same base revision. The kept field is the data expected to
// survive, which equals the name of the phone that committed it.
struct ConflictCase {
    const char* name;
    int64_t firstPlayed;   // committed first, on the current revision
    int64_t stalePlayed;   // committed next, on the revision both phones opened
    const char* kept;
};

TEST_F(GameServicesTest, TwoPhonesOnOneAccountResolveAConflictByTheLongestPlayedTime) {
    const ConflictCase cases[] = {
        {"the stale commit played longer", 60000, 120000, "phoneB"},
        {"the slot played longer", 180000, 120000, "phoneA"},
        {"a tie keeps the slot", 120000, 120000, "phoneA"},
    };
    for (const ConflictCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each row without account, slots or conflicts, so the revisions begin again at 0.
        std::filesystem::remove_all(Cloud());
        Phone a = MakePhone("phoneA");
        Phone b = MakePhone("phoneB");
        ASSERT_TRUE(a.SignInSilently());
        ASSERT_TRUE(b.SignInSilently());
        ASSERT_EQ(a.Save("playerSession.json", "base", 1000), SavedGameStatus::Success);
        // Both phones must open before either commits. The base save made revision 1, so both
        // handles carry 1; the commit from A moves the slot on, which makes the handle of B stale.
        auto openedByA = a.Open("playerSession.json").second;
        auto openedByB = b.Open("playerSession.json").second;
        ASSERT_EQ(openedByA.revision, openedByB.revision);
        ASSERT_EQ(a.Commit(openedByA, "phoneA", c.firstPlayed).first, SavedGameStatus::Success);
        // Success for a stale commit means that it was stored, not that it won. The next open
        // decides between the two.
        ASSERT_EQ(b.Commit(openedByB, "phoneB", c.stalePlayed).first, SavedGameStatus::Success);

        EXPECT_EQ(engine::FileSystem::ReadFile(Cloud() / "saves/playerSession.json.data"), "phoneA")
            << "the stale commit waits as a conflict";
        // Opening resolves the conflict by played time. With 60000 in the slot and 120000 waiting,
        // the waiting data replaces it; with 180000 or an equal 120000 in the slot, the slot
        // stays. The result gets the larger played time and a revision above the one both phones
        // opened, and the waiting file is removed.
        auto [status, resolved] = a.Open("playerSession.json");
        ASSERT_EQ(status, SavedGameStatus::Success);
        EXPECT_EQ(a.Read(resolved).second, c.kept);
        EXPECT_EQ(resolved.playedTimeMs, std::max(c.firstPlayed, c.stalePlayed));
        EXPECT_GT(resolved.revision, openedByA.revision);
        EXPECT_FALSE(std::filesystem::exists(Cloud() / "saves/conflicts/playerSession.json.data"));
        EXPECT_EQ(b.Read(b.Open("playerSession.json").second).second, c.kept) << "the other phone sees the same";
    }
}

TEST_F(GameServicesTest, AChainOfSavesGrowsTheRevisionAndPlayedTimeAsCommitted) {
    Phone a = MakePhone("phoneA");
    Phone b = MakePhone("phoneB");
    ASSERT_TRUE(a.SignInSilently());
    ASSERT_TRUE(b.SignInSilently());
    int64_t played = 0;
    // The phones take turns, and each opens after the other has committed, so no conflict arises.
    // The first pass opens 0 ms and commits 60000 as revision 1; the last opens 180000 and commits
    // 240000 as revision 4.
    for (int save = 0; save < 4; ++save) {
        Phone& phone = save % 2 == 0 ? a : b;
        auto game = phone.Open("playerSession.json").second;
        EXPECT_EQ(game.playedTimeMs, played);
        played = game.playedTimeMs + 60000;
        EXPECT_EQ(phone.Commit(game, "save" + std::to_string(save), played).second.revision, save + 1);
    }
    EXPECT_EQ(a.Read(a.Open("playerSession.json").second).second, "save3");
}

TEST_F(GameServicesTest, AFailedWriteLeavesTheSlotAsItWas) {
    Phone phone = MakePhone();
    ASSERT_TRUE(phone.SignInSilently());
    ASSERT_EQ(phone.Save("slot", "kept", 10), SavedGameStatus::Success);
    // The hook is given the path of a write, and returning a text makes that write fail. It
    // ignores the path here, so every write that consults it fails, whichever step of the commit
    // comes first.
    engine::FileSystem::SetWriteFault([](const std::filesystem::path&) { return std::optional<std::string>("disk full"); });
    EXPECT_EQ(phone.Save("slot", "lost", 20), SavedGameStatus::InternalError);
    engine::FileSystem::SetWriteFault(nullptr);
    auto game = phone.Open("slot").second;
    EXPECT_EQ(phone.Read(game).second, "kept");
    EXPECT_EQ(game.playedTimeMs, 10);
}

TEST_F(GameServicesTest, CorruptSlotMetadataReadsAsZeroAndTheSlotStillWorks) {
    WriteText(Cloud() / "saves/slot.data", "bytes");
    // Each field is wrong in its own way: a string for a number, a negative revision and a number
    // for a string. Each falls back to zero or empty by itself, and the data file stays readable.
    // Counting restarts from 0, so the next commit is revision 1.
    WriteText(Cloud() / "saves/slot.meta.json", R"({"playedTimeMs": "x", "revision": -4, "description": 7})");
    Phone phone = MakePhone();
    ASSERT_TRUE(phone.SignInSilently());
    auto [status, game] = phone.Open("slot");
    ASSERT_EQ(status, SavedGameStatus::Success);
    EXPECT_EQ(game.playedTimeMs, 0);
    EXPECT_EQ(game.revision, 0);
    EXPECT_EQ(game.description, "");
    EXPECT_EQ(phone.Read(game).second, "bytes");
    EXPECT_EQ(phone.Commit(game, "new", 1).second.revision, 1);
}

TEST_F(GameServicesTest, AchievementStepsSumWithoutACapAndProgressNeverGoesBack) {
    Phone a = MakePhone("phoneA");
    Phone b = MakePhone("phoneB");
    ASSERT_TRUE(a.SignInSilently());
    ASSERT_TRUE(b.SignInSilently());
    const std::string id = "CgkIqsQ5b2xkEAIQ";
    EXPECT_EQ(a.Request([&](auto done) { a.services->IncrementAchievement(id, 7, done); }), true);
    // Zero steps are accepted and change nothing, while a negative count is refused. Across both
    // phones the sum is 7 + 0 + 1000 = 1007.
    EXPECT_EQ(a.Request([&](auto done) { a.services->IncrementAchievement(id, 0, done); }), true);
    EXPECT_EQ(b.Request([&](auto done) { b.services->IncrementAchievement(id, 1000, done); }), true);
    EXPECT_EQ(a.Request([&](auto done) { a.services->IncrementAchievement(id, -1, done); }), false);
    EXPECT_EQ(a.Request([&](auto done) { a.services->ReportAchievementProgress("lvl", 100.0, done); }), true);
    // A lower value is a successful request, but the stored 100 stays.
    EXPECT_EQ(a.Request([&](auto done) { a.services->ReportAchievementProgress("lvl", 40.0, done); }), true);
    // NaN compares false with every number, so a check made of two out-of-range comparisons would
    // let it through; it has to be refused explicitly.
    EXPECT_EQ(a.Request([&](auto done) { a.services->ReportAchievementProgress("lvl", std::nan(""), done); }), false);
    EXPECT_EQ(a.Request([&](auto done) { a.services->IncrementAchievement("../x", 1, done); }), false);

    EXPECT_EQ(ReadJson(Cloud() / "achievements.json"),
              Json::parse(R"({"CgkIqsQ5b2xkEAIQ": {"steps": 1007, "percent": 0.0},
                              "lvl": {"steps": 0, "percent": 100.0}})"));
    const auto listed = b.services->ListAchievements();
    // An ASSERT, because the next line indexes the list. The id with steps was added first and
    // also sorts before "lvl", as an uppercase C precedes a lowercase l.
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].steps, 1007);
}

TEST_F(GameServicesTest, TheLeaderboardKeepsTheBestAndTheLastScore) {
    Phone phone = MakePhone();
    ASSERT_TRUE(phone.SignInSilently());
    // The order matters: 30 lies between two lower scores, so best must survive a later 7 while
    // last follows it.
    for (int64_t score : {12, 30, 7})
        EXPECT_EQ(phone.Request([&](auto done) { phone.services->ReportLeaderboardScore(score, "stars", done); }), true);
    EXPECT_EQ(ReadJson(Cloud() / "leaderboards.json"), Json::parse(R"({"stars": {"best": 30, "last": 7}})"));
    EXPECT_EQ(phone.services->ListLeaderboards().at(0).best, 30);
}

TEST_F(GameServicesTest, CorruptStoresReadAsEmptyWithOneLogLineAndAreRewritten) {
    struct Corrupt {
        const char* text;
        int logLines;  // about the achievements store
    };
    // The first four texts are not a JSON object, so the store as a whole is unusable and one line
    // is logged. The last is a valid object with unusable entries, which causes no line about the
    // store.
    const Corrupt cases[] = {{"", 1}, {"not json", 1}, {"null", 1}, {"[1,2]", 1}, {R"({"x": 5, "y": {"steps": "many"}})", 0}};
    for (const auto& [text, logLines] : cases) {
        SCOPED_TRACE(text);
        // Cleared for each row, because the count below covers every recent line.
        engine::Log::Clear();
        WriteText(Cloud() / "achievements.json", text);
        WriteText(Cloud() / "leaderboards.json", text);
        WriteText(Cloud() / "account.json", text);
        Phone phone = MakePhone();
        EXPECT_TRUE(phone.SignInSilently()) << "a corrupt account is a fresh one";
        EXPECT_EQ(phone.services->UserName(), "Player");
        EXPECT_EQ(phone.Request([&](auto done) { phone.services->IncrementAchievement("a", 2, done); }), true);
        EXPECT_EQ(phone.Request([&](auto done) { phone.services->ReportLeaderboardScore(4, "b", done); }), true);
        const Json achievements = ReadJson(Cloud() / "achievements.json");
        EXPECT_EQ(achievements["a"]["steps"], 2);
        EXPECT_EQ(ReadJson(Cloud() / "leaderboards.json")["b"]["best"], 4);
        const auto lines = engine::Log::Recent();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const auto& line) { return line.text.find("achievements store") != std::string::npos; }),
                  logLines);
    }
}

TEST_F(GameServicesTest, AnUnreadableStoreIsKeptAsideAndAWronglyTypedEntryCostsOnlyThatEntry) {
    // 1e400 exceeds the range of a double, so parsing fails for the whole document, including the
    // valid "won" entry. That is why the text has to be kept in a separate file.
    WriteText(Cloud() / "achievements.json", R"({"won": {"steps": 9}, "broken": {"steps": 1e400}})");
    // This one parses, so entries are judged singly. The value of "big" is 2^64 - 1, which fits an
    // unsigned 64-bit integer but not int64_t, and its bad "last" does not cost the record. "odd"
    // is no object and is dropped.
    WriteText(Cloud() / "leaderboards.json",
              R"({"stars": {"best": 30, "last": 7}, "odd": 5, "big": {"best": 18446744073709551615, "last": "x"}})");
    Phone phone = MakePhone();
    ASSERT_TRUE(phone.SignInSilently());
    EXPECT_EQ(phone.Request([&](auto done) { phone.services->IncrementAchievement("a", 2, done); }), true);
    EXPECT_EQ(phone.Request([&](auto done) { phone.services->ReportLeaderboardScore(4, "b", done); }), true);

    EXPECT_EQ(engine::FileSystem::ReadFile(Cloud() / "achievements.json.corrupt"),
              R"({"won": {"steps": 9}, "broken": {"steps": 1e400}})") << "kept aside before the write replaced it";
    EXPECT_TRUE(engine::Log::Contains((Cloud() / "achievements.json.corrupt").string()));
    const Json boards = ReadJson(Cloud() / "leaderboards.json");
    EXPECT_EQ(boards["stars"], Json::parse(R"({"best": 30, "last": 7})"));
    EXPECT_EQ(boards["big"]["best"], std::numeric_limits<int64_t>::max()) << "beyond the range: the largest, not a wrapped one";
    EXPECT_EQ(boards["b"]["best"], 4);
    EXPECT_FALSE(boards.contains("odd")) << "only the entry that is not a record is lost";
}

TEST_F(GameServicesTest, ViewsOpenOnlyWhileSignedIn) {
    Phone phone = MakePhone();
    // Ignored without a sign-in; no view is opened or remembered for later.
    phone.services->ShowAchievementsView();
    EXPECT_EQ(phone.services->OpenView(), GameServicesView::None);
    ASSERT_TRUE(phone.SignInSilently());
    phone.services->ShowLeaderboardView();
    EXPECT_EQ(phone.services->OpenView(), GameServicesView::Leaderboard);
    phone.services->CloseView();
    EXPECT_EQ(phone.services->OpenView(), GameServicesView::None);
}

TEST_F(GameServicesTest, ADestroyedClientIsNeverCalledBack) {
    Phone phone = MakePhone();
    bool called = false;
    phone.services->SignInSilently([&](bool) { called = true; });
    // The completion is still queued when the service goes away, and the queue lives on. Pumping
    // must neither reach the destroyed service nor call the client.
    phone.services.reset();
    phone.queue.Pump();
    EXPECT_FALSE(called);
}

}  // namespace
