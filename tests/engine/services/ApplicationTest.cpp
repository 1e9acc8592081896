#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/services/Application.h"
#include "engine/services/UrlOpener.h"

using namespace engine;

namespace {

struct DataDirectoryCase {
    const char* xdgDataHome;
    const char* home;
    const char* expected;  // null: no usable directory
};

class DefaultDataDirectoryTest : public ::testing::TestWithParam<DataDirectoryCase> {};

TEST_P(DefaultDataDirectoryTest, FollowsTheXdgRule) {
    const DataDirectoryCase& c = GetParam();
    if (!c.expected) {
        EXPECT_THROW(Application::DefaultDataDirectory(c.xdgDataHome, c.home), std::runtime_error);
        return;
    }
    EXPECT_EQ(Application::DefaultDataDirectory(c.xdgDataHome, c.home), std::filesystem::path(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Environments, DefaultDataDirectoryTest,
                         ::testing::Values(DataDirectoryCase{"/data", "/home/ann", "/data/QuayStack"},
                                           DataDirectoryCase{nullptr, "/home/ann", "/home/ann/.local/share/QuayStack"},
                                           DataDirectoryCase{"", "/home/ann", "/home/ann/.local/share/QuayStack"},
                                           DataDirectoryCase{"relative", "/home/ann", "/home/ann/.local/share/QuayStack"},
                                           DataDirectoryCase{"/data", nullptr, "/data/QuayStack"},
                                           DataDirectoryCase{nullptr, nullptr, nullptr},
                                           DataDirectoryCase{nullptr, "home", nullptr}));

TEST(ApplicationTest, DataDirectoryAndVersionAreSettable) {
    Application::SetDataDirectory("/tmp/somewhere");
    EXPECT_EQ(Application::dataDirectory(), std::filesystem::path("/tmp/somewhere"));
    const std::string before = Application::version();
    Application::SetVersion("1.2.3");
    EXPECT_EQ(Application::version(), "1.2.3");
    Application::SetVersion(before);
}

TEST(ApplicationTest, QuitWithoutAnEngineDoesNothing) { EXPECT_NO_THROW(Application::Quit()); }

class ApplicationQuitTest : public testing_support::EngineFixture {};

TEST_F(ApplicationQuitTest, QuitAsksTheRunningEngineToStopAfterTheFrame) {
    EXPECT_FALSE(engine->quitRequested());
    Application::Quit();
    EXPECT_TRUE(engine->quitRequested());
}

class OpenUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        UrlOpener::SetLauncher([this](const std::vector<std::string>& argv) {
            launches.push_back(argv);
            return true;
        });
    }
    void TearDown() override {
        UrlOpener::SetLauncher({});
        Log::SetEcho(true);
    }
    std::vector<std::vector<std::string>> launches;
};

class OpenAllowedUrlTest : public OpenUrlTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(OpenAllowedUrlTest, PassesTheAddressAsOneArgumentToXdgOpen) {
    EXPECT_TRUE(Application::OpenURL(GetParam()));
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0], (std::vector<std::string>{"xdg-open", GetParam()}));
}

INSTANTIATE_TEST_SUITE_P(Addresses, OpenAllowedUrlTest,
                         ::testing::Values("https://example.com", "http://example.com/privacy_policy.php",
                                           "https://example.com/terms_and_conditions.php",
                                           "HTTPS://Example.com/a?b=c&d=e#top", "https://example.com/a;b&c(1)*!",
                                           "https://user@example.com:8080/p%20q?x=[1]",
                                           "https://play.google.com/store/apps/details?id=com.maker.quaystack"));

class OpenRefusedUrlTest : public OpenUrlTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(OpenRefusedUrlTest, LaunchesNothingAndWarns) {
    EXPECT_FALSE(Application::OpenURL(GetParam()));
    EXPECT_TRUE(launches.empty());
    EXPECT_TRUE(Log::Contains("OpenURL: refused"));
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenRefusedUrlTest,
    ::testing::Values("file:///etc/passwd", "javascript:alert(1)", "JavaScript://example.com/%0aalert(1)",
                      "ftp://example.com", "mailto:someone@example.com", "data:text/html,hi", "", "https://",
                      "http:///path", "https:example.com", "http//example.com", " https://example.com",
                      "-https://example.com", "https://exa mple.com", "https://example.com/ && rm -rf ~",
                      "https://example.com/`id`", "https://example.com/$(id)", "https://example.com/a'b",
                      "https://example.com/a\"b", "https://example.com/a|b", "https://example.com/a>b",
                      "https://example.com/a\\b", "https://example.com/\n", "https://example.com/\t",
                      std::string("https://example.com/\0x", 21), "https://example.com/caf\xc3\xa9",
                      "https://example.com/" + std::string(UrlOpener::kMaxLength, 'a')));

TEST(UrlOpenerTest, ProblemSaysWhy) {
    EXPECT_NE(UrlOpener::Problem("file:///x").find("http"), std::string::npos);
    EXPECT_NE(UrlOpener::Problem("https://").find("host"), std::string::npos);
    EXPECT_TRUE(UrlOpener::IsAllowed("https://example.com"));
}

TEST_F(OpenUrlTest, AFailedLaunchIsReported) {
    UrlOpener::SetLauncher([](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    EXPECT_TRUE(Log::Contains("could not start xdg-open"));
}

}  // namespace
