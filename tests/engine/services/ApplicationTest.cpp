/*
 * Checks the process-wide settings of Application: where save data goes by default, the data
 * directory and version a program sets, and the request to quit. The default is worked out from
 * values passed in, so the table can try environments without touching the real one. Quit reaches
 * the engine the fixture runs, and without one it must do nothing.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/services/Application.h"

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
        EXPECT_THROW(Application::DefaultDataDirectory("SomeGame", c.xdgDataHome, c.home), std::runtime_error);
        return;
    }
    EXPECT_EQ(Application::DefaultDataDirectory("SomeGame", c.xdgDataHome, c.home), std::filesystem::path(c.expected));
}

// An absolute XDG path wins. Unset, empty or relative, it gives way to .local/share under home; a
// home that is missing or relative is no help either, so the last two rows expect a throw.
INSTANTIATE_TEST_SUITE_P(Environments, DefaultDataDirectoryTest,
                         ::testing::Values(DataDirectoryCase{"/data", "/home/ann", "/data/SomeGame"},
                                           DataDirectoryCase{nullptr, "/home/ann", "/home/ann/.local/share/SomeGame"},
                                           DataDirectoryCase{"", "/home/ann", "/home/ann/.local/share/SomeGame"},
                                           DataDirectoryCase{"relative", "/home/ann", "/home/ann/.local/share/SomeGame"},
                                           DataDirectoryCase{"/data", nullptr, "/data/SomeGame"},
                                           DataDirectoryCase{nullptr, nullptr, nullptr},
                                           DataDirectoryCase{nullptr, "home", nullptr}));

TEST(ApplicationTest, DataDirectoryAndVersionAreSettable) {
    Application::SetDataDirectory("/tmp/somewhere");
    EXPECT_EQ(Application::dataDirectory(), std::filesystem::path("/tmp/somewhere"));
    // The version outlives the test, so the old one is copied and put back.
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

}  // namespace
