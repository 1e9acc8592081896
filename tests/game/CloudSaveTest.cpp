// The cloud half of the session: sign-in, the saved game, the merge at sign-in, hostile cloud copies
// and two phones on one account.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/app/CloudSave.h"
#include "game/app/ProgressMerge.h"
#include "platform/SavedGameStore.h"
#include "tests/game/CloudFixture.h"

namespace game_test {
namespace {

using game::App;
using game::PlayerSession;

// Each test gets its own temporary directory. Phones take separate data folders in it and share
// one cloud folder, which makes them devices of one account. The App registry is static, so one
// phone runs at a time.
class CloudSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // Cleared so that a search of the log finds messages of the current test alone.
        engine::Log::Clear();
    }
    // Undoes what Phone::Start installed even when a failed assertion skipped Phone::Stop. After a
    // Stop it simply runs a second time.
    void TearDown() override {
        game::GameServicesGlue::Uninstall();
        App::ResetRegistry();
        engine::Log::SetEcho(true);
    }

    std::filesystem::path Data(const char* name) const { return directory.path() / name; }
    std::filesystem::path Cloud() const { return directory.path() / "cloud"; }

    /// Counts the two sign-in events.
    void CountSignInEvents() {
        // Register these after Phone::Start, which resets the registry the events belong to.
        App::playerLoggedIn.Add([this] { ++loggedIn; });
        App::playerLoggedOut.Add([this] { ++loggedOut; });
    }
    static nlohmann::json Meta(const Phone& phone) {
        // An absent file reads as an empty object, so a comparison with one of its fields fails as
        // an ordinary expectation instead of stopping at a parse error.
        return nlohmann::json::parse(engine::FileSystem::ReadFile(phone.SlotMeta()).value_or("{}"));
    }

    testing_support::TempDirectory directory;
    int loggedIn = 0;
    int loggedOut = 0;
};

TEST_F(CloudSaveTest, SignInCompletesOnALaterFrameAndRaisesOneEvent) {
    Phone phone(Data("a"), Cloud());
    phone.Start(PlayerSession(true, Table({"u--"}), 1));
    CountSignInEvents();
    // LogIn just queues its completion. The result arrives when Frames pumps the queue, so callers
    // can't rely on the signed-in state right after the call.
    App::LogIn();
    EXPECT_EQ(loggedIn + loggedOut, 0) << "no completion inside the call";
    EXPECT_FALSE(App::IsSignedIn());
    phone.Frames(1);
    EXPECT_EQ(loggedIn, 1);
    EXPECT_EQ(loggedOut, 0);
    EXPECT_TRUE(App::IsSignedIn());
}

TEST_F(CloudSaveTest, OfflineSignInRaisesLoggedOutAndWritesNothing) {
    Phone phone(Data("a"), Cloud(), /*offline=*/true);
    phone.Start(PlayerSession(true, Table({"u--"}), 1));
    CountSignInEvents();
    App::LogIn();
    // Six frames give a late completion time to show up. A failed sign-in reaches no comparison,
    // so neither the local file nor the slot comes into being.
    phone.Frames(6);
    EXPECT_EQ(loggedIn, 0);
    EXPECT_EQ(loggedOut, 1);
    EXPECT_EQ(phone.LocalFile(), "<none>");
    EXPECT_FALSE(std::filesystem::exists(phone.SlotData()));
}

TEST_F(CloudSaveTest, WithoutAnAccountTheSignInFailsAndNothingBreaks) {
    Phone phone(Data("a"), Cloud());
    phone.Start(PlayerSession(true, Table({"u--"}), 1));
    // Uninstalling after Start takes away the services but keeps the registry with its session.
    // LogIn then reports the failure inside the call, and no frames are pumped.
    game::GameServicesGlue::Uninstall();
    CountSignInEvents();
    App::LogIn();
    App::SavePlayerStats();
    EXPECT_EQ(loggedOut, 1);
    EXPECT_FALSE(App::IsSignedIn());
    EXPECT_NE(phone.LocalFile(), "<none>") << "the local half of a save still writes";
}

