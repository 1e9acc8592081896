// A frame that would draw what the window shows already is neither drawn nor presented; any
// change of what it would draw, or of what the window's picture can be trusted for, draws it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/Image.h"
#include "engine/ui/ShownSoon.h"
#include "engine/ui/UiDrawList.h"

using namespace engine;

namespace {

// Draws nothing and counts what the render system asks of it; the public fields let a test choose
// the answers.
class CountingRenderer : public Renderer {
public:
    int scenes = 0;
    int uis = 0;
    // Handed out by leftOutPictures: true says the last drawing lacked some picture, so that frame
    // must not be kept.
    bool leavesOutPictures = false;
    /// What WarmNext has left to ready, and how often it was asked.
    int warmSteps = 100;
    // Counts the calls, whatever they answered.
    int warms = 0;

    /// How many calls of UploadAhead find pictures left, how often it was asked, and what it was
    /// given last.
    int uploadsLeft = 0;
    int uploadCalls = 0;
    std::vector<const UiTexture*> uploadedAhead;

    bool WarmNext(int, int) override {
        ++warms;
        // The count drops before the test, so warmSteps = 6 answers true five times and false on
        // the sixth call, six calls in all. The default of 100 outlasts the frames of the tests
        // that leave it alone.
        return --warmSteps > 0;
    }
    bool UploadAhead(const std::vector<const UiTexture*>& pictures) override {
        ++uploadCalls;
        uploadedAhead = pictures;
        // Counts like warmSteps: 2 gives true, then false. Any later call goes below zero and
        // answers false at once, so a new search costs one call.
        return --uploadsLeft > 0;
    }
    void DrawScene(int, int, double) override { ++scenes; }
    void DrawUi(const std::vector<const UiDrawList*>&, int, int) override { ++uis; }
    // One opaque black pixel, enough of a picture for the screenshot case.
    Picture ReadPixels(int, int) override { return {1, 1, {0, 0, 0, 255}}; }
    bool leftOutPictures() const override { return leavesOutPictures; }
};

// Stands in for the window; its size is that of the menu's background quad, and tests change it to
// act out a resize.
class CountingTarget : public RenderTarget {
public:
    int width = 540, height = 960;
    int presents = 0;
    bool showsEveryDraw = false;

    int pixelWidth() const override { return width; }
    int pixelHeight() const override { return height; }
    void Present() override { ++presents; }
    bool ShowsEveryDraw() const override { return showsEveryDraw; }
};

// The corners go round the rectangle from lo, along the side first. A null texture gives a plain
// quad, and alpha 1 makes it opaque, which the background needs to hide the scene.
void AddQuad(UiDrawList& list, Vec2 lo, Vec2 hi, const UiTexture* texture, float alpha = 1.0f) {
    const Vec3 corners[4] = {{lo.x, lo.y, 0}, {lo.x, hi.y, 0}, {hi.x, hi.y, 0}, {hi.x, lo.y, 0}};
    Color color;
    color.a = alpha;
    list.AddQuad(corners, Rect{{0, 0}, {1, 1}}, texture, UiShader::Sprite, color);
}

// Each call makes a new object with equal pixels, so two results differ by identity alone; the
// case of another picture in the same place relies on that.
std::shared_ptr<UiTexture> Picture2x1() {
    auto texture = std::make_shared<UiTexture>();
    texture->width = 2;
    texture->height = 1;
    texture->pixels = {10, 20, 30, 255, 40, 50, 60, 128};
    return texture;
}

/// A menu: an opaque background over the whole window, a picture on it; drawn by a render
/// system on a counting renderer.
struct Menu {
    Engine engine;
    CountingTarget target;
    // Borrowed: the render system owns the renderer, and this pointer is kept for reading the
    // counts.
    CountingRenderer* renderer = nullptr;
    std::unique_ptr<RenderSystem> render;
    std::shared_ptr<UiTexture> picture = Picture2x1();
    Vec2 pictureAt{100, 200};
    float pictureAlpha = 1.0f;
    bool covered = true;
    bool secondCanvas = false;
    bool overlayDraws = false;
    int overlaysDrawn = 0;
    std::vector<UiDrawList> lists;

