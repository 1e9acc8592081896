/*
 * Checks what surrounds an atomic write: finished writes are reported to an observer, failed ones
 * are not. The fixture installs an observer that reads the file back at the moment it runs and
 * stores path and text in seen, so the tests write first and then inspect that list. Observer and
 * fault belong to no object, so they outlast a test unless they are cleared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TempDirectory.h"
#include "engine/services/FileSystem.h"

using namespace engine;

namespace {

class FileSystemObserverTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileSystem::SetWriteObserver([this](const std::filesystem::path& path) {
            // What a reader of the folder sees when the observer runs: the new whole file.
            seen.push_back({path, FileSystem::ReadFile(path).value_or("<missing>")});
        });
    }
    // The observer captures this, so it must be removed before the fixture is destroyed, or a
    // later write would call into a dead object.
    void TearDown() override {
        FileSystem::SetWriteObserver({});
        FileSystem::SetWriteFault({});
    }
    struct Seen {
        std::filesystem::path path;
        std::string contents;
    };
    testing_support::TempDirectory dir;
    std::vector<Seen> seen;
};

}  // namespace

TEST_F(FileSystemObserverTest, RunsOnceAfterEachWriteWithTheFileInPlace) {
    const auto first = dir.path() / "a.json";
    const auto second = dir.path() / "b.json";
    ASSERT_TRUE(FileSystem::WriteFileAtomically(first, "one"));
    ASSERT_TRUE(FileSystem::WriteFileAtomically(second, "two"));
    ASSERT_TRUE(FileSystem::WriteFileAtomically(first, "three"));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].path, first);
    EXPECT_EQ(seen[0].contents, "one");
    EXPECT_EQ(seen[1].path, second);
    EXPECT_EQ(seen[1].contents, "two");
    EXPECT_EQ(seen[2].path, first);
    EXPECT_EQ(seen[2].contents, "three");
}

TEST_F(FileSystemObserverTest, AFailedWriteIsNotReported) {
    FileSystem::SetWriteFault([](const std::filesystem::path&) { return std::optional<std::string>("disk full"); });
    EXPECT_FALSE(FileSystem::WriteFileAtomically(dir.path() / "a.json", "one"));
    FileSystem::SetWriteFault({});
    // With the fault cleared, this write fails on its own because the parent folder does not
    // exist.
    EXPECT_FALSE(FileSystem::WriteFileAtomically(dir.path() / "no-such-folder" / "a.json", "one"));
    EXPECT_TRUE(seen.empty());
}