TEST_F(CloudSaveTest, FirstSignInFillsTheEmptySlotWithTheLocalProgress) {
    Phone phone(Data("a"), Cloud());
    phone.Start(PlayerSession(true, Table({"32u", "u-"}), 0));
    App::LogIn();
    // Eight frames cover the whole chain: sign-in, opening and reading the slot, the comparison
    // and the commit that follows.
    phone.Frames(8);
    const std::string document = App::CurrentSessionDocument();
    EXPECT_EQ(phone.LocalFile(), document);
    EXPECT_EQ(engine::FileSystem::ReadFile(phone.SlotData()).value_or(""), document);
    // Comparing shared pointers compares addresses, so this asks for one shared object and not for
    // two equal ones.
    EXPECT_EQ(App::_globalStats, App::_localStats) << "both registry records refer to the result";
    // One write so far, and each write adds 60000 ms.
    EXPECT_EQ(Meta(phone)["playedTimeMs"], 60000);
    EXPECT_EQ(Meta(phone)["description"].get<std::string>().rfind("Saved at: ", 0), 0u);
}

TEST_F(CloudSaveTest, EveryCloudWriteAddsExactlyOneMinute) {
    Phone phone(Data("a"), Cloud());
    phone.Start(PlayerSession(true, Table({"u--"}), 1));
    App::LogIn();
    phone.Frames(8);
    // Counting starts at 2 because the sign-in already made the first write. The loop therefore
    // expects 120000, 180000 and 240000 ms.
    for (int write = 2; write <= 4; ++write) {
        App::SavePlayerStats();
        phone.Frames(4);
        EXPECT_EQ(Meta(phone)["playedTimeMs"], 60000 * write);
    }
}

TEST_F(CloudSaveTest, SavesInOneFrameAreJoinedWithoutAConflictAndWriteTheLatestProgress) {
    Phone phone(Data("a"), Cloud());
    phone.Start(PlayerSession(true, Table({"u--"}), 1));
    App::LogIn();
    phone.Frames(8);
    const int64_t revisionBefore = Meta(phone)["revision"];
    // The first save goes out at once. The two that follow find it in flight and are joined into a
    // single later write, whose document is made late enough to hold both changes below: three
    // saves, two new revisions.
    App::SavePlayerStats();
    App::GetLocalProgress(0)[0].stars = 3;
    App::SavePlayerStats();
    App::GetLocalProgress(0)[1].unlocked = true;
    App::SavePlayerStats();
    phone.Frames(12);
    EXPECT_EQ(Meta(phone)["revision"], revisionBefore + 2) << "one write in flight, the rest joined into one";
    EXPECT_EQ(engine::FileSystem::ReadFile(phone.SlotData()).value_or(""), App::CurrentSessionDocument());
    const auto conflicts = phone.config.CloudDirectory() / "saves" / "conflicts";
    // The folder may not exist at all, since it isn't needed until a conflict occurs.
    EXPECT_TRUE(!std::filesystem::exists(conflicts) || std::filesystem::is_empty(conflicts));
}

TEST_F(CloudSaveTest, WithSavingOffNothingIsWrittenAnywhere) {
    Phone phone(Data("a"), Cloud());
    phone.Start(PlayerSession(true, Table({"u--"}), 1));
    // Has to follow Start, which switches saving on. The sign-in still goes ahead, but the save
    // after its comparison writes nothing.
    App::_saveProgress = false;
    App::LogIn();
    phone.Frames(8);
    App::SavePlayerStats();
    phone.Frames(8);
    EXPECT_EQ(phone.LocalFile(), "<none>");
    EXPECT_FALSE(std::filesystem::exists(phone.SlotData()));
}

