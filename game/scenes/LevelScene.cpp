#include "game/scenes/LevelScene.h"

#include <memory>
#include <string>
#include <vector>

// The collider headers hold Bullet objects by unique_ptr; adding a collider needs their full types.
#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/AudioSource.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Light.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSet.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAssets.h"
#include "game/level/CameraFraming.h"
#include "game/level/CameraMovementBehavior.h"
#include "game/level/CraneHook.h"
#include "game/level/DepartureFastForward.h"
#include "game/level/DropSpotBehavior.h"
#include "game/level/FinishLineBehavior.h"
#include "game/level/FloatingText.h"
#include "game/level/LevelManager.h"
#include "game/level/SoundManager.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// --- Scene values, all in one place ---------------------------------------------------------

// The controller stands off-screen to the left: the ship is created there and pulled to the quay.
const Vec3 kControllerPosition{-6.0f, 0.0f, 0.0f};
constexpr float kNiceStackingThreshold = 1.2f;      // length of the nice-stacking probes
constexpr float kNiceStackingAngleThreshold = 10.0f;  // degrees
constexpr int kShipAngleThreshold = 25;              // degrees

// The rig rests over the quay; the camera sits on it set back along −z (CameraFraming keeps its
// distance and sideways offset), tilted down a little. A portrait frame shows 28 units from the
// water below the hull (y −5.5) to above the swing (y 15) and the crane's beam (y 17.6), whose top
// the in-game screen's bar covers; the swing (x 7 to 31) is
// wider than that frame, which then follows the hanging piece.
const Vec3 kCameraRigPosition = CameraMovementBehavior::kPortPosition;
const Vec3 kCameraOffset{0.0f, 1.1f, -30.0f};
const Vec3 kCameraEuler{5.0f, 0.0f, 0.0f};
constexpr float kCameraFieldOfView = 50.0f;
constexpr float kFrameHeight = 28.0f;
constexpr float kFrameCentreHeight = -1.5f;  // below the rig's port height: y 8.5

const Vec3 kSunEuler{50.0f, -30.0f, 0.0f};

// Water: y < 0. The surface is drawn at 0; the trigger volume fills the water below it.
const Vec2 kWaterSurfaceSize{220.0f, 120.0f};
const Vec3 kWaterSurfacePosition{20.0f, 0.0f, 10.0f};
const Vec3 kWaterVolumeCenter{20.0f, -10.0f, 10.0f};
const Vec3 kWaterVolumeSize{400.0f, 20.0f, 200.0f};

// A piece that leaves this box is lost, whatever threw it: the water's reach along the quay and in
// depth, from above the removal depth (y = −30) to well above the swing.
const Vec3 kPlaySpaceCenter{20.0f, 17.5f, 10.0f};
const Vec3 kPlaySpaceSize{400.0f, 85.0f, 200.0f};

const Vec3 kFinishVolumeCenter{35.0f, 0.0f, 0.0f};
const Vec3 kFinishVolumeSize{1.0f, 30.0f, 21.0f};
constexpr float kFinishLineWidth = 0.25f;

// The ship passes through this zone on its way out, where its bubbles trail shows.
const Vec3 kBubblesZoneCenter{45.0f, 0.0f, 0.0f};
const Vec3 kBubblesZoneSize{10.0f, 8.0f, 21.0f};

struct DropSpotValues {
    Vec3 position;
    Vec3 size;
    const char* text;
    int score;
};
// Over the two ends of the deck, where a piece that lands gets a cheer.
const DropSpotValues kDropSpots[] = {
    {{14.5f, 2.5f, 0.0f}, {2.0f, 1.0f, 3.0f}, "GOOD DROP", 5},
    {{22.5f, 2.5f, 0.0f}, {2.0f, 1.0f, 3.0f}, "GOOD DROP", 5},
};

// The world canvas stands behind the swing plane; the templates wait far below the water.
const Vec3 kWorldCanvasPosition{0.0f, 0.0f, 0.0f};
constexpr float kWorldCanvasScale = 0.01f;  // scene units per canvas unit
const Vec3 kTemplatePosition{0.0f, -500.0f, 0.0f};