    Menu() {
        auto counting = std::make_unique<CountingRenderer>();
        // Taken before the move below, which leaves counting empty.
        renderer = counting.get();
        render = std::make_unique<RenderSystem>(std::move(counting), &target);
        // The callbacks capture this, so a Menu must stay where it was built. They read the fields
        // anew on each call, which is how a test changes the next frame by setting a field.
        render->SetUiSource([this](int, int, std::vector<const UiDrawList*>& out) {
            // Sized in full before any pointer to a list is handed out, since growing it later
            // could move the lists. The next call overwrites them, so a record of the last frame
            // cannot rest on these pointers.
            lists.assign(secondCanvas ? 2 : 1, UiDrawList{});
            if (covered) AddQuad(lists[0], {0, 0}, {540, 960}, nullptr);
            AddQuad(lists[0], pictureAt, pictureAt + Vec2(64, 32), picture.get(), pictureAlpha);
            if (secondCanvas) AddQuad(lists[1], {10, 10}, {20, 20}, nullptr);
            for (const UiDrawList& list : lists) out.push_back(&list);
        });
        // The first function draws the overlay, the second tells beforehand whether it would draw
        // anything.
        render->AddOverlay([this](int, int) { ++overlaysDrawn; }, [this](int, int) { return overlayDraws; });
    }
};

TEST(KeptFrame, AnUnchangedMenuIsPresentedOnceAndThenKept) {
    Menu menu;
    for (int frame = 0; frame < 5; ++frame) menu.render->RenderFrame();
    EXPECT_EQ(menu.target.presents, 1) << "the first frame is presented, the four same ones after it are not";
    EXPECT_EQ(menu.renderer->uis, 1);
    EXPECT_EQ(menu.renderer->scenes, 0) << "the scene is behind the menu's background";
    EXPECT_EQ(menu.render->framesRendered(), 1u);
    EXPECT_EQ(menu.render->framesKept(), 4u);
    EXPECT_EQ(menu.overlaysDrawn, 1) << "an overlay is drawn with each presented frame only";
}

TEST(KeptFrame, EveryChangeOfWhatAFrameWouldDrawDrawsIt) {
    struct Case {
        const char* what;
        std::function<void(Menu&)> change;
    };
    const Case cases[] = {
        {"a picture moved by a thousandth of a pixel", [](Menu& m) { m.pictureAt.x += 1e-3f; }},
        {"a picture faded a little", [](Menu& m) { m.pictureAlpha = 0.999f; }},
        {"a picture's pixels changed (its version)", [](Menu& m) { ++m.picture->version; }},
        {"another picture in the same place", [](Menu& m) { m.picture = Picture2x1(); }},
        {"a canvas more", [](Menu& m) { m.secondCanvas = true; }},
        {"the scene shows: the background is gone", [](Menu& m) { m.covered = false; }},
        {"the window resized (the background still covers it)", [](Menu& m) { m.target.width = 539; }},
        {"a screenshot due", [](Menu& m) { m.render->RequestScreenshot(testing::TempDir() + "kept-frame.png", 0.0); }},
        {"the developer GUI draws", [](Menu& m) { m.overlayDraws = true; }},
        {"the window's picture lost (exposed)", [](Menu& m) { m.render->Redraw(); }},
    };
    // A fresh menu for each case keeps one change from hiding or causing another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Menu menu;
        menu.render->RenderFrame();
        // The second frame proves that the menu was being kept, so the second present further down
        // can only come from the change.
        menu.render->RenderFrame();
        ASSERT_EQ(menu.target.presents, 1);
        c.change(menu);
        menu.render->RenderFrame();
        EXPECT_EQ(menu.target.presents, 2);
        EXPECT_EQ(menu.renderer->uis, 2);
        EXPECT_EQ(menu.overlaysDrawn, 2) << "an overlay is drawn with each presented frame only";
        // Only the case that takes the background away draws the scene.
        EXPECT_EQ(menu.renderer->scenes, menu.covered ? 0 : 1);
    }
    // The screenshot case writes this file; removing one that is not there does no harm.
    std::filesystem::remove(testing::TempDir() + "kept-frame.png");
}

