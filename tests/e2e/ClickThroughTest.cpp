// The game binary in a real window, driven as a player drives it: X11 clicks and keys from xdotool,
// and the window's picture read back with ImageMagick's `import`. Every wait is for a condition
// (a file's content, a colour on screen, the process's end), bounded by a generous timeout.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TempDirectory.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/LevelButton.h"
#include "tests/e2e/PictureCheck.h"
#include "tests/harness/GameHarness.h"

using namespace std::chrono_literals;
using testing_support::PictureCheck;

namespace {

// Sanitized builds beside the other tests of a parallel run boot slowly: each wait is long (a run
// that passes takes seconds), the polls short.
constexpr auto kWindowTimeout = 120s;
constexpr auto kStepTimeout = 120s;
constexpr auto kPoll = 150ms;
/// Seconds a click on the play area has to hide the hint before it is clicked again (the first
/// piece may not hang yet when the level appears).
constexpr auto kDropRetry = 3s;

constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;

bool HasDisplay() { return std::getenv("DISPLAY") && *std::getenv("DISPLAY"); }

bool HasCommand(const std::string& name) { return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0; }

std::string Output(const std::string& command) {
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
        ::pclose(pipe);
    }
    return text;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The end of a log, for a failure message.
std::string Tail(const std::string& text, size_t length = 3000) {
    return "\n--- game log (end) ---\n" + (text.size() > length ? text.substr(text.size() - length) : text);
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::steady_clock::duration timeout) {
    return testing_support::WaitUntil(condition, timeout, kPoll);
}

/// A window pixel, from the top-left.
struct WindowPoint {
    int x, y;
};

/// A control's rectangle in window pixels, y from the top.
struct WindowRect {
    float left = 0, top = 0, width = 0, height = 0;

    /// The point at fractions of the width and height from the top-left corner.
    WindowPoint At(float across, float down) const {
        return {static_cast<int>(left + across * width), static_cast<int>(top + down * height)};
    }
    WindowPoint Centre() const { return At(0.5f, 0.5f); }
    bool empty() const { return width <= 0 || height <= 0; }
};

/// Where the game's interface puts the controls the test clicks, asked of the interface itself:
/// the same game booted in-process, headless, at the window's size, and walked through the same
/// screens by presses on those controls.
struct ControlPlaces {
    WindowRect agree, firstLevel, settings, hint, resume, home;
    /// Why a control was not found; empty when every place is known.
    std::string missing;

