// Two phones on one account that save at overlapping times, in every order their steps can take,
// and a reinstalled phone that signs in at any moment: no level any of them won is lost.
//
// Each phone saves as the game does: it opens the slot (taking the version there now), reads it,
// merges what it read into its own progress, and commits based on the version it opened. A commit
// based on a version another phone has replaced since becomes a conflict, which the next open
// resolves with the game's merge.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>

#include "engine/core/Log.h"
#include "game/app/ProgressMerge.h"
#include "game/app/SessionDocument.h"
#include "platform/SavedGameStore.h"
#include "tests/support/TempDirectory.h"

namespace game_test {
namespace {

using game::LevelDataDefinition;
using game::PlayerSession;
using game::ProgressTable;

constexpr const char* kSlot = "playerSession.json";

/// One step of one phone's script.
struct Step {
    enum class Kind { Win, Open, Commit } kind;
    int world = 0;
    int level = 0;
    int stars = 0;
};

Step Win(int world, int level, int stars) { return {Step::Kind::Win, world, level, stars}; }
const Step kOpen{Step::Kind::Open};
const Step kCommit{Step::Kind::Commit};

struct PhoneState {
    ProgressTable progress;
    std::optional<platform::SavedGameStore::Version> opened;
};

ProgressTable::Levels& LevelsOf(ProgressTable& table, int world) {
    ProgressTable::Levels& levels = table[world];
    while (levels.size() < 3) levels.emplace_back(world, int(levels.size()), 0, levels.empty(), false);
    return levels;
}

void Apply(const Step& step, PhoneState& phone, platform::SavedGameStore& store) {
    switch (step.kind) {
        case Step::Kind::Win: {
            LevelDataDefinition& level = LevelsOf(phone.progress, step.world)[size_t(step.level)];
            level.stars = std::max(level.stars, step.stars);
            level.unlocked = true;
            break;
        }
        case Step::Kind::Open: {
            phone.opened = store.Open(kSlot);
            ASSERT_TRUE(phone.opened);
            // The read of the opened version, merged in as the game's commit merges it.
            if (const auto cloud = game::SessionDocument::Read(phone.opened->data))
                game::ProgressMerge::Merge(phone.progress, *cloud->progress);
            break;
        }
        case Step::Kind::Commit: {
            ASSERT_TRUE(phone.opened) << "a script commits only what it opened";
            const std::string document =
                game::SessionDocument::Write(PlayerSession(true, std::make_shared<ProgressTable>(phone.progress), 1));
            ASSERT_TRUE(store.Commit(kSlot, phone.opened->revision, document, phone.opened->playedTimeMs + 60000, "saved"));
            phone.opened.reset();
            break;
        }
    }
}

/// Every way to interleave the scripts, keeping each script's own order.
void ForEachInterleaving(const std::vector<std::vector<Step>>& scripts,
                         const std::function<void(const std::vector<std::pair<size_t, Step>>&)>& visit) {
    std::vector<size_t> next(scripts.size(), 0);
    std::vector<std::pair<size_t, Step>> order;
    std::function<void()> extend = [&] {
        bool any = false;
        for (size_t phone = 0; phone < scripts.size(); ++phone) {
            if (next[phone] == scripts[phone].size()) continue;
            any = true;
            order.emplace_back(phone, scripts[phone][next[phone]++]);
            extend();
            --next[phone];
            order.pop_back();
        }
        if (!any) visit(order);
    };
    extend();
}

/// Every level won in the scripts, with its stars, as "w-l:s".
std::set<std::string> Wins(const std::vector<std::vector<Step>>& scripts) {
    std::set<std::string> wins;
    for (const auto& script : scripts)
        for (const Step& step : script)
            if (step.kind == Step::Kind::Win)
                wins.insert(std::to_string(step.world) + "-" + std::to_string(step.level) + ":" + std::to_string(step.stars));
    return wins;
}

/// The wins of `wins` that `progress` does not hold.
std::vector<std::string> Lost(const std::set<std::string>& wins, const ProgressTable& progress) {
    std::vector<std::string> lost;
    for (const std::string& win : wins) {
        const int world = win[0] - '0', level = win[2] - '0', stars = win[4] - '0';
        const bool kept = progress.contains(world) && progress.at(world).size() > size_t(level) &&
                          progress.at(world)[size_t(level)].stars >= stars && progress.at(world)[size_t(level)].unlocked;
        if (!kept) lost.push_back(win);
    }
    return lost;
}

std::string Describe(const std::vector<std::pair<size_t, Step>>& order) {
    static const char* kinds[] = {"win", "open", "commit"};
    std::string text;
    for (const auto& [phone, step] : order) text += std::string(1, char('A' + phone)) + ":" + kinds[int(step.kind)] + " ";
    return text;
}

class TwoPhoneInterleavingTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override { engine::Log::SetEcho(true); }

    /// Plays every interleaving on a fresh account, then a reinstalled phone signs in: it must find
    /// every win. Returns the number of interleavings played.
    int ExpectNothingLost(const std::vector<std::vector<Step>>& scripts) {
        const std::set<std::string> wins = Wins(scripts);
        int played = 0;
        ForEachInterleaving(scripts, [&](const std::vector<std::pair<size_t, Step>>& order) {
            const std::filesystem::path cloud = directory.path() / std::to_string(played++);
            platform::SavedGameStore store(cloud);
            store.SetMerge(&game::ProgressMerge::MergeDocuments);
            std::vector<PhoneState> phones(scripts.size());
            for (const auto& [phone, step] : order) Apply(step, phones[phone], store);

            PhoneState reinstalled;
            Apply(kOpen, reinstalled, store);
            const std::vector<std::string> lost = Lost(wins, reinstalled.progress);
            EXPECT_TRUE(lost.empty()) << "lost " << lost.size() << " win(s), first " << (lost.empty() ? "" : lost[0])
                                      << ", in: " << Describe(order);
            std::filesystem::remove_all(cloud);
        });
        return played;
    }

    // About five thousand commits, each written to disk: a memory file system where there is one.
    testing_support::TempDirectory directory{"/dev/shm"};
};

TEST_F(TwoPhoneInterleavingTest, TwoPhonesSavingTwiceEachLoseNoLevelInAnyOrder) {
    const int played = ExpectNothingLost({
        {Win(0, 0, 3), kOpen, kCommit, Win(0, 1, 1), kOpen, kCommit},
        {Win(0, 1, 2), kOpen, kCommit, Win(1, 0, 3), kOpen, kCommit},
    });
    EXPECT_EQ(played, 924);  // 12 steps, 6 of each phone: 12! / (6! 6!)
}

TEST_F(TwoPhoneInterleavingTest, AReinstalledPhoneSigningInWhileTheOthersSaveLosesNothingEither) {
    // The reinstalled phone's sign-in is a save of its fresh progress merged with what it read.
    const int played = ExpectNothingLost({
        {Win(0, 0, 3), kOpen, kCommit},
        {Win(0, 2, 1), kOpen, kCommit},
        {kOpen, kCommit},
    });
    EXPECT_EQ(played, 560);  // 8! / (3! 3! 2!)
}

}  // namespace
}  // namespace game_test
