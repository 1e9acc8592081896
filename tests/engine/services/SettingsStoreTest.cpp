/*
 * Tests a small key-value store kept in one JSON file, and the static Settings functions that
 * forward to one open store. A change is written at once, so most tests make a change, open a
 * second store on the same file and read the value back. Damaged files and failing writes are
 * covered too: reading goes on with what is usable, a warning is logged, and no data is thrown
 * away silently. The log and the write fault are shared by the whole program, so the fixture
 * resets them around each test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>

#include "TempDirectory.h"
#include "engine/core/Log.h"
#include "engine/services/FileSystem.h"
#include "engine/services/Settings.h"
#include "engine/services/SettingsStore.h"

using namespace engine;

namespace {

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A missing file gives a marker text, so that comparing contents fails visibly instead of matching
// an empty file.
std::string ReadText(const std::filesystem::path& path) { return FileSystem::ReadFile(path).value_or("<missing>"); }

// Counts lines, not occurrences: a warning that names the fragment twice counts once. The fixture
// clears the log before each test, so older warnings are not included.
int WarningsMentioning(std::string_view fragment) {
    int count = 0;
    for (const Log::Line& line : Log::Recent())
        if (line.level == Log::Level::Warning && line.text.find(fragment) != std::string::npos) ++count;
    return count;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
    // A fault left in place would make the writes of later tests fail.
    void TearDown() override {
        FileSystem::SetWriteFault({});
        Log::SetEcho(true);
    }
    std::filesystem::path File() const { return directory.path() / "settings.json"; }

    testing_support::TempDirectory directory;
};

TEST_F(SettingsStoreTest, ValuesSurviveAReopenWithoutSave) {
    {
        // The inner block destroys the store before the file is opened again, so the values below
        // can only come from disk.
        SettingsStore store(File());
        store.SetInt("AdIndex", 3);
        store.SetInt("min", INT_MIN);
        store.SetInt("max", INT_MAX);
        store.SetString("Date7", "2026-12-23T10:00:00");
        // Quotes, a backslash, a line break and a non-ASCII letter all have to survive the JSON
        // escaping, in the key as well as in the value.
        store.SetString("quote \"and\" \\ slash", "caf\xc3\xa9\nline");
        store.SetString("", "empty key");
        // No Save: a phone may kill the app at any moment after a change.
    }
    SettingsStore reopened(File());
    EXPECT_EQ(reopened.GetInt("AdIndex", -1), 3);
    EXPECT_EQ(reopened.GetInt("min", 0), INT_MIN);
    EXPECT_EQ(reopened.GetInt("max", 0), INT_MAX);
    EXPECT_EQ(reopened.GetString("Date7"), "2026-12-23T10:00:00");
    EXPECT_EQ(reopened.GetString("quote \"and\" \\ slash"), "caf\xc3\xa9\nline");
    EXPECT_EQ(reopened.GetString(""), "empty key");
    EXPECT_EQ(reopened.size(), 6u);
}

TEST_F(SettingsStoreTest, FileIsOneObjectWithIntsAsNumbersAndStringsAsStrings) {
    SettingsStore store(File());
    store.SetInt("AdIndex", 2);
    store.SetString("Come back!", "1");
    // Parsed with the JSON library instead of the store, so this checks the file format itself and
    // not just that the store can read its own output.
    const nlohmann::json document = nlohmann::json::parse(ReadText(File()));
    ASSERT_TRUE(document.is_object());
    EXPECT_EQ(document.size(), 2u);
    EXPECT_TRUE(document["AdIndex"].is_number_integer());
    EXPECT_EQ(document["AdIndex"], 2);
    EXPECT_TRUE(document["Come back!"].is_string()) << "\"1\" stays a string";
}

TEST_F(SettingsStoreTest, AbsentKeyAndOtherTypeGiveTheFallback) {
    SettingsStore store(File());
    store.SetString("text", "x");
    store.SetInt("number", 5);
    EXPECT_EQ(store.GetInt("missing", 9), 9);
    // A stored value of the other type is treated like an absent one: the string "x" is not
    // converted and nothing is thrown.
    EXPECT_EQ(store.GetInt("text", 9), 9);
    EXPECT_EQ(store.GetString("number", "fallback"), "fallback");
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_TRUE(store.HasKey("text"));
    EXPECT_FALSE(store.HasKey("missing"));
    store.SetInt("text", 4);
    EXPECT_EQ(store.GetInt("text", 9), 4) << "a Set replaces the value and its type";
}

TEST_F(SettingsStoreTest, DeleteKeyAndDeleteAllArePersisted) {
    {
        SettingsStore store(File());
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.DeleteKey("a");
        // Deleting an absent key must do no harm to the entries that are left.
        store.DeleteKey("never there");
    }
    {
        SettingsStore store(File());
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
        store.DeleteAll();
    }
    // A new store reads the file again, so the deletion is shown to have reached the disk.
    EXPECT_EQ(SettingsStore(File()).size(), 0u);
}

TEST_F(SettingsStoreTest, MissingFileIsAnEmptyStoreWithoutNoiseOrWrites) {
    SettingsStore store(File());
    EXPECT_EQ(store.size(), 0u);
    // A first start has no file yet, which is a normal state and so gives no warning.
    EXPECT_TRUE(Log::Recent().empty());
    EXPECT_FALSE(std::filesystem::exists(File())) << "reading creates nothing";
}

TEST_F(SettingsStoreTest, CreatesTheDataDirectoryOnFirstChange) {
    const std::filesystem::path nested = directory.path() / "deep" / "er" / "settings.json";
    SettingsStore store(nested);
    store.SetInt("k", 1);
    EXPECT_EQ(SettingsStore(nested).GetInt("k"), 1);
}

TEST_F(SettingsStoreTest, AnUnchangedValueIsNotWrittenAgain) {
    int writes = 0;
    // The fault hook serves as a counter here: it runs for each write, and returning nullopt lets
    // the write go ahead.
    FileSystem::SetWriteFault([&](const std::filesystem::path&) -> std::optional<std::string> {
        ++writes;
        return std::nullopt;
    });
    SettingsStore store(File());
    store.SetInt("k", 1);
    store.SetInt("k", 1);
    store.SetString("s", "v");
    store.SetString("s", "v");
    store.DeleteKey("absent");
    // Five changes are asked for, but only the first SetInt and the first SetString alter
    // anything, so there are 2 writes.
    EXPECT_EQ(writes, 2);
}

struct UnreadableFile {
    const char* label;
    const char* bytes;
};

class SettingsUnreadableFileTest : public SettingsStoreTest, public ::testing::WithParamInterface<UnreadableFile> {};

TEST_P(SettingsUnreadableFileTest, IsReportedOnceReadAsEmptyAndLeftAlone) {
    WriteText(File(), GetParam().bytes);
    SettingsStore store(File());
    EXPECT_EQ(store.size(), 0u);
    // These reads come after the file was found unreadable. They must not load it again, or the
    // warning count below would rise above 1.
    store.GetInt("AdIndex", 0);
    store.HasKey("AdIndex");
    EXPECT_EQ(WarningsMentioning("Settings"), 1);
    EXPECT_EQ(ReadText(File()), GetParam().bytes) << "not overwritten until the next change";

    // The first change is what replaces the damaged file. Its old bytes move to a .corrupt copy,
    // so a user's data can still be recovered by hand.
    store.SetInt("AdIndex", 1);
    EXPECT_EQ(SettingsStore(File()).GetInt("AdIndex"), 1);
    EXPECT_EQ(ReadText(directory.path() / "settings.json.corrupt"), GetParam().bytes)
        << "the unreadable file is kept beside the new one";
}

// The first three are not JSON at all. The other four parse without error but are not an object,
// so a successful parse alone is not enough to accept a file.
INSTANTIATE_TEST_SUITE_P(Files, SettingsUnreadableFileTest,
                         ::testing::Values(UnreadableFile{"Truncated", "{\"AdIndex\": 3"},
                                           UnreadableFile{"Garbage", "\x01\x02garbage"},
                                           UnreadableFile{"Empty", ""},
                                           UnreadableFile{"Array", "[1, 2, 3]"},
                                           UnreadableFile{"Number", "42"},
                                           UnreadableFile{"String", "\"AdIndex\""},
                                           UnreadableFile{"Null", "null"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SettingsStoreTest, EntriesOfOtherTypesAreDroppedAndNamedOnce) {
    // Only a, d and h fit the two types the store knows. The value of e is whole but is 2 to the
    // power of 32, too large for a 32-bit int, and cutting it down would silently give 0.
    WriteText(File(), R"({"a": 1, "b": 1.5, "c": true, "d": "x", "e": 4294967296, "f": [1], "g": null, "h": -7})");
    SettingsStore store(File());
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(store.GetString("d"), "x");
    EXPECT_EQ(store.GetInt("h"), -7);
    for (const char* dropped : {"b", "c", "e", "f", "g"}) EXPECT_FALSE(store.HasKey(dropped)) << dropped;
    // Five entries are dropped but there is one warning for the lot, and the next check shows that
    // it lists all five names.
    EXPECT_EQ(WarningsMentioning("Settings"), 1);
    EXPECT_EQ(WarningsMentioning("'b', 'c', 'e', 'f', 'g'"), 1);
}

TEST_F(SettingsStoreTest, AFailedWriteLeavesTheOldFileAndIsRetried) {
    SettingsStore store(File());
    store.SetInt("AdIndex", 1);
    const std::string before = ReadText(File());

    // A fault that returns a text makes each write fail with that text as the reason.
    FileSystem::SetWriteFault([](const std::filesystem::path&) { return std::optional<std::string>("disk full"); });
    store.SetInt("AdIndex", 2);
    EXPECT_EQ(ReadText(File()), before);
    EXPECT_EQ(store.GetInt("AdIndex"), 2) << "the change is kept in memory";
    // Memory and file now differ: the store holds 2 and the file still holds 1. This flag is what
    // tells the caller that a later Save has work to do.
    EXPECT_TRUE(store.hasUnsavedChanges());
    EXPECT_FALSE(store.Save());
    // One warning comes from the SetInt that could not write and one from the failed Save.
    EXPECT_EQ(WarningsMentioning("disk full"), 2);

    FileSystem::SetWriteFault({});
    // No new change is needed, as Save writes what the earlier attempts could not.
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_EQ(SettingsStore(File()).GetInt("AdIndex"), 2);
}

TEST_F(SettingsStoreTest, AFailedWriteLeavesNoTemporaryFiles) {
    SettingsStore store(File());
    store.SetInt("k", 1);
    FileSystem::SetWriteFault([](const std::filesystem::path&) { return std::optional<std::string>("no"); });
    store.SetInt("k", 2);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory.path())) ++files;
    // The one file is settings.json from the first, successful write. A leftover from the failed
    // one would make it 2.
    EXPECT_EQ(files, 1);
}

class SettingsFacadeTest : public SettingsStoreTest {
protected:
    void TearDown() override {
        // Closes the store before the base class resets the hooks and before the temporary folder
        // is removed. Close is also reached when no store is open, so it has to accept that.
        Settings::Close();
        SettingsStoreTest::TearDown();
    }
};

TEST_F(SettingsFacadeTest, UsesTheStoreOpenedInTheDataDirectory) {
    Settings::Open(directory.path());
    EXPECT_TRUE(Settings::IsOpen());
    Settings::SetInt("AdIndex", 4);
    Settings::SetString("Date1", "then");
    EXPECT_EQ(Settings::GetInt("AdIndex"), 4);
    EXPECT_TRUE(Settings::HasKey("Date1"));
    Settings::DeleteKey("Date1");
    EXPECT_FALSE(Settings::HasKey("Date1"));
    EXPECT_TRUE(Settings::Save());
    // Closing and opening again forces the value to be read from the file, not from the store that
    // was just used.
    Settings::Close();
    EXPECT_FALSE(Settings::IsOpen());

    Settings::Open(directory.path());
    EXPECT_EQ(Settings::GetInt("AdIndex"), 4);
    // Open is given a folder, and the store picks the file name settings.json inside it.
    EXPECT_EQ(Settings::Store().file(), File());
}

TEST_F(SettingsFacadeTest, ThrowsWhileNoStoreIsOpen) {
    // Makes the starting point certain, even if an earlier test left a store open.
    Settings::Close();
    EXPECT_THROW(Settings::GetInt("AdIndex"), std::logic_error);
    EXPECT_THROW(Settings::SetInt("AdIndex", 1), std::logic_error);
}

TEST_F(SettingsFacadeTest, ReopeningElsewhereSwitchesStores) {
    testing_support::TempDirectory other;
    Settings::Open(directory.path());
    Settings::SetInt("k", 1);
    // Opened without a Close in between: the second Open replaces the first store, so k, which was
    // written to the first folder, is not visible here.
    Settings::Open(other.path());
    EXPECT_FALSE(Settings::HasKey("k"));
}

}  // namespace