TEST(KeptFrame, WhatCannotBeTrustedToStandStillIsDrawnEveryFrame) {
    struct Case {
        const char* what;
        std::function<void(Menu&)> set;
    };
    const Case cases[] = {
        {"a visible scene (its water moves with time)", [](Menu& m) { m.covered = false; }},
        {"a picture left out for want of its pixels, until it is in", [](Menu& m) { m.renderer->leavesOutPictures = true; }},
        {"the developer GUI drawing something", [](Menu& m) { m.overlayDraws = true; }},
        {"an overlay that cannot say whether it draws",
         [](Menu& m) { m.render->AddOverlay([](int, int) {}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Menu menu;
        // Set before the first frame, so all three frames run under the condition and none may be
        // kept.
        c.set(menu);
        for (int frame = 0; frame < 3; ++frame) menu.render->RenderFrame();
        EXPECT_EQ(menu.target.presents, 3);
        EXPECT_EQ(menu.render->framesKept(), 0u);
    }
}

// The five frames go drawn, drawn, kept, drawn, kept. The fourth equals the first but not the one
// before it, so the comparison must be with what was presented last.
TEST(KeptFrame, AfterAChangeTheNewPictureIsKeptInItsTurn) {
    Menu menu;
    menu.render->RenderFrame();
    menu.pictureAt.y += 5.0f;
    menu.render->RenderFrame();
    menu.render->RenderFrame();
    menu.pictureAt.y -= 5.0f;  // back to what the first frame showed, not what the window shows
    menu.render->RenderFrame();
    menu.render->RenderFrame();
    EXPECT_EQ(menu.target.presents, 3);
    EXPECT_EQ(menu.render->framesKept(), 2u);
}

TEST(KeptFrame, FramesThatDrawNothingLeaveTheRecordAlone) {
    Menu menu;
    menu.render->RenderFrame();
    menu.render->SetDrawing(false);
    // Moved while drawing is off. If the undrawn frame were recorded, the next one would look
    // unchanged and be kept, and the window would go on showing the old place.
    menu.pictureAt.x += 1.0f;
    menu.render->RenderFrame();
    menu.render->SetDrawing(true);
    menu.render->RenderFrame();
    EXPECT_EQ(menu.target.presents, 2) << "the window still shows the first frame, not the undrawn one";
}

TEST(KeptFrame, TheSceneIsReadiedAfterEachFrameThatHidesItButTheFirstUntilNothingIsLeft) {
    struct Step {
        bool covered;
        int frames;
        int warmsAfter;
        const char* why;
    };
    // The steps run in order on one menu, so warmsAfter is a running total. With six calls to
    // give, the last step's four frames add just one: 5 + 1 = 6.
    const Step steps[] = {
        {true, 1, 0, "not after the first frame: start-up is counted to its end"},
        {true, 3, 3, "after each kept frame of the menu"},
        {false, 2, 3, "not while the scene shows: it draws what it needs itself"},
        {true, 2, 5, "after a drawn frame that hides the scene, and the kept one after it"},
        {true, 4, 6, "once the renderer has nothing left, it is no longer asked"},
    };
    Menu menu;
    menu.renderer->warmSteps = 6;
    for (const Step& step : steps) {
        menu.covered = step.covered;
        for (int frame = 0; frame < step.frames; ++frame) menu.render->RenderFrame();
        EXPECT_EQ(menu.renderer->warms, step.warmsAfter) << step.why;
    }
    // Readying goes on beside keeping: the work after a frame does not force the next one to be
    // drawn.
    EXPECT_GT(menu.render->framesKept(), 0u);
}

TEST(KeptFrame, NothingIsReadiedWhereEveryDrawIsShown) {
    Menu menu;
    // The menu would otherwise have been warmed after the four kept frames.
    menu.target.showsEveryDraw = true;
    for (int frame = 0; frame < 5; ++frame) menu.render->RenderFrame();
    EXPECT_EQ(menu.renderer->warms, 0) << "a browser would show the warm-up's draws in the kept frames";
    EXPECT_EQ(menu.target.presents, 1) << "and the menu is still kept";
}

TEST(KeptFrame, PicturesShownSoonAreUploadedAfterTheWarmUpAndLookedForAgainOnceTheSceneHasShown) {
    struct Step {
        bool covered;
        int frames;
        int warmsAfter;
        int uploadCallsAfter;
        const char* why;
    };
    // Both totals run on from step to step. Frame 2 spends the one warm-up call; frames 3 and 4
    // make the two upload calls, and frame 5 makes none. After the scene has shown, one more call
    // finds nothing left, which gives 3.
    const Step steps[] = {
        {true, 2, 1, 0, "the warm-up first (not after the first frame)"},
        {true, 3, 1, 2, "then pictures after each frame, until the renderer has none left"},
        {false, 2, 1, 2, "not while the scene shows"},
        {true, 2, 1, 3, "looked for once more after the scene has shown: what is shown soon may have changed"},
    };
    Menu menu;
    menu.renderer->warmSteps = 1;
    menu.renderer->uploadsLeft = 2;
    GameObject* hud = GameObject::Create("Hud");
    const std::shared_ptr<Sprite> heart = Sprite::FromPixels("heart", 1, 1, {255, 0, 0, 255});
    hud->AddComponent<Image>()->sprite = heart;
    hud->AddComponent<ShownSoon>();
    // The hidden HUD is not in the menu's draw lists either, so its picture can reach UploadAhead
    // only through ShownSoon.
    hud->SetActive(false);
    for (const Step& step : steps) {
        menu.covered = step.covered;
        for (int frame = 0; frame < step.frames; ++frame) menu.render->RenderFrame();
        EXPECT_EQ(menu.renderer->warms, step.warmsAfter) << step.why;
        EXPECT_EQ(menu.renderer->uploadCalls, step.uploadCallsAfter) << step.why;
    }
    // Compared by address: the list must hold the heart's own texture and nothing else, so the
    // menu's picture is not in it.
    EXPECT_EQ(menu.renderer->uploadedAhead, std::vector<const UiTexture*>{heart->texture.get()}) << "the hidden HUD's picture";
}

}  // namespace
