// The game killed at any moment of its saving: the session and settings files are each the old or
// the new whole document, never a part or a mix.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <set>

#include "engine/services/SettingsStore.h"
#include "game/app/App.h"
#include "game/app/SessionDocument.h"
#include "tests/game/CloudFixture.h"

namespace game_test {
namespace {

using game::App;

/// The progress of save number `round`: a cycle of eight distinct documents.
void SetRound(int round) {
    App::GetLocalProgress(0)[0].stars = round % 4;
    App::GetLocalProgress(0)[1].unlocked = (round / 4) % 2 == 0;
}

/// Saves the session and the settings in a loop and reports each finished round with a byte.
[[noreturn]] void SaveForever(engine::SettingsStore& settings, int reportPipe) {
    for (int round = 1;; ++round) {
        SetRound(round);
        App::SavePlayerStats();
        settings.SetInt("round", round);
        settings.SetString("padding", std::string(static_cast<size_t>(round % 7) * 300, 'x'));
        const char done = 1;
        if (write(reportPipe, &done, 1) != 1) _exit(3);
    }
}

class FaultKillTest : public DataFixture {
protected:
    /// Every document a save of some round can write.
    std::set<std::string> WholeSessionDocuments() {
        std::set<std::string> documents;
        for (int round = 0; round < 8; ++round) {
            SetRound(round);
            documents.insert(App::CurrentSessionDocument());
        }
        return documents;
    }

    /// Forks a child that saves in a loop, kills it once it has reported `rounds` rounds, and
    /// returns every round it reported before it died.
    int KillAfter(engine::SettingsStore& settings, int rounds) {
        int report[2];
        if (pipe(report) != 0) return -1;
        const pid_t child = fork();
        if (child == 0) {
            close(report[0]);
            SaveForever(settings, report[1]);
        }
        close(report[1]);
        char done;
        int reported = 0;
        while (reported < rounds && read(report[0], &done, 1) == 1) ++reported;
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Rounds the child finished before the kill landed are still in the pipe: count them too.
        while (read(report[0], &done, 1) == 1) ++reported;
        close(report[0]);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the child ended on its own";
        return reported;
    }

    testing_support::TempDirectory directory;
};

TEST_F(FaultKillTest, KilledWhileSavingTheSessionAndSettingsAreEachTheOldOrTheNewWholeDocument) {
    App::_playerSessionPath = (directory.path() / "playerSession.json").string();
    Build(game::PlayerSession(true, Table({"u--", "u-"}), 0));
    App::_saveProgress = true;
    const std::set<std::string> sessions = WholeSessionDocuments();
    const std::filesystem::path settingsFile = directory.path() / "settings.json";
    engine::SettingsStore settings(settingsFile);
    SetRound(0);
    App::SavePlayerStats();
    settings.SetInt("round", 0);

    for (int kill = 1; kill <= 10; ++kill) {
        // Kills land after a growing, uneven number of rounds, so at different points of a save.
        const int reported = KillAfter(settings, kill * 2 + kill % 3);
        ASSERT_GT(reported, 0);

        const std::string session = engine::FileSystem::ReadFile(App::_playerSessionPath).value_or("<none>");
        EXPECT_TRUE(sessions.contains(session)) << "after kill " << kill << ": " << session;

        const std::string settingsText = engine::FileSystem::ReadFile(settingsFile).value_or("<none>");
        const nlohmann::json stored = nlohmann::json::parse(settingsText, nullptr, false);
        ASSERT_TRUE(stored.is_object()) << "after kill " << kill << ": " << settingsText;
        ASSERT_TRUE(stored.contains("round") && stored["round"].is_number_integer()) << settingsText;
        const int round = stored["round"];
        // The last round reported is on disk; the child may have finished the next one too.
        EXPECT_GE(round, reported) << "after kill " << kill;
        EXPECT_LE(round, reported + 1) << "after kill " << kill;
        // A round writes its number, then its padding: the padding is of this round or the last.
        if (stored.contains("padding")) {
            const size_t padding = stored["padding"].get<std::string>().size();
            EXPECT_TRUE(padding == size_t(round % 7) * 300 || padding == size_t((round + 6) % 7) * 300) << settingsText;
        }
    }
}

}  // namespace
}  // namespace game_test