    static ControlPlaces Ask() {
        ControlPlaces places;
        testing_support::GameHarness game;
        auto shown = [](const char* name) {
            engine::GameObject* object = engine::GameObject::Find(name);
            return object && object->activeInHierarchy();
        };
        auto place = [&](const char* name, WindowRect& rect) {
            engine::GameObject* object = engine::GameObject::Find(name);
            if (!object || !object->activeInHierarchy()) {
                places.missing += std::string(" ") + name;
                return;
            }
            const engine::Rect bounds = object->GetComponent<engine::RectTransform>()->WorldBounds();
            // Screen canvases are in window pixels from the bottom-left.
            rect = {bounds.min.x, kWindowHeight - bounds.max().y, bounds.width(), bounds.height()};
        };
        auto press = [&](const WindowRect& rect) {
            const WindowPoint at = rect.Centre();
            game.Press({static_cast<float>(at.x), static_cast<float>(kWindowHeight - at.y)});
        };
        game.Until([&] { return shown("AgreeButton"); }, 10.0);
        game.Seconds(1.0);  // the window grows in
        place("AgreeButton", places.agree);
        press(places.agree);
        game.Until([] { return FirstLevelButton() != nullptr; }, 10.0);
        game.Seconds(2.0);  // the grid's buttons bounce in
        if (engine::GameObject* first = FirstLevelButton()) {
            const engine::Rect bounds = first->GetComponent<engine::RectTransform>()->WorldBounds();
            places.firstLevel = {bounds.min.x, kWindowHeight - bounds.max().y, bounds.width(), bounds.height()};
        } else {
            places.missing += " the first level button";
        }
        place("SettingsButton", places.settings);
        press(places.firstLevel);
        game.Until([&] { return shown("TapToDropText"); }, 10.0);
        place("TapToDropText", places.hint);
        game.Back();
        game.Until([&] { return shown("ResumeButton"); }, 10.0);
        game.Seconds(1.0);  // the window grows in
        place("ResumeButton", places.resume);
        place("HomeButton", places.home);
        return places;
    }

private:
    static engine::GameObject* FirstLevelButton() {
        for (engine::GameObject* object : engine::GameObject::FindGameObjectsWithTag("LevelButton"))
            if (auto* button = object->GetComponent<game::LevelButton>(); button && button->levelId == 0 && object->activeInHierarchy())
                return object;
        return nullptr;
    }
};

bool IsGreen(const uint8_t* p) { return p[1] > p[0] + 60 && p[1] > p[2] + 60; }
bool IsOrange(const uint8_t* p) { return p[0] > 200 && p[1] > 90 && p[1] < 210 && p[2] < 120; }
bool IsWhite(const uint8_t* p) { return p[0] > 245 && p[1] > 245 && p[2] > 245; }

/// Share (0 to 1) of the pixels in the square of `radius` around `at` that `matches`.
float Share(const engine::Picture& picture, WindowPoint at, int radius, bool (*matches)(const uint8_t*)) {
    int hits = 0, total = 0;
    for (int y = at.y - radius; y <= at.y + radius; ++y)
        for (int x = at.x - radius; x <= at.x + radius; ++x) {
            if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) continue;
            ++total;
            hits += matches(picture.At(x, y)) ? 1 : 0;
        }
    return total ? static_cast<float>(hits) / total : 0.0f;
}

int CountInBox(const engine::Picture& picture, WindowPoint topLeft, WindowPoint bottomRight, bool (*matches)(const uint8_t*)) {
    int hits = 0;
    for (int y = std::max(0, topLeft.y); y < std::min(picture.height, bottomRight.y); ++y)
        for (int x = std::max(0, topLeft.x); x < std::min(picture.width, bottomRight.x); ++x) hits += matches(picture.At(x, y)) ? 1 : 0;
    return hits;
}

/// The game's window on the display, as xdotool and import reach it.
class GameWindow {
public:
    GameWindow(std::string id, std::filesystem::path pictureFile) : _id(std::move(id)), _pictureFile(std::move(pictureFile)) {}

    /// The first window of `pid` named "Quay Stack", waited for up to `timeout`; empty if none.
    /// `--all`: both conditions (xdotool matches any one by default, and other tests run the game too).
    static std::string Find(pid_t pid, std::chrono::seconds timeout) {
        const std::string command = "timeout " + std::to_string(timeout.count()) + " xdotool search --sync --all --onlyvisible --pid " +
                                    std::to_string(pid) + " --name '^Quay Stack$' 2>/dev/null | head -n 1";
        std::string id = Output(command);
        while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
        return id;
    }