// Floating labels, canvas units (kWorldCanvasScale scene units each): a portrait frame shows 28
// units in 960 pixels, so a size of 170 is a line of about 58 pixels, 6 % of the screen height.
constexpr float kNiceTextSize = 170.0f;
constexpr float kDropTextSize = 160.0f;
constexpr float kLifeTextSize = 190.0f;
constexpr float kTextWidth = 1600.0f;
constexpr float kTextOutlineShare = 0.06f;
const Color kTextOutlineColor = Color::Hex(0x1E2A44);
const Color kNiceTextColor = Color::Hex(0xFFD84A);
const Color kDropTitleColor = Color::Hex(0xFFFFFF);
const Color kDropScoreColor = Color::Hex(0xFFD84A);
const Color kLifeTextColor = Color::Hex(0xFF5A6E);

// The drop indicator: a bright dashed-looking yellow that reads on every port's sky and deck.
const Color kIndicatorColor = Color::Hex(0xFFE14D).WithAlpha(0.95f);
constexpr float kIndicatorWidth = 0.16f;

// The crane's trolley runs along the port's gantry beam (y 17.6, under it), the cable below it.
const Vec3 kTrolleyPosition{19.0f, 16.95f, 0.0f};
const Vec3 kTrolleySize{1.3f, 0.5f, 1.1f};
const Vec3 kHookSize{0.5f, 0.3f, 0.5f};
constexpr float kHookDrop = 0.45f;  // below the trolley's centre
const Color kTrolleyColor = Color::Hex(0x2B2D42);
const Color kHookColor = Color::Hex(0xF2C14E);
const Color kCableColor = Color::Hex(0x1F232B);
constexpr float kCableWidth = 0.12f;

const std::vector<std::string> kEffectClips = {"cargoRelease", "fx_cargo_splash", "cargoSuccess", "dropSpot",
                                               "fall_wood",    "fall_metal",      "fall_heavy",   "fall_soft",
                                               "fall_boom",    "niceStack",       "levelWin",     "levelFail",
                                               "uiClick",      "starChime"};
constexpr float kWindVolume = 0.35f;
constexpr float kWavesVolume = 0.5f;

// --- Builders -------------------------------------------------------------------------------

GameObject* Create(const char* name, const Vec3& position, engine::Transform* parent = nullptr) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform.localPosition = position;
    return object;
}

GameObject* CreateVolume(const char* name, const char* tag, const Vec3& center, const Vec3& size) {
    GameObject* volume = Create(name, center);
    volume->tag = tag;
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return volume;
}

GameObject* BuildCameraRig() {
    GameObject* rig = Create("CameraRig", kCameraRigPosition);
    rig->AddComponent<CameraMovementBehavior>();
    GameObject* camera = Create("MainCamera", kCameraOffset, &rig->transform);
    camera->tag = "MainCamera";
    camera->transform.localRotation = engine::QuatFromEuler(kCameraEuler);
    camera->AddComponent<engine::Camera>()->fieldOfView = kCameraFieldOfView;
    auto* framing = camera->AddComponent<CameraFraming>();
    framing->frameHeight = kFrameHeight;
    framing->frameCentreHeight = kFrameCentreHeight;
    return rig;
}

void BuildLight() {
    GameObject* sun = Create("Sun", {0.0f, 30.0f, 0.0f});
    sun->transform.localRotation = engine::QuatFromEuler(kSunEuler);
    sun->AddComponent<engine::Light>();
}

std::vector<engine::Ref<engine::MeshRenderer>> BuildWater() {
    GameObject* surface = Create("WaterSurface", kWaterSurfacePosition);
    surface->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::Plane(kWaterSurfaceSize, 64));
    auto* renderer = surface->AddComponent<engine::MeshRenderer>();
    renderer->castShadows = false;
    CreateVolume("Water", "Water", kWaterVolumeCenter, kWaterVolumeSize);
    return {engine::MakeRef(renderer)};
}

