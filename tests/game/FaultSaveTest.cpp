// Saves meeting a data folder that cannot be written (unwritable or full) and a cloud that goes
// offline between the open and the commit, through the file layer's fault seam.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/FileSystem.h"
#include "engine/services/SettingsStore.h"
#include "game/app/App.h"
#include "tests/game/CloudFixture.h"
#include "tests/game/FaultSeam.h"

namespace game_test {
namespace {

using game::App;
using game::PlayerSession;

constexpr const char* kNotSaved = "Progress could not be saved";

class FaultSaveTest : public DataFixture {
protected:
    // The log is shared by the whole process, so it is cleared after the base setup; otherwise
    // CountLines would also count lines left by the setup or an earlier test.
    void SetUp() override {
        DataFixture::SetUp();
        engine::Log::SetEcho(false);
        engine::Log::Clear();
    }
    void TearDown() override {
        engine::FileSystem::SetWriteFault(nullptr);
        game::GameServicesGlue::Uninstall();
        engine::Log::SetEcho(true);
        DataFixture::TearDown();
    }

    /// A local session saved once, so that a previous file exists.
    void StartSavingTo(const std::filesystem::path& folder) {
        App::_playerSessionPath = (folder / "playerSession.json").string();
        Build(PlayerSession(true, Table({"u--", "--"}), 0));
        App::_saveProgress = true;
        App::SavePlayerStats();
    }
    std::string SessionFile() const { return engine::FileSystem::ReadFile(App::_playerSessionPath).value_or("<none>"); }

    testing_support::TempDirectory directory;
};

TEST_F(FaultSaveTest, AFullDataFolderKeepsThePreviousSessionAndLogsOneLine) {
    StartSavingTo(directory.path());
    const std::string before = SessionFile();
    // Installed after the first save, which has to reach the disk.
    FaultSeam full(FaultSeam::Under(directory.path(), "No space left on device"));

    App::GetLocalProgress(0)[0].stars = 3;
    engine::Log::Clear();
    EXPECT_NO_THROW(App::SavePlayerStats());

    EXPECT_EQ(SessionFile(), before);
    EXPECT_EQ(CountLines(kNotSaved), 1);
    EXPECT_EQ(CountLines("No space left on device"), 1) << "the line says why";
    EXPECT_EQ(TemporaryFiles(directory.path()), 0);
    // Shows that a write was tried and refused; an unchanged file alone would also fit a save that
    // did nothing.
    EXPECT_GE(full.failures(), 1);
}

TEST_F(FaultSaveTest, TheNextSaveThatCanWriteDoes) {
    StartSavingTo(directory.path());
    {
        // Two different changes are refused in turn. They stay in the progress in memory, and the
        // seam ends with this block.
        FaultSeam unwritable(FaultSeam::Under(directory.path(), "Permission denied"));
        App::GetLocalProgress(0)[0].stars = 2;
        App::SavePlayerStats();
        App::GetLocalProgress(0)[1].unlocked = true;
        App::SavePlayerStats();
    }
    // Nothing changes before this save, so it must write because the file is behind, not because
    // of a new change.
    App::SavePlayerStats();
    EXPECT_EQ(SessionFile(), App::CurrentSessionDocument());
    // The first level went from "u" to 2 stars and the second from "-" to unlocked, so "u--"
    // becomes "2u-": both refused changes arrived.
    EXPECT_EQ(Marks(*game::SessionDocument::Read(SessionFile())->progress), "2u-|--");
}

TEST_F(FaultSaveTest, EachFailedSaveLogsExactlyOneLine) {
    StartSavingTo(directory.path());
    FaultSeam unwritable(FaultSeam::Under(directory.path(), "Read-only file system"));
    engine::Log::Clear();
    for (int save = 0; save < 3; ++save) App::SavePlayerStats();
    EXPECT_EQ(CountLines(kNotSaved), 3);
    EXPECT_EQ(engine::Log::Recent().size(), 3u) << "nothing else is logged";
}

TEST_F(FaultSaveTest, AFullDataFolderKeepsTheSettingsFileAndTheChangeIsWrittenLater) {
    const std::filesystem::path file = directory.path() / "settings.json";
    engine::SettingsStore store(file);
    store.SetInt("music", 1);
    const std::string before = engine::FileSystem::ReadFile(file).value_or("<none>");
    {
        FaultSeam full(FaultSeam::Under(directory.path(), "No space left on device"));
        store.SetInt("sound", 0);
        EXPECT_EQ(engine::FileSystem::ReadFile(file).value_or("<none>"), before);
        EXPECT_TRUE(store.hasUnsavedChanges());
    }
    // Setting another key writes the whole store, so the refused "sound" value goes to disk along
    // with "language".
    store.SetString("language", "en");
    EXPECT_FALSE(store.hasUnsavedChanges());
    // A second store on the same file proves the values are on disk and not just in the first
    // one's memory; the default -1 tells a missing "sound" from its stored 0.
    engine::SettingsStore reread(file);
    EXPECT_EQ(reread.GetInt("music", -1), 1);
    EXPECT_EQ(reread.GetInt("sound", -1), 0);
    EXPECT_EQ(reread.GetString("language"), "en");
}

class FaultCloudTest : public FaultSaveTest {
protected:
    /// A phone signed in, whose first cloud write is done.
    Phone& SignedInPhone() {
        // Data and cloud get separate folders, so a fault placed under the cloud folder leaves the
        // local save working.
        phone = std::make_unique<Phone>(directory.path() / "data", directory.path() / "cloud");
        phone->Start(PlayerSession(true, Table({"u--", "--"}), 0));
        App::LogIn();
        phone->Frames(8);
        return *phone;
    }
    std::string Slot() const { return engine::FileSystem::ReadFile(phone->SlotData()).value_or("<none>"); }
    std::string SlotMeta() const { return engine::FileSystem::ReadFile(phone->SlotMeta()).value_or("<none>"); }

