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
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSet.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAssets.h"
#include "game/level/CameraMovementBehavior.h"
#include "game/level/DropSpotBehavior.h"
#include "game/level/FinishLineBehavior.h"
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

// The rig rests over the quay; the camera sits on it set back along −z, looking at the swing
// (x 7 to 31 at y = 15) and the deck, tilted down a little, so that portrait shows it all.
const Vec3 kCameraRigPosition = CameraMovementBehavior::kPortPosition;
const Vec3 kCameraOffset{0.0f, -1.0f, -54.0f};
const Vec3 kCameraEuler{5.0f, 0.0f, 0.0f};
constexpr float kCameraFieldOfView = 50.0f;

const Vec3 kSunEuler{50.0f, -30.0f, 0.0f};

// Water: y < 0. The surface is drawn at 0; the trigger volume fills the water below it.
const Vec2 kWaterSurfaceSize{220.0f, 120.0f};
const Vec3 kWaterSurfacePosition{20.0f, 0.0f, 10.0f};
const Vec3 kWaterVolumeCenter{20.0f, -10.0f, 10.0f};
const Vec3 kWaterVolumeSize{400.0f, 20.0f, 200.0f};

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

const Color kIndicatorColor = Color::Rgb(1.0f, 1.0f, 1.0f).WithAlpha(0.6f);
constexpr float kIndicatorWidth = 0.06f;

const std::vector<std::string> kEffectClips = {"cargoRelease", "fx_cargo_splash", "cargoSuccess", "dropSpot",
                                               "fall_wood",    "fall_metal",      "fall_heavy",   "fall_soft",
                                               "fall_boom",    "niceStack",       "levelWin",     "levelFail"};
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

engine::Text* AddText(GameObject& parent, const char* name, const std::string& content, const Vec2& position, float size) {
    GameObject* object = Create(name, Vec3(0.0f), &parent.transform);
    auto* text = object->AddComponent<engine::Text>();
    text->SetText(content);
    text->fontSize = size;
    object->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, position, {600.0f, 120.0f});
    return text;
}

GameObject* AddTemplate(GameObject& canvas, const char* name, const char* tag) {
    GameObject* root = Create(name, Vec3(0.0f), &canvas.transform);
    root->tag = tag;
    root->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 260.0f});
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
    canvasObject->GetComponent<engine::RectTransform>()->SetSize({4000.0f, 3000.0f});
    canvasObject->transform.localScale = Vec3(kWorldCanvasScale);

    level.heart = SpriteSetOf("heart", "UI/Icons/heart");
    level.star = SpriteSetOf("star", "UI/Icons/star");

    GameObject* life = AddTemplate(*canvasObject, "LifeText", "LifeText");
    engine::Text* lifeText = AddText(*life, "Text", "-1<sprite=0>", {0.0f, 0.0f}, 110.0f);
    level.heartLostText = engine::MakeRef(lifeText);

    GameObject* nice = AddTemplate(*canvasObject, "NiceStackingText", "NiceStackingText");
    AddText(*nice, "Text", "NICE STACK", {0.0f, 0.0f}, 100.0f);

    GameObject* drop = AddTemplate(*canvasObject, "DropSpotText", "DropSpotText");
    AddText(*drop, "Title", "", {0.0f, 60.0f}, 90.0f);
    AddText(*drop, "Score", "", {0.0f, -60.0f}, 90.0f)->SetSpriteSet(level.star);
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
    BuildFinishLine();
    CreateVolume("BubblesTrigger", "BubblesTrigger", kBubblesZoneCenter, kBubblesZoneSize);
    BuildDropSpots();
    BuildWorldSpaceUi(*level);
    BuildEffects();
}

}  // namespace game