TEST_F(CloudSaveTest, CompareBeforeSignInOrBeforeTheCloudReadDoesNothing) {
    Phone phone(Data("a"), Cloud());
    phone.Start(PlayerSession(true, Table({"u--"}), 1));
    // A richer cloud record is planted by hand, so a merge that ignored the sign-in state would
    // show as 333 in the marks.
    App::_globalStats = std::make_shared<PlayerSession>(true, Table({"333", "33"}), 1);
    App::CompareLocalAndGlobalSave();
    EXPECT_EQ(Marks(*App::models->playerModel.progress), "u--") << "not signed in";
    EXPECT_EQ(phone.LocalFile(), "<none>");
}

// Progress in the compact marks of Table(): what each side holds before the sign-in, the merged
// result and the highest world expected afterwards.
struct MergeCase {
    const char* name;
    std::vector<const char*> local;
    std::vector<const char*> cloud;
    const char* merged;
    int maxWorld;
};

class CloudMergeTest : public CloudSaveTest, public ::testing::WithParamInterface<MergeCase> {};

// A first phone fills the cloud by signing in with the cloud side of the case, then a second one
// signs in with the local side. Their versions differ, 1 and 0, so the check on the version can
// tell whose was kept.
TEST_P(CloudMergeTest, SignInMergesTheCloudProgressIntoTheSharedTable) {
    const MergeCase& c = GetParam();
    Phone phone(Data("a"), Cloud());
    phone.Start(PlayerSession(true, Table(c.cloud), 1));
    App::LogIn();
    phone.Frames(8);  // the cloud now holds c.cloud
    phone.Stop();

    Phone other(Data("b"), Cloud());
    other.Start(PlayerSession(true, Table(c.local), 0));
    // Held from before the sign-in to show that the merge changes the existing table. Replacing it
    // would leave other holders of the pointer with old progress.
    const std::shared_ptr<game::ProgressTable> shared = App::models->playerModel.progress;
    std::string progressWhenMerged;
    game::CloudSave::progressMerged.Add([&] { progressWhenMerged = Marks(*App::models->playerModel.progress); });
    App::LogIn();
    other.Frames(8);
    EXPECT_EQ(progressWhenMerged, c.merged) << "raised once the progress is merged";
    EXPECT_EQ(App::models->playerModel.progress, shared) << "merged in place";
    EXPECT_EQ(App::_localStats->progress, shared);
    EXPECT_EQ(Marks(*shared), c.merged);
    EXPECT_EQ(App::models->playerModel.maxWorld, c.maxWorld);
    EXPECT_EQ(App::_localStats->version, 0) << "this device's version is kept";
    EXPECT_EQ(other.LocalFile(), App::CurrentSessionDocument());
    EXPECT_EQ(engine::FileSystem::ReadFile(other.SlotData()).value_or(""), App::CurrentSessionDocument());
}