void BuildPlaySpace() { CreateVolume("PlaySpace", "PlaySpace", kPlaySpaceCenter, kPlaySpaceSize); }

void BuildFinishLine() {
    CreateVolume("FinishLine", "FinishLine", kFinishVolumeCenter, kFinishVolumeSize);
    GameObject* finish = Create("FinishLineMarker", Vec3(0.0f));
    auto* behavior = finish->AddComponent<FinishLineBehavior>();
    GameObject* lineObject = Create("FinishLineRenderer", Vec3(0.0f), &finish->transform);
    auto* line = lineObject->AddComponent<engine::LineRenderer>();
    line->SetWidth(kFinishLineWidth);
    lineObject->SetActive(false);
    behavior->lineRenderer = engine::MakeRef(line);
}

void BuildDropSpots() {
    for (const DropSpotValues& values : kDropSpots) {
        GameObject* spot = CreateVolume("DropSpot", "Untagged", values.position, values.size);
        auto* behavior = spot->AddComponent<DropSpotBehavior>();
        behavior->dropText = values.text;
        behavior->scoreAmount = values.score;
    }
}

// One line of a floating label: large, on one line, in a colour with a dark outline that reads on
// sand, water and sky alike.
engine::Text* AddText(GameObject& parent, const char* name, const std::string& content, const Vec2& position, float size,
                      const Color& color) {
    GameObject* object = Create(name, Vec3(0.0f), &parent.transform);
    auto* text = object->AddComponent<engine::Text>();
    text->SetText(content);
    text->fontSize = size;
    text->color = color;
    text->wrap = false;
    text->outlineWidth = size * kTextOutlineShare;
    text->outlineColor = kTextOutlineColor;
    object->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, position, {kTextWidth, size * 1.2f});
    return text;
}

// A floating label's template: it pops, rises and fades (FloatingText) wherever a copy is made.
GameObject* AddTemplate(GameObject& canvas, const char* name, const char* tag) {
    GameObject* root = Create(name, Vec3(0.0f), &canvas.transform);
    root->tag = tag;
    root->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {kTextWidth, 400.0f});
    root->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    root->AddComponent<FloatingText>();
    root->transform.SetPosition(kTemplatePosition);
    return root;
}

std::shared_ptr<engine::SpriteSet> SpriteSetOf(const char* name, const char* sprite) {
    return std::make_shared<engine::SpriteSet>(name, std::vector<std::shared_ptr<engine::Sprite>>{engine::UiAssets::LoadSprite(sprite)});
}

void BuildWorldSpaceUi(LevelManager& level) {
    GameObject* canvasObject = Create("WorldSpaceUI", kWorldCanvasPosition);
    canvasObject->tag = "WorldSpaceUI";
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::WorldSpace;
    canvas->drawOnTop = true;
    canvasObject->GetComponent<engine::RectTransform>()->SetSize({4000.0f, 3000.0f});
    canvasObject->transform.localScale = Vec3(kWorldCanvasScale);

    level.heart = SpriteSetOf("heart", "UI/Icons/heart");
    level.star = SpriteSetOf("star", "UI/Icons/star");

    GameObject* life = AddTemplate(*canvasObject, "LifeText", "LifeText");
    engine::Text* lifeText = AddText(*life, "Text", "-1<sprite=0>", {0.0f, 0.0f}, kLifeTextSize, kLifeTextColor);
    level.heartLostText = engine::MakeRef(lifeText);

    GameObject* nice = AddTemplate(*canvasObject, "NiceStackingText", "NiceStackingText");
    AddText(*nice, "Text", "NICE STACK", {0.0f, 0.0f}, kNiceTextSize, kNiceTextColor);

    GameObject* drop = AddTemplate(*canvasObject, "DropSpotText", "DropSpotText");
    AddText(*drop, "Title", "", {0.0f, kDropTextSize * 0.55f}, kDropTextSize, kDropTitleColor);
    AddText(*drop, "Score", "", {0.0f, -kDropTextSize * 0.55f}, kDropTextSize, kDropScoreColor)->SetSpriteSet(level.star);
}

