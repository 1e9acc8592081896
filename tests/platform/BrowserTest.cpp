#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TempDirectory.h"

#include "engine/core/Log.h"
#include "platform/DesktopBrowser.h"
#include "platform/RecordingBrowser.h"

namespace {

using namespace platform;

TEST(Browser, OnlyHttpAndHttpsAddressesWithAHostAreOpened) {
    struct Case {
        const char* address;
        bool opens;
    };
    const Case cases[] = {
        {"https://quaystack.example/privacy_policy.php", true},
        {"http://quaystack.example", true},
        {"HTTPS://quaystack.example/terms_and_conditions.php?x=1#top", true},
        {"ftp://quaystack.example", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://host/with space", false},
        {"https://host/\nnext", false},
        {"-https://host", false},
        {"quaystack.example", false},
        {"", false},
    };
    engine::Log::SetEcho(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        RecordingBrowser browser;
        engine::Log::Clear();
        EXPECT_EQ(browser.Open(c.address), c.opens);
        EXPECT_EQ(browser.opened().size(), c.opens ? 1u : 0u);
        EXPECT_EQ(engine::Log::Contains("Browser: refused"), !c.opens);
    }
    RecordingBrowser browser;
    EXPECT_FALSE(browser.Open(std::string("https://host/") + std::string(3000, 'a')));
    engine::Log::SetEcho(true);
}

TEST(Browser, TheRefusalLineDoesNotRepeatTheAddress) {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    RecordingBrowser browser;
    browser.Open("ftp://user:secret@host");
    EXPECT_FALSE(engine::Log::Contains("secret"));
    engine::Log::SetEcho(true);
}

TEST(Browser, AFileOfTheGameOpensAsAnEncodedFileAddressAndNothingElseDoes) {
    testing_support::TempDirectory folder;
    const std::filesystem::path page = folder.path() / "Legal pages" / "privacy policy;&$(x).html";
    std::filesystem::create_directories(page.parent_path());
    std::ofstream(page) << "<p>policy</p>";
    engine::Log::SetEcho(false);
    RecordingBrowser browser;
    EXPECT_TRUE(browser.OpenFile(page));
    ASSERT_EQ(browser.opened().size(), 1u);
    const std::string& address = browser.opened()[0];
    EXPECT_EQ(address.rfind("file:///", 0), 0u) << address;
    EXPECT_TRUE(address.ends_with("/Legal%20pages/privacy%20policy%3B%26%24%28x%29.html")) << address;
    EXPECT_FALSE(browser.OpenFile(folder.path() / "missing.html"));
    EXPECT_FALSE(browser.OpenFile(folder.path())) << "a folder is not a page";
    EXPECT_EQ(browser.opened().size(), 1u);
    engine::Log::SetEcho(true);
}

// A page that serves the resource folder beside itself opens a resource at its path there, and
// nothing outside the folder.
TEST(Browser, ARelativeAddressIsTheEncodedPathInsideTheFolderOnly) {
    const std::filesystem::path root = "/resources";
    const struct {
        std::filesystem::path file;
        std::optional<std::string> address;
    } cases[] = {
        {"/resources/Legal/privacy_policy.html", "Legal/privacy_policy.html"},
        {"/resources/./Legal/../Legal/terms and conditions.html", "Legal/terms%20and%20conditions.html"},
        {"/resources/index.html", "index.html"},
        {"/resources", std::nullopt},
        {"/resources/", std::nullopt},
        {"/resources/../data/playerSession.json", std::nullopt},
        {"/resources-old/Legal/privacy_policy.html", std::nullopt},
        {"/data/playerSession.json", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Browser::RelativeAddress(c.file, root), c.address) << c.file;
}

// A browser that finds no address for a file (the page's, for a file it does not serve) opens nothing.
TEST(Browser, AFileWithoutAnAddressIsNotOpened) {
    struct FolderOnlyBrowser : RecordingBrowser {
        std::filesystem::path folder;
        std::optional<std::string> AddressOfFile(const std::filesystem::path& file) const override {
            return RelativeAddress(file, folder);
        }
    };
    testing_support::TempDirectory folder;
    std::filesystem::create_directories(folder.path() / "Legal");
    std::ofstream(folder.path() / "Legal" / "terms.html") << "<p>terms</p>";
    std::ofstream(folder.path() / "outside.html") << "<p>outside</p>";
    engine::Log::SetEcho(false);
    FolderOnlyBrowser browser;
    browser.folder = folder.path() / "Legal";
    EXPECT_TRUE(browser.OpenFile(folder.path() / "Legal" / "terms.html"));
    EXPECT_FALSE(browser.OpenFile(folder.path() / "outside.html"));
    EXPECT_EQ(browser.opened(), std::vector<std::string>{"terms.html"});
    engine::Log::SetEcho(true);
}

TEST(DesktopBrowser, StartsTheOpenerWithoutAShellAndReportsAMissingOne) {
    engine::Log::SetEcho(false);
    // `true` ignores its argument; a shell would have run the command in it.
    DesktopBrowser browser("true");
    EXPECT_TRUE(browser.Open("https://host/;touch${IFS}/tmp/quaystack-browser-shell"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/quaystack-browser-shell"));
    DesktopBrowser missing("quaystack-no-such-opener");
    EXPECT_FALSE(missing.Open("https://host/"));
    engine::Log::SetEcho(true);
}

}  // namespace