    // Each action raises the window first: other tests' windows on the same display may lie over
    // it, and a click or a grab reaches whatever is on top.
    void Click(WindowPoint at) const {
        std::system(("xdotool windowraise " + _id + " mousemove --window " + _id + " " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1").c_str());
    }
    /// A key as the keyboard sends it: to the focused window, which the game's then is.
    void Key(const std::string& name) const {
        std::system(("xdotool windowraise " + _id + " windowfocus " + _id + " key " + name).c_str());
    }

    /// The window's current picture (empty when it cannot be grabbed). Bounded: import holds the
    /// display while it reads, and hangs when the window goes meanwhile.
    engine::Picture Grab() const {
        std::error_code ignored;
        std::filesystem::remove(_pictureFile, ignored);
        std::system(("xdotool windowraise " + _id + "; timeout 20 import -silent -window " + _id + " png:'" + _pictureFile.string() + "' 2>/dev/null").c_str());
        return PictureCheck::Load(_pictureFile);
    }
    /// Waits until the window's picture satisfies `shows`; true when it did within `timeout`. The
    /// last picture of a wait in vain is kept as `unmet` for a person to look at.
    bool WaitForPicture(const std::function<bool(const engine::Picture&)>& shows, std::chrono::steady_clock::duration timeout,
                        const std::filesystem::path& unmet) const {
        const bool met = WaitUntil(
            [&] {
                const engine::Picture picture = Grab();
                return picture.width == kWindowWidth && shows(picture);
            },
            timeout);
        if (!met) CopyPicture(unmet);
        return met;
    }
    /// Keeps the current picture as `file` for a person to look at.
    void Keep(const std::filesystem::path& file) const {
        Grab();
        CopyPicture(file);
    }

private:
    void CopyPicture(const std::filesystem::path& file) const {
        std::error_code ignored;
        std::filesystem::copy_file(_pictureFile, file, std::filesystem::copy_options::overwrite_existing, ignored);
    }

    std::string _id;
    std::filesystem::path _pictureFile;
};

std::filesystem::path KeptPictures() {
    const char* root = std::getenv("QS_TEST_TMP");
    const std::filesystem::path kept = std::filesystem::path(root ? root : "/tmp") / "e2e";
    std::filesystem::create_directories(kept);
    return kept;
}

int WhiteInHint(const engine::Picture& picture, const WindowRect& hint) {
    return CountInBox(picture, hint.At(0.0f, 0.0f), hint.At(1.0f, 1.0f), IsWhite);
}

}  // namespace

TEST(ClickThrough, ConsentLevelAndDropByRealClicksThenTheBackKeyQuitsCleanly) {
    if (!HasDisplay()) GTEST_SKIP() << "no display";
    if (!HasCommand("xdotool")) GTEST_SKIP() << "no xdotool";
    if (!HasCommand("import")) GTEST_SKIP() << "no import (ImageMagick)";
    const ControlPlaces places = ControlPlaces::Ask();
    ASSERT_TRUE(places.missing.empty()) << "the interface has no" << places.missing;
    // Face points: the green of AGREE and RESUME left of their captions, the orange of the first
    // level's button (covered from its first, small bounce on) and the settings button's rim up and
    // left of its gear. The play area: the middle of the window, open sky above the quay.
    const WindowPoint agreeFace = places.agree.At(0.1f, 0.5f);
    const WindowPoint firstLevelFace = places.firstLevel.At(0.38f, 0.6f);
    const WindowPoint settingsRim = places.settings.At(0.29f, 0.21f);
    const WindowPoint resumeFace = places.resume.At(0.1f, 0.5f);
    const WindowPoint playArea{kWindowWidth / 2, kWindowHeight * 15 / 32};
    testing_support::TempDirectory temp;
    const std::filesystem::path data = temp.path() / "data";
    const std::filesystem::path log = temp.path() / "game.log";
    // The run's trace says when a click released a piece: the picture cannot, as floating labels and
    // the foam pass under the hint's box.
    const std::filesystem::path trace = temp.path() / "trace.jsonl";
    testing_support::ChildProcess game({QS_BINARY, "--data-dir", data.string(), "--resources", QS_RESOURCE_DIR, "--window",
                      std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight), "--trace", trace.string()},
                     log);
    ASSERT_GT(game.pid(), 0);
    const std::string id = GameWindow::Find(game.pid(), std::chrono::duration_cast<std::chrono::seconds>(kWindowTimeout));
    if (id.empty() && game.Ended()) GTEST_SKIP() << "the game could not open a window:\n" << ReadFile(log);
    ASSERT_FALSE(id.empty()) << "no window named Quay Stack\n" << ReadFile(log);
    const GameWindow window(id, temp.path() / "window.png");
    const std::filesystem::path kept = KeptPictures();
    const auto gameLog = [&] { return Tail(ReadFile(log)); };

