/*
 * Checks how resource names turn into files below a root folder: text lookup, path lookup with an
 * extension, existence, and the choice of the default root. Most tests share a fixture that points
 * the root at a temporary folder and restores the default afterwards, so they write files and then
 * ask for them by name. The root tests at the end use no fixture, as they examine the folder of
 * the running binary itself.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "TempDirectory.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

/// The message of the ResourceError that `load` throws, or a failure.
template <class Load>
std::string ErrorOf(Load load) {
    // Other exception types are not caught and fail the test, so a missing or badly named resource
    // must surface as ResourceError.
    try {
        load();
    } catch (const ResourceError& error) {
        return error.what();
    }
    ADD_FAILURE() << "no ResourceError";
    return {};
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A subfolder is used so that a file can be placed beside the root, out of reach of a
        // valid name.
        root = directory.path() / "resources";
        std::filesystem::create_directories(root);
        Resources::SetRoot(root);
    }
    void TearDown() override { Resources::SetRoot(Resources::DefaultRoot()); }

    testing_support::TempDirectory directory;
    std::filesystem::path root;
};

// Each name has one candidate fewer than the one before: levels has all three files, ships lacks
// the .json and cargos has only the exact name. Every step of the search order is therefore the
// winner once.
TEST_F(ResourcesTest, LoadTextTriesJsonThenTxtThenTheExactName) {
    WriteText(root / "Definitions/levels.json", "json");
    WriteText(root / "Definitions/levels.txt", "txt");
    WriteText(root / "Definitions/levels", "exact");
    WriteText(root / "Definitions/ships.txt", "ships txt");
    WriteText(root / "Definitions/ships", "ships exact");
    WriteText(root / "Definitions/cargos", "cargos exact");
    EXPECT_EQ(Resources::LoadText("Definitions/levels"), "json");
    EXPECT_EQ(Resources::LoadText("Definitions/ships"), "ships txt");
    EXPECT_EQ(Resources::LoadText("Definitions/cargos"), "cargos exact");
}

TEST_F(ResourcesTest, LoadTextKeepsTheBytes) {
    static const char raw[] = "[\n  {\"a\": \"caf\xc3\xa9\"}\r\n]\0tail";
    // The size is given because the data has a zero byte before "tail". The minus one drops only
    // the terminator that the compiler adds.
    const std::string bytes(raw, sizeof(raw) - 1);
    WriteText(root / "Definitions/raw.json", bytes);
    EXPECT_EQ(Resources::LoadText("Definitions/raw"), bytes);
}

TEST_F(ResourcesTest, AMissingTextNamesTheResourceAndWhereItLooked) {
    const std::string message = ErrorOf([] { Resources::LoadText("Definitions/levels_hearts"); });
    EXPECT_NE(message.find("'Definitions/levels_hearts'"), std::string::npos) << message;
    EXPECT_NE(message.find("not found"), std::string::npos) << message;
    EXPECT_NE(message.find("levels_hearts.json"), std::string::npos) << message;
}

TEST_F(ResourcesTest, ADirectoryIsNotAText) {
    // The folder has exactly the name asked for, so the last step of the lookup meets it and must
    // pass it over, as only files count.
    std::filesystem::create_directories(root / "Definitions/levels");
    EXPECT_THROW(Resources::LoadText("Definitions/levels"), ResourceError);
    EXPECT_FALSE(Resources::Exists("Definitions/levels"));
}

TEST_F(ResourcesTest, BadNamesAreErrorsEvenWhenTheFileExists) {
    // Both files exist, so a lookup without a name check could succeed for "../secret" and
    // "Sounds/uiClick.wav".
    WriteText(directory.path() / "secret.json", "outside the root");
    WriteText(root / "Sounds/uiClick.wav", "RIFF");
    for (const char* name : {"../secret", "/etc/passwd", "Sounds//uiClick", "Sounds/uiClick.wav", "Sounds\\uiClick", ""}) {
        EXPECT_THROW(Resources::LoadText(name), ResourceError) << name;
        // Exists throws for a bad name instead of returning false, so a misspelled name is not
        // mistaken for a resource that is merely absent.
        EXPECT_THROW(Resources::Exists(name), ResourceError) << name;
        EXPECT_THROW(Resources::ResolvePath(name, ".wav"), ResourceError) << name;
    }
    EXPECT_NE(ErrorOf([] { Resources::LoadText("../secret"); }).find(".."), std::string::npos);
}

TEST_F(ResourcesTest, ResolvePathAddsTheExtensionAndRequiresTheFile) {
    WriteText(root / "Sounds/uiClick.wav", "RIFF");
    WriteText(root / "UI/MiniWorlds/IcyBay.png", "PNG");
    EXPECT_EQ(Resources::ResolvePath("Sounds/uiClick", ".wav"), root / "Sounds/uiClick.wav");
    EXPECT_EQ(Resources::ResolvePath("UI/MiniWorlds/IcyBay", ".png"), root / "UI/MiniWorlds/IcyBay.png");
    // The file exists as .wav only. The extension asked for is the only one tried, and the message
    // shows it.
    const std::string message = ErrorOf([] { Resources::ResolvePath("Sounds/uiClick", ".ogg"); });
    EXPECT_NE(message.find("'Sounds/uiClick'"), std::string::npos) << message;
    EXPECT_NE(message.find("uiClick.ogg"), std::string::npos) << message;
}

TEST_F(ResourcesTest, ExtensionsAreChecked) {
    WriteText(root / "a.b", "x");
    // An extension needs a leading dot and may not bring in a slash, a space or a further dot.
    // Without this check "./../x" could lead out of the folder even though the name "a" is valid.
    for (const char* extension : {"png", "./png", "..", ".", ".png/", "./../x", ".p ng", ".png."})
        EXPECT_THROW(Resources::ResolvePath("a", extension), ResourceError) << extension;
    EXPECT_EQ(Resources::ResolvePath("a", ".b"), root / "a.b");
}

TEST_F(ResourcesTest, ExistsWithAndWithoutExtension) {
    WriteText(root / "Definitions/ships.txt", "[]");
    WriteText(root / "Sounds/wind.wav", "RIFF");
    EXPECT_TRUE(Resources::Exists("Definitions/ships"));
    EXPECT_FALSE(Resources::Exists("Definitions/cargos"));
    EXPECT_TRUE(Resources::Exists("Sounds/wind", ".wav"));
    EXPECT_FALSE(Resources::Exists("Sounds/wind", ".png"));
    // The file is there as wind.wav, but without an extension only .json, .txt and the exact name
    // are tried.
    EXPECT_FALSE(Resources::Exists("Sounds/wind")) << "text lookup does not match other extensions";
}

TEST(ResourcesRootTest, DefaultRootIsBesideTheRunningBinary) {
    const std::filesystem::path folder = Resources::ExecutableDirectory();
    // Depends on the name of the test program: the check holds only while the binary is called
    // test_services.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "test_services")) << folder;
    EXPECT_EQ(Resources::DefaultRoot(), folder / "resources");
}

TEST(ResourcesRootTest, AnInstalledApplicationFindsItsResourcesUnderItsShareFolder) {
    const std::filesystem::path folder = Resources::ExecutableDirectory();
    // A resources folder beside the binary would blur which of the two places was chosen. The
    // check comes before anything is created, so stopping here leaves nothing behind.
    ASSERT_FALSE(std::filesystem::exists(folder / "resources")) << "the test binaries have no resources beside them";
    // The process id keeps two runs at the same time from sharing, or deleting, each other's
    // folder.
    const std::string name = "resources-test-" + std::to_string(::getpid());
    // The layout is a share folder next to the binary's own folder: for a binary in prefix/bin,
    // the resources are in prefix/share/name/resources.
    const std::filesystem::path share = folder.parent_path() / "share";
    const std::filesystem::path installed = share / name / "resources";
    std::filesystem::create_directories(installed);
    EXPECT_EQ(Resources::DefaultRoot(name), installed);
    EXPECT_EQ(Resources::DefaultRoot("other-" + name), folder / "resources") << "another application's folder is not taken";
    EXPECT_EQ(Resources::DefaultRoot(), folder / "resources") << "without a name, beside the binary only";
    // The checks above are EXPECTs, so this clean-up is reached even when one fails. The error
    // code version of remove does not throw when the folder still holds something.
    std::error_code ignored;
    std::filesystem::remove_all(share / name, ignored);
    std::filesystem::remove(share, ignored);  // only when it is empty
}

}  // namespace