void BuildEffects() {
    GameObject* splash = Create("splash", kTemplatePosition);
    auto* particles = splash->AddComponent<engine::ParticleSystem>();
    particles->looping = false;
    particles->playOnAwake = false;
    particles->duration = 0.6f;
    particles->burstCount = 40;
    particles->emissionRate = 0.0f;
    particles->startSpeed = 6.0f;
    particles->gravityModifier = 1.0f;
    particles->startColor = Color::Hex(0xE8F6FF);

    GameObject* indicator = Create("Indicator", kTemplatePosition);
    auto* line = indicator->AddComponent<engine::LineRenderer>();
    line->startColor = kIndicatorColor;
    line->endColor = kIndicatorColor.WithAlpha(0.15f);
    line->SetWidth(kIndicatorWidth);
}

GameObject* AddBox(const char* name, const Vec3& position, const Vec3& size, const Color& color, engine::Transform* parent) {
    GameObject* object = Create(name, position, parent);
    object->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::Box(size));
    object->AddComponent<engine::MeshRenderer>()->material().color = color;
    return object;
}

void BuildCraneHook() {
    GameObject* trolley = AddBox("CraneTrolley", kTrolleyPosition, kTrolleySize, kTrolleyColor, nullptr);
    AddBox("Hook", {0.0f, -kHookDrop, 0.0f}, kHookSize, kHookColor, &trolley->transform);
    GameObject* cableObject = Create("CraneCable", Vec3(0.0f));
    auto* cable = cableObject->AddComponent<engine::LineRenderer>();
    cable->startColor = cable->endColor = kCableColor;
    cable->SetWidth(kCableWidth);
    auto* hook = cableObject->AddComponent<CraneHook>();
    hook->trolley = trolley->ref();
    hook->cable = engine::MakeRef(cable);
    hook->cableTop = kTrolleyPosition.y - kHookDrop;
    hook->reeledEnd = kTrolleyPosition.y - kHookDrop - 0.3f;
}

engine::AudioSource* AddLoop(GameObject& parent, const char* name, float volume) {
    GameObject* object = Create(name, Vec3(0.0f), &parent.transform);
    auto* source = object->AddComponent<engine::AudioSource>();
    source->clip = name;
    source->loop = true;
    source->playOnAwake = true;
    source->SetVolume(volume);
    return source;
}

void BuildSound() {
    GameObject* object = Create("SoundManager", Vec3(0.0f));
    auto* sound = object->AddComponent<SoundManager>();
    sound->audioSource = engine::MakeRef(object->AddComponent<engine::AudioSource>());
    sound->audioClips = kEffectClips;
    sound->windAudioSource = engine::MakeRef(AddLoop(*object, "wind", kWindVolume));
    sound->wavesAudioSource = engine::MakeRef(AddLoop(*object, "waves", kWavesVolume));
}

}  // namespace

void BuildLevelScene(engine::Scene&) {
    // The controller comes first: its start step registers it before the camera and the finish
    // line subscribe to its events in theirs.
    GameObject* controller = Create("LevelManager", kControllerPosition);
    auto* level = controller->AddComponent<LevelManager>();
    level->niceStackingThreshold = kNiceStackingThreshold;
    level->niceStackingAngleThreshold = kNiceStackingAngleThreshold;
    level->shipAngleThreshold = kShipAngleThreshold;

    BuildSound();
    BuildCameraRig();
    BuildLight();
    level->waterMeshes = BuildWater();
    BuildPlaySpace();
    BuildFinishLine();
    CreateVolume("BubblesTrigger", "BubblesTrigger", kBubblesZoneCenter, kBubblesZoneSize);
    BuildDropSpots();
    BuildWorldSpaceUi(*level);
    BuildEffects();
    BuildCraneHook();
    controller->AddComponent<DepartureFastForward>();
}

}  // namespace game
