// The file layer's promises about the names it writes through: temporary files are its own, new
// and private; what a killed run left is cleaned at the next start; size-limited reads tell a
// missing file from one that cannot be read.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/services/FileSystem.h"
#include "engine/services/SettingsStore.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::FileSystem;
using Status = FileSystem::ReadResult::Status;

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file when
// Write returns.
void Write(const std::filesystem::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

/// A process id that is certainly not running: a child that has ended and been reaped.
pid_t DeadPid() {
    const pid_t child = ::fork();
    // _exit ends the child without running exit handlers or flushing output buffers copied from
    // the test process.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // Returned after the wait: an ended child that is not reaped still counts as an existing
    // process.
    return child;
}

TEST(FileSystemTest, ALinkPlantedAtATemporaryNameIsNeverWrittenThrough) {
    testing_support::TempDirectory directory;
    const std::filesystem::path outside = directory.path() / "outside.txt";
    Write(outside, "not yours");
    const std::filesystem::path target = directory.path() / "playerSession.json";
    // Every temporary name this process may try, planted as links to the file outside.
    for (int serial = 0; serial < 4096; ++serial)
        std::filesystem::create_symlink(outside, target.string() + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial));
    // The result is left open: with these names taken the write may fail or find another. What
    // counts is that nothing goes through a link.
    FileSystem::WriteFileAtomically(target, "progress");
    EXPECT_EQ(FileSystem::ReadFile(outside), "not yours");
}

TEST(FileSystemTest, AWrittenFileIsTheOwnersAlone) {
    testing_support::TempDirectory directory;
    const std::filesystem::path target = directory.path() / "playerSession.json";
    ASSERT_TRUE(FileSystem::WriteFileAtomically(target, "progress"));
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The mask drops the file type bits of st_mode; 0600 is read and write for the owner, nothing
    // for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(FileSystemTest, TemporaryFilesOfAKilledRunGoAtTheNextStartThoseOfALiveOneStay) {
    testing_support::TempDirectory directory;
    const std::filesystem::path cloud = directory.path() / "cloud" / "saves";
    std::filesystem::create_directories(cloud);
    const std::string dead = std::to_string(DeadPid());
    const std::string alive = std::to_string(::getpid());
    // A temporary name is the target's name, .tmp, the process id, a dash and a serial number. The
    // third lies two folders down, so the search has to descend.
    const std::filesystem::path left[] = {directory.path() / ("playerSession.json.tmp" + dead + "-0"),
                                          directory.path() / ("settings.json.tmp" + dead + "-11"),
                                          cloud / ("playerSession.json.data.3.tmp" + dead + "-2")};
    // Each misses a condition: the first belongs to this running process, the next is a real save,
    // and the others lack the id, the serial or a numeric serial.
    const std::filesystem::path kept[] = {directory.path() / ("settings.json.tmp" + alive + "-1"),
                                          directory.path() / "playerSession.json", directory.path() / "notes.tmp",
                                          directory.path() / ("a.tmp" + dead), directory.path() / ("b.tmp" + dead + "-x")};
    for (const auto& path : left) Write(path, "x");
    for (const auto& path : kept) Write(path, "x");
    EXPECT_EQ(FileSystem::RemoveLeftoverTemporaries(directory.path()), 3);
    for (const auto& path : left) EXPECT_FALSE(std::filesystem::exists(path)) << path;
    for (const auto& path : kept) EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

TEST(FileSystemTest, ALimitedReadTellsMissingFromUnreadableFromTooLarge) {
    testing_support::TempDirectory directory;
    Write(directory.path() / "small", "12345");
    Write(directory.path() / "large", std::string(100, 'x'));
    std::filesystem::create_directories(directory.path() / "folder");
    ::mkfifo((directory.path() / "pipe").c_str(), 0600);
    struct Case {
        const char* name;
        Status status;
    };
    // The limit is 10 bytes: 5 fit, 100 do not. A pipe without a writer would block a plain open
    // for reading, so it has to be refused without waiting.
    const Case cases[] = {{"small", Status::Read}, {"none", Status::Missing}, {"large", Status::TooLarge},
                          {"folder", Status::Unreadable}, {"pipe", Status::Unreadable}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = FileSystem::ReadFileLimited(directory.path() / c.name, 10);
        EXPECT_EQ(read.status, c.status);
        if (c.status == Status::Read) {
            EXPECT_EQ(read.bytes, "12345");
        } else if (c.status != Status::Missing) {
            EXPECT_NE(read.error.find(c.name), std::string::npos);
        }
    }
}

TEST(FileSystemTest, ASettingsFileLargerThanTheLimitIsMovedAsideNotReadOrLost) {
    testing_support::TempDirectory directory;
    const std::filesystem::path file = directory.path() / "settings.json";
    // The padding alone is as long as the limit, so the text around it goes over. It is valid
    // JSON, which leaves the size as the one reason not to read it.
    const std::string large = "{\"AdIndex\": 1, \"pad\": \"" + std::string(engine::SettingsStore::kMaxBytes, 'x') + "\"}";
    Write(file, large);
    {
        engine::SettingsStore store(file);
        EXPECT_EQ(store.GetInt("AdIndex", 0), 0) << "not read";
        store.SetInt("AdIndex", 2);
    }
    EXPECT_EQ(FileSystem::ReadFile(directory.path() / "settings.json.corrupt"), large);
    // A new store reads from disk, so the 2 was saved to a fresh settings.json after the large one
    // had moved.
    EXPECT_EQ(engine::SettingsStore(file).GetInt("AdIndex", 0), 2);
}

}  // namespace
