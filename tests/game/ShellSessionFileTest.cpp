// The local session file survives the game being killed in the middle of a save.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/app/App.h"
#include "game/app/SessionDocument.h"
#include "tests/game/CloudFixture.h"

namespace game_test {
namespace {

using game::App;

/// Saves in a loop, changing the progress each time, and reports each finished save with a byte.
[[noreturn]] void SaveForever(int reportPipe) {
    // Runs until the process is killed. Stars cycle through 0 to 3 and the unlocked flag
    // alternates, so consecutive saves differ: round 4 writes 0 and true, round 5 writes 1 and
    // false.
    for (int round = 0;; ++round) {
        App::GetLocalProgress(0)[0].stars = round % 4;
        App::GetLocalProgress(0)[1].unlocked = round % 2 == 0;
        App::SavePlayerStats();
        const char done = 1;
        // The byte goes out only after the save has returned, so the parent counts finished saves.
        // _exit leaves without running the exit handlers the child inherited from the test
        // process.
        if (write(reportPipe, &done, 1) != 1) _exit(3);
    }
}

class ShellSessionFileTest : public DataFixture {};

TEST_F(ShellSessionFileTest, KillingTheGameWhileItSavesNeverLeavesABrokenFile) {
    testing_support::TempDirectory directory;
    App::_playerSessionPath = (directory.path() / "playerSession.json").string();
    Build(game::PlayerSession(true, Table({"u--", "u-"}), 1));
    App::_saveProgress = true;
    // One complete save before the first fork, so a valid file exists however early a child dies.
    App::SavePlayerStats();

    // Each round waits for more saves, from 3 in the first to 36 in the last, so the kills land at
    // different moments.
    for (int kill = 1; kill <= 12; ++kill) {
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            SaveForever(report[1]);
        }
        // The parent must give up its own copy of the write end. Otherwise a child that died early
        // would leave the read below waiting forever instead of returning 0.
        close(report[1]);
        // Let the child finish `kill * 3` saves, then kill it in the middle of the next ones.
        char done;
        for (int saves = 0; saves < kill * 3; ++saves) ASSERT_EQ(read(report[0], &done, 1), 1);
        // SIGKILL can't be caught, so the child gets no chance to finish or tidy up a save.
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        // Once the child is reaped nothing writes the file any more, so what is read next is what
        // the kill left behind.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(report[0]);
        // Tells a child that was killed from one that left through _exit(3).
        EXPECT_TRUE(WIFSIGNALED(status));

        const auto text = engine::FileSystem::ReadFile(App::_playerSessionPath);
        ASSERT_TRUE(text) << "after kill " << kill;
        std::string why;
        const auto session = game::SessionDocument::Read(*text, &why);
        ASSERT_TRUE(session) << "after kill " << kill << ": " << why << " in " << *text;
        // One entry per world: the table built above has two strings, one for each world.
        EXPECT_EQ(session->progress->size(), 2u);
    }
}

TEST_F(ShellSessionFileTest, SavingWritesTheDocumentOfThePlayerModel) {
    testing_support::TempDirectory directory;
    App::_playerSessionPath = (directory.path() / "playerSession.json").string();
    // Each character is one level of world 0: "3" is unlocked with three stars, "u" unlocked
    // without stars, "-" locked, as the expected text below shows.
    Build(game::PlayerSession(true, Table({"3u-"}), 0), 3, 2);
    App::_saveProgress = true;
    App::SavePlayerStats();
    // A missing file reads as an empty string and fails the comparison. The match is exact, so the
    // order of the keys and the lack of spaces count too.
    EXPECT_EQ(engine::FileSystem::ReadFile(App::_playerSessionPath).value_or(""),
              R"({"privacyPolicyAgreed":true,"progress":{"0":[{"worldId":0,"levelId":0,"stars":3,"unlocked":true,"skipped":false},)"
              R"({"worldId":0,"levelId":1,"stars":0,"unlocked":true,"skipped":false},)"
              R"({"worldId":0,"levelId":2,"stars":0,"unlocked":false,"skipped":false}]},"version":0})");
}

}  // namespace
}  // namespace game_test