// Each level takes the higher stars and is open if either side has it open: 13u with 31- gives
// 33u. Levels or worlds found on one side alone are carried over, so u with 2u- becomes 2u-.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloudMergeTest,
    ::testing::Values(MergeCase{"FreshPhoneKeepsTheAccountsProgress", {"u--"}, {"332", "u-"}, "332|u-", 1},
                      MergeCase{"HigherStarsWinPerLevel", {"13u"}, {"31-"}, "33u", 0},
                      MergeCase{"EqualWorldCountsLongerCloudList", {"u"}, {"2u-"}, "2u-", 0},
                      MergeCase{"LocalAheadKeepsItsWorlds", {"333", "2u"}, {"u--"}, "333|2u", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The account's copy says no consent and this device says yes. The written file has to combine
// this device's consent and version 0 with the three stars from the cloud.
TEST_F(CloudSaveTest, ThisDevicesConsentIsKept) {
    Phone phone(Data("a"), Cloud());
    phone.Start(PlayerSession(false, Table({"3--"}), 1));
    App::LogIn();
    phone.Frames(8);
    phone.Stop();
    Phone other(Data("b"), Cloud());
    other.Start(PlayerSession(true, Table({"u--"}), 0));
    App::LogIn();
    other.Frames(8);
    EXPECT_TRUE(App::models->playerModel.privacyPolicyAgreed);
    EXPECT_EQ(other.LocalFile().rfind(R"({"privacyPolicyAgreed":true,"progress":{"0":[{"worldId":0,"levelId":0,"stars":3)", 0), 0u);
    EXPECT_NE(other.LocalFile().find(R"("version":0})"), std::string::npos);
}

class HostileCloudTest : public CloudSaveTest, public ::testing::WithParamInterface<std::string> {};

// The slot's files are written directly, past the store, to plant contents a normal commit
// wouldn't produce. Whatever they hold, sign-in has to end with the local progress unchanged and
// the slot holding a proper document again.
TEST_P(HostileCloudTest, AnInvalidCloudCopyAddsNothingAndTheLocalProgressOverwritesIt) {
    Phone phone(Data("a"), Cloud());
    std::filesystem::create_directories(phone.SlotData().parent_path());
    ASSERT_TRUE(engine::FileSystem::WriteFileAtomically(phone.SlotData(), GetParam()));
    ASSERT_TRUE(engine::FileSystem::WriteFileAtomically(phone.SlotMeta(), R"({"playedTimeMs":5,"description":"x","revision":1})"));
    phone.Start(PlayerSession(true, Table({"32u"}), 1));
    App::LogIn();
    phone.Frames(8);
    EXPECT_EQ(Marks(*App::models->playerModel.progress), "32u");
    ASSERT_TRUE(App::_globalStats);
    EXPECT_EQ(engine::FileSystem::ReadFile(phone.SlotData()).value_or(""), App::CurrentSessionDocument());
    // Stars clamped to 3, or a wrong field that costs only itself.
    const bool readsAsSession = GetParam().rfind(R"({"progress")", 0) == 0;
    // Over 1048576 bytes the store returns nothing, so the parser and its log message aren't
    // reached. The copy of five mebibytes is such a case.
    const bool storeRefusesIt = GetParam().size() > (1u << 20);  // the slot's store hands over no data
    if (!storeRefusesIt) {
        // The message is expected for a lone brace or a bare array. An empty slot counts as new,
        // and a document opening with a progress field is read as a session even when that field
        // is unusable.
        EXPECT_EQ(engine::Log::Contains("The cloud copy is not a session"), !GetParam().empty() && !readsAsSession);
    }
}

// The byte string needs its explicit length of 4, since it contains a zero byte that would end it
// early. In the last copy 99999 stars are clamped to 3, which equals the local stars and so
// changes nothing.
INSTANTIATE_TEST_SUITE_P(Copies, HostileCloudTest,
                         ::testing::Values(std::string(), "null", "{", "[]", "\"text\"", R"({"progress":null})",
                                           R"({"progress":{"0":null}})", R"({"progress":{"0":[null]}})",
                                           R"({"progress":{"../x":[]}})", R"({"progress":{"0":[{"stars":"3"}]}})",
                                           std::string("\xff\xfe\x00\x01", 4), std::string(5 * 1024 * 1024, '['),
                                           R"({"progress":{"0":[{"worldId":0,"levelId":0,"stars":99999,"unlocked":true}]}})"),
                         [](const auto& info) { return "Copy" + std::to_string(info.index); });

TEST_F(CloudSaveTest, ALaterSignInComparesWithTheRecordReadBeforeAndAgainAfterTheNewRead) {
    Phone phone(Data("a"), Cloud());
    phone.Start(PlayerSession(true, Table({"u--"}), 1));
    App::LogIn();
    phone.Frames(8);
    const int64_t revision = Meta(phone)["revision"];
    // Calling the callback directly stands for another completed sign-in. It compares at once with
    // the record still in memory, then again when the slot has been read afresh, which gives two
    // saves and two revisions.
    App::SignInCallback(true);  // a second successful sign-in in the same run
    EXPECT_EQ(phone.LocalFile(), App::CurrentSessionDocument());
    phone.Frames(12);
    EXPECT_EQ(Meta(phone)["revision"], revision + 2) << "one save per comparison";
}

TEST_F(CloudSaveTest, CloudWorldsBeyondTheDefinitionsAreDropped) {
    Phone phone(Data("a"), Cloud());
    std::filesystem::create_directories(phone.SlotData().parent_path());
    // Four worlds go into the slot, while Phone::Start defines two. The merge keeps worlds 0 and
    // 1, so the highest world is 1. The slot has no metadata file here and is still read.
    const std::string cloud = game::SessionDocument::Write(PlayerSession(true, Table({"333", "33", "3", "3"}), 1));
    ASSERT_TRUE(engine::FileSystem::WriteFileAtomically(phone.SlotData(), cloud));
    phone.Start(PlayerSession(true, Table({"u--"}), 1));
    App::LogIn();
    phone.Frames(8);
    EXPECT_EQ(Marks(*App::models->playerModel.progress), "333|33");
    EXPECT_EQ(App::models->playerModel.maxWorld, 1);
}

TEST_F(CloudSaveTest, TwoPhonesOnOneAccountKeepTheProgressOfBothAfterPlayingOffline) {
    Phone second(Data("second"), Cloud());
    second.Start(PlayerSession(true, Table({"13u", "u-"}), 1));
    App::LogIn();
    second.Frames(8);
    // Copied before Stop as the state the second phone will later wake up with, ahead of what the
    // first phone adds to the account.
    const std::string secondLocal = second.LocalFile();
    second.Stop();

    // The first phone won world 0 through offline, then signs in.
    Phone first(Data("first"), Cloud());
    first.Start(PlayerSession(true, Table({"321"}), 1));
    // Saved before signing in, so the progress is in the local file when the account comes into
    // play. Merging 321 with 13u|u- then gives 331|u-.
    App::SavePlayerStats();
    App::LogIn();
    first.Frames(8);
    EXPECT_EQ(Marks(*App::models->playerModel.progress), "331|u-");
    EXPECT_EQ(App::models->playerModel.maxWorld, 1);
    first.Stop();

    Phone again(Data("second"), Cloud());
    auto stored = game::SessionDocument::Read(secondLocal);
    ASSERT_TRUE(stored);
    again.Start(*stored);
    App::LogIn();
    again.Frames(8);
    EXPECT_EQ(Marks(*App::models->playerModel.progress), "331|u-") << "each phone's best stars and worlds";
    EXPECT_EQ(again.LocalFile(), App::CurrentSessionDocument());
}

/// Another phone on the account saving `progress` between two frames of this one.
void AnotherPhoneSaves(const std::filesystem::path& cloud, std::shared_ptr<game::ProgressTable> progress) {
    // Works on the store directly, because starting a second Phone would replace the running one
    // in the static registry.
    platform::SavedGameStore store(cloud);
    store.SetMerge(&game::ProgressMerge::MergeDocuments);
    const auto slot = store.Open(game::CloudSave::kSlotName);
    // A failed assertion leaves just this helper and the calling test goes on. These assertions
    // also require a function that returns void.
    ASSERT_TRUE(slot);
    // Based on the revision just opened, so this commit is accepted and moves the slot on, which
    // outdates any version the running phone read earlier.
    ASSERT_TRUE(store.Commit(game::CloudSave::kSlotName, slot->revision,
                             game::SessionDocument::Write(PlayerSession(true, std::move(progress), 1)),
                             slot->playedTimeMs + game::CloudSave::kPlayedTimePerWriteMs, "other phone"));
}

/// The progress in the cloud slot as a reinstalled phone (a fresh data folder) finds it at sign-in.
std::string WhatAReinstalledPhoneFinds(const std::filesystem::path& data, const std::filesystem::path& cloud) {
    game::GameServicesGlue::Uninstall();
    Phone reinstalled(data, cloud);
    // The session is blank, so whatever progress shows up must have come from the cloud. The marks
    // are taken before Stop, which resets the registry.
    reinstalled.Start(PlayerSession());
    App::LogIn();
    reinstalled.Frames(8);
    const std::string marks = Marks(*App::models->playerModel.progress);
    reinstalled.Stop();
    return marks;
}

TEST_F(CloudSaveTest, ACommitKeepsWhatAnotherPhoneSavedSinceThisOneLastRead) {
    Phone phone(Data("a"), Cloud());
    phone.Start(PlayerSession(true, Table({"3u-"}), 1));
    App::LogIn();
    phone.Frames(8);
    AnotherPhoneSaves(Cloud(), Table({"u-2"}));
    // The save reads the slot again before it commits. Merging the phone's 3u- with the other's
    // u-2 gives 3u2, in memory as well as in the cloud.
    App::SavePlayerStats();
    phone.Frames(8);
    EXPECT_EQ(Marks(*App::models->playerModel.progress), "3u2") << "the commit merged what it read";
    auto cloud = game::SessionDocument::Read(engine::FileSystem::ReadFile(phone.SlotData()).value_or(""));
    ASSERT_TRUE(cloud);
    EXPECT_EQ(Marks(*cloud->progress), "3u2");
    phone.Stop();
    EXPECT_EQ(WhatAReinstalledPhoneFinds(Data("reinstalled"), Cloud()), "3u2");
}

TEST_F(CloudSaveTest, ACommitThatLosesTheRaceBecomesAConflictThatKeepsTheMergeOfBoth) {
    Phone phone(Data("a"), Cloud());
    phone.Start(PlayerSession(true, Table({"3u-"}), 1));
    App::LogIn();
    phone.Frames(8);
    // The phone now holds 31u and the other saves u-2, so each has something the other lacks: the
    // merge has to come out as 312.
    App::GetLocalProgress(0)[1].stars = 1;
    App::GetLocalProgress(0)[2].unlocked = true;
    App::SavePlayerStats();
    phone.Frames(2);  // opened and read: the commit goes out next frame, based on that version
    AnotherPhoneSaves(Cloud(), Table({"u-2"}));
    phone.Frames(8);
    EXPECT_TRUE(std::filesystem::exists(Cloud() / "saves" / "conflicts" / "playerSession.json.data"))
        << "the commit was based on a version the other phone replaced";
    phone.Stop();
    EXPECT_EQ(WhatAReinstalledPhoneFinds(Data("reinstalled"), Cloud()), "312") << "neither phone's level is lost";
}

// The planted time is the largest signed 64-bit value, so adding another minute would overflow,
// and the planted revision is beyond that type altogether. Both have to end at the maximum while
// the commit still replaces the slot's data.
TEST_F(CloudSaveTest, PlayedTimeAtTheLimitOfItsTypeStaysThereAndTheSlotStillTakesCommits) {
    Phone phone(Data("a"), Cloud());
    std::filesystem::create_directories(phone.SlotMeta().parent_path());
    ASSERT_TRUE(engine::FileSystem::WriteFileAtomically(
        phone.SlotMeta(), R"({"playedTimeMs":9223372036854775807,"description":"","revision":18446744073709551615})"));
    phone.Start(PlayerSession(true, Table({"3u-"}), 1));
    App::LogIn();
    phone.Frames(8);
    EXPECT_EQ(Meta(phone)["playedTimeMs"], std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Meta(phone)["revision"], std::numeric_limits<int64_t>::max()) << "the order of versions holds";
    EXPECT_EQ(engine::FileSystem::ReadFile(phone.SlotData()).value_or(""), App::CurrentSessionDocument());
}

}  // namespace
}  // namespace game_test
