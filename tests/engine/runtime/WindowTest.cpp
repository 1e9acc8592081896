/*
 * Runs the engine in a real window and checks both ends of it: SDL events pushed into the queue
 * have to arrive as input, a resize or a quit request, and rendered frames are judged by their
 * pixels or by the renderer's counters. The tests advance the runner by hand with fixed frame
 * lengths, except where Run, Tick and TickCallback are themselves under test. A test that needs
 * other options drops the fixture's runner and builds its own on the same engine.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/ShownSoon.h"
#include "engine/ui/UiAssets.h"
#include "engine/window/WindowedRunner.h"
#include "tests/engine/runtime/DemoHarbour.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Falls back to the system's temporary directory when QS_TEST_TMP is unset. The directory is
// created here, the file is not, so one from an earlier run may still be there.
std::filesystem::path TestOutput(const std::string& name) {
    const char* tmp = std::getenv("QS_TEST_TMP");
    std::filesystem::path dir = tmp ? tmp : std::filesystem::temp_directory_path();
    dir /= "runtime";
    std::filesystem::create_directories(dir);
    return dir / name;
}

class WindowFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RunnerOptions options;
        options.audio = false;
        options.worldFont = std::filesystem::path(QS_RESOURCE_DIR) / "Fonts" / "Comfortaa-Bold.ttf";
        runner = std::make_unique<WindowedRunner>(*engine, options);
        std::string error;
        if (!runner->Open(&error)) GTEST_SKIP() << "no window: " << error;
    }
    void TearDown() override {
        // Released ahead of the base teardown because it works on *engine. This also runs after a
        // skip in SetUp.
        runner.reset();
        EngineFixture::TearDown();
    }
    /// Fixed steps of 1/30 s, so the picture does not depend on the machine's speed.
    void RunSeconds(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses
        // none: 2.1 s gives 63 frames.
        for (int i = 0; i < static_cast<int>(seconds * 30.0 + 0.5); ++i) runner->Frame(1.0f / 30.0f);
    }
    std::unique_ptr<WindowedRunner> runner;
};

/// The mean colour of a small square around (x, y) of the picture, y counted from the top.
Color MeanAround(const Picture& image, int x, int y, int radius = 3) {
    float r = 0, g = 0, b = 0;
    int n = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            // Clamping repeats border pixels near an edge instead of leaving them out, so n stays
            // (2 · radius + 1)², 49 for the default radius. A point outside the picture is read at
            // its nearest border.
            const int px = std::clamp(x + dx, 0, image.width - 1), py = std::clamp(y + dy, 0, image.height - 1);
            const uint8_t* p = image.At(px, py);
            r += p[0];
            g += p[1];
            b += p[2];
            ++n;
        }
    return {r / n / 255.0f, g / n / 255.0f, b / n / 255.0f, 1.0f};
}

/// Where a world point shows in the picture (y from the top).
glm::ivec2 PixelOf(const Camera& camera, const Vec3& world, const Picture& image) {
    const Vec3 screen = camera.WorldToScreenPoint(world);
    // The camera counts y from the bottom and the picture from the top: in a picture 960 high,
    // screen y 0 is row 959. The result is not clamped to the picture.
    return {static_cast<int>(screen.x), image.height - 1 - static_cast<int>(screen.y)};
}

// Straight-line distance in RGB without alpha. Black to white is about 1.73, the scale on which
// the limits in the tests are to be read.
float Distance(const Color& a, const Color& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

}  // namespace

TEST_F(WindowFixture, HarbourScreenshotShowsSkyWaterAndShipInTheirColours) {
    const demo::Harbour harbour = demo::Build();
    const auto path = TestOutput("harbour.png");
    // A file left by an earlier run would satisfy the check for existence below.
    std::filesystem::remove(path);
    // Due at 2.0 s, while 2.1 s are run: 63 frames, three more than needed.
    runner->renderSystem().RequestScreenshot(path, 2.0);
    RunSeconds(2.1);
    ASSERT_TRUE(runner->renderSystem().screenshotTaken());
    ASSERT_TRUE(std::filesystem::exists(path));
    const Picture& image = runner->renderSystem().lastScreenshot();
    ASSERT_EQ(image.width, runner->window().pixelWidth());
    ASSERT_EQ(image.height, runner->window().pixelHeight());

    std::set<uint32_t> colours;
    // Samples every 97th pixel of four bytes, which moves through the columns unless the width is
    // a multiple of 97. Each sample is packed into one number so that the set counts distinct
    // colours.
    for (size_t i = 0; i < image.pixels.size(); i += 4 * 97)
        colours.insert(image.pixels[i] << 16 | image.pixels[i + 1] << 8 | image.pixels[i + 2]);
    EXPECT_GT(colours.size(), 50u) << "the picture is not one colour";

    // Sky: top of the picture, between the horizon and the zenith colours, bluer than it is red.
    const Color sky = MeanAround(image, image.width / 2, 8);
    EXPECT_GT(sky.b, sky.r + 0.15f);
    // The nearer of the two colours counts, since the sampled spot lies somewhere in the blend
    // between them.
    EXPECT_LT(std::min(Distance(sky, demo::kSkyTop), Distance(sky, demo::kSkyHorizon)), 0.45f);

    // Water in front of the ship: the water's blue, lit.
    const glm::ivec2 waterPixel = PixelOf(*harbour.camera, {18.5f, 0.0f, -14.0f}, image);
    const Color water = MeanAround(image, waterPixel.x, waterPixel.y);
    EXPECT_GT(water.b, water.r + 0.2f);
    EXPECT_LT(Distance(water, demo::kWater), 0.35f) << water.r << " " << water.g << " " << water.b;

    // The hull's side facing the camera: red.
    const glm::ivec2 hullPixel = PixelOf(*harbour.camera, {20.0f, 1.2f, -2.6f}, image);
    // The smaller radius averages 25 pixels, which keeps the sample on a narrow target.
    const Color hull = MeanAround(image, hullPixel.x, hullPixel.y, 2);
    EXPECT_GT(hull.r, hull.g + 0.25f);
    EXPECT_GT(hull.r, hull.b + 0.25f);
    EXPECT_LT(Distance(hull, demo::kHull), 0.4f) << hull.r << " " << hull.g << " " << hull.b;

    // The quay in the distance: sandy (red and green above blue).
    const glm::ivec2 quayPixel = PixelOf(*harbour.camera, {1.0f, 1.9f, 24.0f}, image);
    const Color quay = MeanAround(image, quayPixel.x, quayPixel.y, 2);
    EXPECT_GT(quay.r, quay.b + 0.1f) << quay.r << " " << quay.g << " " << quay.b;
}

TEST_F(WindowFixture, ReadyingTheSceneAheadChangesNoPixelOfTheFramesAfterIt) {
    demo::Build();
    auto frame = [&](const char* name) {
        // Due at the current time, so the very next frame takes it.
        runner->renderSystem().RequestScreenshot(TestOutput(name), Time::time());
        runner->Frame(1.0f / 30.0f);
        // The lambda returns by value: the first picture is a copy and keeps its pixels when the
        // second screenshot is taken.
        return runner->renderSystem().lastScreenshot();
    };
    RunSeconds(0.5);
    // Stops scaled time so that both pictures show the same moment; otherwise anything animated
    // would count as a difference.
    Time::SetTimeScale(0.0f);
    const Picture before = frame("before-warm-up.png");
    Renderer& renderer = runner->renderSystem().renderer();
    const int width = runner->window().pixelWidth(), height = runner->window().pixelHeight();
    int steps = 1;
    // Counts the calls, including the one that returns false to say nothing is left: false on the
    // third call leaves steps at 3. The limit of 100 keeps a warm-up that does not end from
    // hanging the test.
    for (; steps < 100 && renderer.WarmNext(width, height); ++steps) {}
    EXPECT_LT(steps, 100) << "the warm-up ends";
    EXPECT_GT(renderer.costs().warmedUp, 0) << "the harbour has not drawn in every state the renderer knows";
    const Picture after = frame("after-warm-up.png");
    // Restored before the fatal assertion, which would leave the function with time still stopped.
    Time::SetTimeScale(1.0f);
    // Fatal because the loop below indexes both pictures by the size of the first.
    ASSERT_EQ(after.pixels.size(), before.pixels.size());
    size_t differing = 0;
    for (size_t i = 0; i < before.pixels.size(); ++i) differing += before.pixels[i] != after.pixels[i];
    EXPECT_EQ(differing, 0u) << "the warm-up left the GL state other than a frame expects";
}

TEST_F(WindowFixture, APartShownSoonHasItsPictureUploadedBehindAMenuAndTheFrameThatShowsItUploadsNone) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    // Each element is an image stretched over the whole canvas, which is why the menu can hide the
    // scene completely.
    auto element = [&](const char* name) {
        GameObject* object = GameObject::Create(name, &canvas->transform);
        object->AddComponent<RectTransform>()->Stretch();
        return object->AddComponent<Image>();
    };
    Image* menu = element("Menu");
    Image* hud = element("Hud");
    hud->sprite = Sprite::LoadFileDeferred((std::filesystem::path(QS_RESOURCE_DIR) / "UI" / "Icons" / "heart.png").string());
    // The object is switched off next and so is not drawn; this component gets its picture
    // uploaded all the same.
    hud->gameObject()->AddComponent<ShownSoon>();
    hud->gameObject()->SetActive(false);
    // A cast to a reference throws if the renderer is of another type, which fails the test
    // instead of giving a null pointer.
    const auto& renderer = dynamic_cast<const GlRenderer&>(runner->renderSystem().renderer());
    const UiTexture& heart = *hud->sprite->texture;
    // The loader's thread reads the file meanwhile: frames until it is up (a condition, not a time limit).
    for (int i = 0; i < 300 && !renderer.textures().Current(heart); ++i) {
        runner->Frame(1.0f / 30.0f);
        SDL_Delay(5);
    }
    ASSERT_TRUE(renderer.textures().Current(heart)) << "uploaded while the menu hides the scene";
    EXPECT_EQ(runner->renderSystem().framesRendered(), 1u) << "the menu's frames were kept meanwhile";
    // Swapping the two parts changes what is seen, so the next frame has to be rendered:
    // framesRendered goes from 1 to 2 while the upload count stands still.
    menu->gameObject()->SetActive(false);
    hud->gameObject()->SetActive(true);
    const uint64_t uploads = renderer.textures().uploads();
    runner->Frame(1.0f / 30.0f);
    EXPECT_EQ(renderer.textures().uploads(), uploads) << "the frame that first shows the picture uploads none";
    EXPECT_EQ(runner->renderSystem().framesRendered(), 2u);
}

// With no font of its own configured, world text takes the UI's font: its glyphs go into that
// font's atlas, one texture for both.
TEST_F(WindowFixture, WorldTextWithoutAFontOfItsOwnWritesIntoTheUiFontsAtlas) {
    // The fixture's runner was given a world font, the very setting this test has to do without.
    runner.reset();
    // The game's resources, and a font of their own whose atlas no other test has written into.
    struct GameResources {
        GameResources() {
            UiAssets::SetResourceRoot(QS_RESOURCE_DIR);
            UiAssets::ClearCache();
        }
        // A destructor also runs when the skip below returns early or an assertion fails. The
        // cache is cleared again so that nothing loaded from this root is served to a later test.
        ~GameResources() {
            UiAssets::SetResourceRoot({});
            UiAssets::ClearCache();
        }
    } resources;
    RunnerOptions options;
    options.audio = false;
    runner = std::make_unique<WindowedRunner>(*engine, options);
    std::string error;
    if (!runner->Open(&error)) GTEST_SKIP() << "no window: " << error;
    demo::Build();
    const std::shared_ptr<Font> uiFont = UiAssets::DefaultFont();
    // Taken before the label exists, so a higher version afterwards comes from glyphs written
    // during the frames in between.
    const uint64_t before = uiFont->atlas().version;
    GameObject::Create("Label")->AddComponent<TextMesh>()->text = "QUAY";
    RunSeconds(0.1);
    EXPECT_GT(uiFont->atlas().version, before);
}

TEST_F(WindowFixture, BackKeyAndClickArriveThroughTheInputLayer) {
    SDL_Event back{};
    back.type = SDL_KEYDOWN;
    back.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&back);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 100;
    click.button.y = 200;
    SDL_PushEvent(&click);
    runner->Frame(1.0f / 60.0f);
    EXPECT_TRUE(Input::GetKeyDown(Key::Back));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The X server may move the pointer too: read the press itself.
    const auto& events = engine->input().thisFrame;
    auto press = std::find_if(events.begin(), events.end(), [](const InputEvent& e) { return e.type == InputEvent::Type::PointerDown; });
    ASSERT_NE(press, events.end());
    // SDL gives the click in window points from the top, the engine in pixels from the bottom.
    // With 960 points shown on 1920 pixels the scale is 2, and (100, 200) becomes (200, 1520).
    const float scale = static_cast<float>(runner->window().pixelHeight()) / runner->window().pointHeight();
    EXPECT_FLOAT_EQ(press->position.x, 100.0f * scale);
    EXPECT_FLOAT_EQ(press->position.y, runner->window().pixelHeight() - 200.0f * scale);
    // No release was pushed, so this frame separates the press, which is over, from the button's
    // held state, which goes on.
    runner->Frame(1.0f / 60.0f);
    EXPECT_FALSE(Input::GetKeyDown(Key::Back)) << "down for one frame only";
    EXPECT_TRUE(Input::GetMouseButton(0)) << "still held";
}

TEST_F(WindowFixture, ClosingTheWindowRequestsQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    runner->Frame(1.0f / 60.0f);
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_EQ(runner->Run(), 0) << "Run returns at once when quit is requested";
}

TEST_F(WindowFixture, TheWheelArrivesAsAScrollAtThePointer) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    // SDL reports reversed scrolling in this field; naming the normal direction fixes the sign, so
    // −2 has to arrive as −2.
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&wheel);
    runner->Frame(1.0f / 60.0f);
    const auto& events = engine->input().thisFrame;
    auto scroll = std::find_if(events.begin(), events.end(), [](const InputEvent& e) { return e.type == InputEvent::Type::Scroll; });
    ASSERT_NE(scroll, events.end());
    EXPECT_EQ(scroll->scrollDelta, Vec2(0.0f, -2.0f));
}

TEST_F(WindowFixture, FullScreenOnAndOffLaysTheGameOutForTheWindowEachTime) {
    const int width = runner->window().pixelWidth(), height = runner->window().pixelHeight();
    // Sends the release as well, so that the second call is a fresh press and not a key still
    // held.
    auto pressF11 = [&] {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&key);
        key.type = SDL_KEYUP;
        SDL_PushEvent(&key);
    };
    // The X server answers in its own time: frames until the window has its new size, at most 2 s.
    auto framesUntil = [&](auto done) {
        for (int i = 0; i < 100 && !done(); ++i) {
            runner->Frame(1.0f / 60.0f);
            SDL_Delay(20);
        }
        // One more frame lets the layout follow the size the window has just taken. It also runs
        // when the wait gives up, and the checks after it then decide.
        runner->Frame(1.0f / 60.0f);
    };
    pressF11();
    framesUntil([&] { return runner->window().pixelWidth() != width; });
    EXPECT_EQ(Screen::width(), runner->window().pixelWidth());
    EXPECT_EQ(Screen::height(), runner->window().pixelHeight());
    pressF11();
    framesUntil([&] { return runner->window().pixelWidth() == width && runner->window().pixelHeight() == height; });
    EXPECT_EQ(runner->window().pixelWidth(), width) << "back to the window";
    EXPECT_EQ(Screen::width(), width) << "laid out for the window again, not for the full screen";
    EXPECT_EQ(Screen::height(), height);
}

TEST_F(WindowFixture, ScreenSizeIsTheFramebufferSize) {
    // Compared in pixels and not in points, as the two differ on a scaled display.
    EXPECT_EQ(Screen::width(), runner->window().pixelWidth());
    EXPECT_EQ(Screen::height(), runner->window().pixelHeight());
    EXPECT_GT(Screen::height(), Screen::width()) << "portrait";
}

namespace {

/// Notes the engine's shutdown, so a test sees whether the quit hooks ran before the loop's end.
struct ShutdownProbe : EngineSystem {
    // Borrowed from the test: the engine owns the probe, so the result is kept where the test can
    // read it.
    bool* shutDown;
    explicit ShutdownProbe(bool* flag) : shutDown(flag) {}
    void OnShutdown() override { *shutDown = true; }
};

}  // namespace

TEST_F(WindowFixture, BothDriversRunTheSameFrameAndTheLoopStopsOnceOnQuit) {
    runner.reset();
    RunnerOptions options;
    options.audio = false;
    options.devGui = false;
    options.worldFont = std::filesystem::path(QS_RESOURCE_DIR) / "Fonts" / "Comfortaa-Bold.ttf";
    // No frame longer than a millisecond: the first one is exactly that, whatever the machine's speed.
    options.maxFrameTime = 0.001f;
    bool shutDown = false;
    engine->AddSystem(std::make_unique<ShutdownProbe>(&shutDown));
    int frames = 0, stops = 0;
    bool shutDownBeforeStop = false;
    options.afterFrame = [&] {
        // The quit is asked for in the third frame. Tick runs the first, TickCallback the second
        // and Run the third, so each way of driving the loop gets one.
        if (++frames == 3) engine->RequestQuit();
    };
    options.onStop = [&] {
        ++stops;
        // Copies the flag at the moment the loop stops. Reading it after Run would show that both
        // happened, but not in which order.
        shutDownBeforeStop = shutDown;
    };
    runner = std::make_unique<WindowedRunner>(*engine, options);
    ASSERT_TRUE(runner->Open());

    EXPECT_TRUE(runner->Tick());
    // The limit is a float, and 0.001f widened to double is slightly more than 0.001, so the
    // expected value takes the same route.
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), static_cast<double>(0.001f)) << "the first frame is clamped to the longest";
    WindowedRunner::TickCallback(runner.get());  // the browser's driver
    EXPECT_EQ(frames, 2);
    EXPECT_FALSE(runner->stopped());

    EXPECT_EQ(runner->Run(), 0) << "the desktop's driver ends when the game's frame asks to quit";
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(shutDownBeforeStop) << "the engine's quit hooks run before the loop's own";
    // Three frames of at most 0.001 s each; the small margin covers float rounding.
    EXPECT_LE(Time::unscaledTime(), 0.003 + 1e-6) << "no frame is longer than maxFrameTime";

    // Both ways of ticking are tried once more after the end: neither may run a frame or call
    // onStop a second time.
    EXPECT_FALSE(runner->Tick());
    WindowedRunner::TickCallback(runner.get());
    EXPECT_EQ(frames, 3) << "a stopped loop runs no frame";
    EXPECT_EQ(stops, 1);
}