    /// Starts a save, lets the slot's open complete, then runs `fault` for the rest of the write.
    void SaveWithTheCloudFailingAfterTheOpen(FaultSeam::Fault fault) {
        App::GetLocalProgress(0)[0].stars = 3;
        App::SavePlayerStats();
        phone->Frames(1);  // the open completes; the read and the commit are still to come
        // Lives until this helper returns, so the cloud can be written again for whatever the test
        // does next.
        FaultSeam offline(std::move(fault));
        phone->Frames(8);
    }

    // Null until SignedInPhone runs, so Slot and SlotMeta may be called only after it. It is
    // destroyed before the base's temporary directory, which holds its files.
    std::unique_ptr<Phone> phone;
};

TEST_F(FaultCloudTest, OfflineBetweenOpenAndCommitTheLocalSaveHappensAndTheSlotStaysWhole) {
    SignedInPhone();
    const std::string slotBefore = Slot();
    const std::string metaBefore = SlotMeta();
    SaveWithTheCloudFailingAfterTheOpen(FaultSeam::Under(phone->config.CloudDirectory(), "Network is unreachable"));

    EXPECT_EQ(phone->LocalFile(), App::CurrentSessionDocument()) << "the local save does not wait for the cloud";
    EXPECT_EQ(Slot(), slotBefore);
    EXPECT_EQ(SlotMeta(), metaBefore);
    EXPECT_EQ(TemporaryFiles(phone->config.CloudDirectory()), 0);
    // Tells that the write got as far as the commit, so the fault struck after the open and not
    // before it.
    EXPECT_TRUE(engine::Log::Contains("committing the cloud copy"));
}

TEST_F(FaultCloudTest, ACommitCutOffBetweenTheDataAndTheMetadataLeavesNoMixedVersion) {
    SignedInPhone();
    const std::string slotBefore = Slot();
    const std::string metaBefore = SlotMeta();
    // Only paths with ".meta.json" in them fail; the seam lets a write of the slot's data through.
    SaveWithTheCloudFailingAfterTheOpen(FaultSeam::Matching(".meta.json", "Network is unreachable"));

    EXPECT_EQ(phone->LocalFile(), App::CurrentSessionDocument());
    // Both files must be the old ones. New data beside old metadata counts as a failure even if
    // each file is whole by itself.
    const bool oldVersion = Slot() == slotBefore && SlotMeta() == metaBefore;
    EXPECT_TRUE(oldVersion) << "the slot holds the new data under the old revision:\n" << Slot() << "\n" << SlotMeta();
}

TEST_F(FaultCloudTest, AfterTheCloudIsBackTheNextSaveReachesIt) {
    SignedInPhone();
    SaveWithTheCloudFailingAfterTheOpen(FaultSeam::Under(phone->config.CloudDirectory(), "Network is unreachable"));
    // No new change is made: this save has to carry the three stars whose commit was cut off.
    App::SavePlayerStats();
    phone->Frames(8);
    EXPECT_EQ(Slot(), App::CurrentSessionDocument());
    EXPECT_EQ(phone->LocalFile(), App::CurrentSessionDocument());
}

}  // namespace
}  // namespace game_test