    // First start: the consent popup; AGREE stores the consent.
    ASSERT_TRUE(window.WaitForPicture([&](const engine::Picture& p) { return Share(p, agreeFace, 6, IsGreen) > 0.6f; }, kStepTimeout,
                                      kept / "click-unmet-consent.png"))
        << "the consent popup's green AGREE button at " << agreeFace.x << "," << agreeFace.y << gameLog();
    window.Keep(kept / "click-consent.png");
    window.Click(places.agree.Centre());
    const std::filesystem::path session = data / "playerSession.json";
    EXPECT_TRUE(WaitUntil([&] { return ReadFile(session).find("\"privacyPolicyAgreed\":true") != std::string::npos; }, kStepTimeout))
        << ReadFile(session) << gameLog();

    // The start screen: the first level's orange button starts the level.
    ASSERT_TRUE(window.WaitForPicture([&](const engine::Picture& p) { return Share(p, firstLevelFace, 3, IsOrange) > 0.6f; }, kStepTimeout,
                                      kept / "click-unmet-start.png"))
        << "the first level's open (orange) button at " << firstLevelFace.x << "," << firstLevelFace.y << gameLog();
    window.Keep(kept / "click-start.png");
    window.Click(places.firstLevel.Centre());
    const std::filesystem::path analytics = data / "analytics.jsonl";
    EXPECT_TRUE(WaitUntil([&] { return ReadFile(analytics).find("\"event\":\"level_start\"") != std::string::npos; }, kStepTimeout))
        << ReadFile(analytics) << gameLog();
    // The hint's white letters are most of the white in its box (about 2,000 pixels at this size);
    // the rest is the hull's stripe and its foam when the camera has the ship under the box (a few
    // hundred). The hint has gone once at least half the white it showed with has.
    int whiteWithHint = 0;
    const auto hintShown = [&](const engine::Picture& p) {
        whiteWithHint = WhiteInHint(p, places.hint);
        return whiteWithHint > 400;
    };
    const auto hintHidden = [&](const engine::Picture& p) { return WhiteInHint(p, places.hint) * 2 <= whiteWithHint; };
    ASSERT_TRUE(window.WaitForPicture(hintShown, kStepTimeout, kept / "click-unmet-hint.png")) << "TAP TO DROP under the play area" << gameLog();

    // A click on the play area drops the hanging piece, and the hint goes with the first drop.
    const bool dropped = WaitUntil(
        [&] {
            window.Click(playArea);
            return WaitUntil([&] { return ReadFile(trace).find("\"event\":\"release\"") != std::string::npos; }, kDropRetry);
        },
        kStepTimeout);
    ASSERT_TRUE(dropped) << "no piece was released by clicks on the play area" << gameLog();
    EXPECT_TRUE(window.WaitForPicture(hintHidden, kStepTimeout, kept / "click-unmet-drop.png"))
        << "TAP TO DROP stayed after the drop: white pixels in the hint's box " << places.hint.left << "," << places.hint.top
        << " " << places.hint.width << "x" << places.hint.height << ": "
        << WhiteInHint(PictureCheck::Load(kept / "click-unmet-drop.png"), places.hint) << " of " << whiteWithHint
        << " with the hint" << gameLog();
    window.Keep(kept / "click-level.png");

    // Back key: the pause popup; HOME: the start screen; back key there: the game quits.
    window.Key("Escape");
    ASSERT_TRUE(window.WaitForPicture([&](const engine::Picture& p) { return Share(p, resumeFace, 6, IsGreen) > 0.6f; }, kStepTimeout,
                                      kept / "click-unmet-pause.png"))
        << "the pause popup's green RESUME" << gameLog();
    window.Click(places.home.Centre());
    ASSERT_TRUE(window.WaitForPicture([&](const engine::Picture& p) { return Share(p, settingsRim, 3, IsOrange) > 0.6f; }, kStepTimeout,
                                      kept / "click-unmet-home.png"))
        << "the start screen's orange settings button" << gameLog();
    window.Key("Escape");
    const std::optional<int> status = game.WaitForExit(kStepTimeout);
    ASSERT_TRUE(status.has_value()) << "the game still runs after the back key on the start screen" << gameLog();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status << "\n" << ReadFile(log);
    EXPECT_NE(ReadFile(session).find("\"privacyPolicyAgreed\":true"), std::string::npos) << "the consent survives the quit";
}
