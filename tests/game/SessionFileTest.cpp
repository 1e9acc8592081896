// The local session file as the game finds it at start-up: a wrong field, a broken file, a file
// that cannot be read, an oversized one. Nothing a player earned is lost, and no broken file is
// replaced without a copy.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/services/FileSystem.h"
#include "game/app/App.h"
#include "game/app/SessionFile.h"
#include "tests/game/CloudFixture.h"
#include "tests/support/TempDirectory.h"

namespace game_test {
namespace {

using game::App;

// Points the app's session path into a temporary directory, so each test decides what start-up
// finds there and then inspects what a save leaves behind.
class SessionFileTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        engine::Log::SetEcho(false);
        // The log is shared by the whole process; clearing it makes sure that Contains finds only
        // messages of the current test.
        engine::Log::Clear();
        App::_playerSessionPath = Path().string();
    }
    void TearDown() override {
        engine::Log::SetEcho(true);
        DataFixture::TearDown();
    }
    std::filesystem::path Path() const { return directory.path() / "playerSession.json"; }
    std::filesystem::path Aside() const { return directory.path() / "playerSession.json.corrupt"; }
    // A failed ASSERT only returns from this helper. The test is marked as failed but its body
    // goes on.
    void Store(const std::string& bytes) const { ASSERT_TRUE(engine::FileSystem::WriteFileAtomically(Path(), bytes)); }

    /// Start-up as the game does it: read the session, build the models on small definitions.
    void Start() {
        // The session comes first because the models are built on the local stats and on the
        // unlock setting, and they need the definitions as well.
        App::LoadPlayerSession();
        game::App::definitions = std::make_shared<game::Definitions>(SmallLevels(3, 2), kShips, kCargos);
        game::App::models = std::make_shared<game::Models>(*App::_localStats, *game::App::definitions, game::App::unlockLevels);
        App::_saveProgress = true;
    }

    testing_support::TempDirectory directory;
};

TEST_F(SessionFileTest, OneWrongFieldCostsOnlyThatFieldAndTheNextSaveKeepsTheRest) {
    Store(R"({"privacyPolicyAgreed":true,"progress":{"0":[{"stars":3,"unlocked":true},{"stars":"3","unlocked":true},)"
          R"({"stars":2,"unlocked":true}],"1":[{"stars":1,"unlocked":true},{"stars":0,"unlocked":true}]},"version":0})");
    Start();
    // The second level of world 0 has its stars as text, so it falls to 0 stars but stays
    // unlocked: 'u' between the intact 3 and 2.
    EXPECT_EQ(Marks(progress()), "3u2|1u");
    // Follows from the version 0 in the file, which must survive the bad field beside it.
    EXPECT_FALSE(App::heartVersion);
    EXPECT_TRUE(player().privacyPolicyAgreed);
    EXPECT_TRUE(engine::Log::Contains("progress.0[1].stars")) << "one warning names the field";
    App::SavePlayerStats();
    // Reads the file again instead of asking the models, so it proves what was written.
    EXPECT_EQ(Marks(*game::SessionDocument::Read(engine::FileSystem::ReadFile(Path()).value())->progress), "3u2|1u");
    EXPECT_FALSE(game::SessionFile::saveFailed());
}

struct BrokenFile {
    const char* name;
    std::string bytes;
    friend void PrintTo(const BrokenFile& c, std::ostream* out) { *out << c.name; }
};

class BrokenSessionFile : public SessionFileTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenSessionFile, StartsFreshAndIsMovedAsideBeforeTheFirstSaveReplacesIt) {
    const std::string& bytes = GetParam().bytes;
    Store(bytes);
    Start();
    EXPECT_EQ(Marks(progress()), "");
    EXPECT_TRUE(App::heartVersion);
    // Start-up only reads. The broken bytes stay in place until the first save needs the path, so
    // quitting before that loses nothing.
    EXPECT_EQ(engine::FileSystem::ReadFile(Path()), bytes) << "nothing is written during start-up";

    App::SavePlayerStats();
    EXPECT_EQ(engine::FileSystem::ReadFile(Aside()), bytes) << "the broken file is kept beside the new one";
    EXPECT_EQ(engine::FileSystem::ReadFile(Path()), App::CurrentSessionDocument());
    EXPECT_TRUE(engine::Log::Contains(Aside().string())) << "the log says where it went";
    EXPECT_FALSE(game::SessionFile::saveFailed());

    // The file is now a good one written by the first save, so there is nothing to move aside any
    // more.
    App::SavePlayerStats();
    EXPECT_EQ(engine::FileSystem::ReadFile(Aside()), bytes) << "a later save does not touch the copy";
}

// The garbage is given with its length of 10, since a plain C string would stop at the first of
// its two zero bytes. The last case is valid JSON and is refused for its size alone, 8 bytes over
// the limit.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSessionFile,
    ::testing::Values(BrokenFile{"NumberBeyondADouble", R"({"privacyPolicyAgreed":true,"progress":{"0":[{"stars":1e400}]}})"},
                      BrokenFile{"CutOff", R"({"privacyPolicyAgreed":true,"progress":{"0":[{"worldId":0,"lev)"},
                      BrokenFile{"Garbage", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
                      BrokenFile{"LargerThanASession", "{\"x\":\"" + std::string(game::SessionFile::kMaxBytes, 'a') + "\"}"}),
    [](const auto& info) { return std::string(info.param.name); });

// The name for the copy is already taken, so the new one gets a numbered name and both survive.
TEST_F(SessionFileTest, AnEarlierCopyAsideIsNotReplaced) {
    ASSERT_TRUE(engine::FileSystem::WriteFileAtomically(Aside(), "earlier"));
    Store("{broken");
    Start();
    App::SavePlayerStats();
    EXPECT_EQ(engine::FileSystem::ReadFile(Aside()), "earlier");
    EXPECT_EQ(engine::FileSystem::ReadFile(directory.path() / "playerSession.json.corrupt.1"), "{broken");
}

TEST_F(SessionFileTest, AFolderInThePlaceOfTheFileIsNotNoFileItPlaysOnAndNeverSavesOverIt) {
    // The folder inside gives the test something to find again after the save.
    std::filesystem::create_directories(Path() / "inside");
    Start();
    EXPECT_EQ(Marks(progress()), "");
    EXPECT_TRUE(engine::Log::Contains("progress cannot be saved"));
    App::SavePlayerStats();
    EXPECT_TRUE(std::filesystem::is_directory(Path() / "inside"));
    EXPECT_TRUE(game::SessionFile::saveFailed()) << "the run then exits non-zero";
}

TEST_F(SessionFileTest, AFileThatCannotBeReadIsNeverOverwritten) {
    // Root can read a file whatever its mode, so the failure this test needs would not occur.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop the superuser";
    Store(R"({"privacyPolicyAgreed":true,"progress":{"0":[{"stars":3,"unlocked":true}]},"version":1})");
    // Mode 0 blocks reading and writing the file, but replacing it by a rename needs only write
    // permission on the folder. The file therefore survives only if the game itself declines to
    // save over it.
    ASSERT_EQ(::chmod(Path().c_str(), 0), 0);
    Start();
    // The save runs while the file is still unreadable. The permissions come back only afterwards,
    // so that the test can compare the content.
    App::SavePlayerStats();
    ::chmod(Path().c_str(), 0600);
    EXPECT_EQ(engine::FileSystem::ReadFile(Path()),
              R"({"privacyPolicyAgreed":true,"progress":{"0":[{"stars":3,"unlocked":true}]},"version":1})");
    EXPECT_TRUE(game::SessionFile::saveFailed());
}

}  // namespace
}  // namespace game_test
