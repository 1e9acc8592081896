/*
 * Checks scene components as game code uses them: created on an object or added by name from JSON,
 * then stepped with Frames and read back. Renderers and filters share materials and meshes until a
 * caller asks for its own copy; cameras map between world and screen; render lists follow which
 * components are active. Time-based tests count sixty frames to a second. Audio tests install a
 * local NullAudioBackend for the whole process and must take it out again before it leaves scope.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/scene/AudioSource.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Light.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneComponents.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/TextMesh.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class SceneComponents : public testing_support::EngineFixture {};

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST_F(SceneComponents, MaterialInstanceIsPerObjectAndSharedUntilAsked) {
    GameObject* original = GameObject::Create("Crate");
    auto* renderer = original->AddComponent<MeshRenderer>();
    ASSERT_NE(original->GetComponent<MeshFilter>(), nullptr) << "a renderer brings its mesh filter";
    auto shared = std::make_shared<Material>();
    shared->color = Color::Hex(0x336699);
    renderer->SetSharedMaterial(shared);
    GameObject* copy = Object::Instantiate(*original);
    auto* copyRenderer = copy->GetComponent<MeshRenderer>();
    EXPECT_EQ(copyRenderer->sharedMaterial(), shared) << "copies share the material";

    // Asking for material() is what gives this renderer its own copy; from then on its
    // sharedMaterial() returns that copy, while the original keeps the old colour.
    copyRenderer->material().color = Color::Rgb(1, 1, 1);
    EXPECT_EQ(shared->color, Color::Hex(0x336699)) << "the flash changes the one piece only";
    EXPECT_EQ(renderer->sharedMaterial()->color, Color::Hex(0x336699));
    EXPECT_EQ(copyRenderer->sharedMaterial()->color, Color::Rgb(1, 1, 1));
    // The same instance on every later call.
    Material* first = &copyRenderer->material();
    EXPECT_EQ(&copyRenderer->material(), first);

    // A copy of an object that has its own instance shares that instance until it asks for its own.
    GameObject* copyOfCopy = Object::Instantiate(*copy);
    auto* third = copyOfCopy->GetComponent<MeshRenderer>();
    EXPECT_FALSE(third->hasOwnMaterial());
    third->material().color = Color::Rgb(0, 0, 0);
    EXPECT_EQ(copyRenderer->material().color, Color::Rgb(1, 1, 1));
}

TEST_F(SceneComponents, OwnMeshIsACopyOfTheSharedOne) {
    GameObject* object = GameObject::Create("Jelly");
    auto* filter = object->AddComponent<MeshFilter>();
    auto shared = Mesh::Box(Vec3(1.0f));
    filter->SetSharedMesh(shared);
    // mesh() copies the shared mesh and puts the copy in its place, so sharedMesh() below returns
    // the squashed one. The unit box reaches up to 0.5; halving the copy gives 0.25 and leaves the
    // original at 0.5.
    Mesh& own = filter->mesh();
    EXPECT_NE(&own, shared.get());
    std::vector<Vec3> squashed = own.vertices();
    for (Vec3& v : squashed) v.y *= 0.5f;
    own.SetVertices(squashed);
    own.RecalculateBounds();
    EXPECT_FLOAT_EQ(shared->bounds().max.y, 0.5f);
    EXPECT_FLOAT_EQ(filter->sharedMesh()->bounds().max.y, 0.25f);
}

TEST_F(SceneComponents, CameraProjectionRoundTrip) {
    GameObject* rig = GameObject::Create("Camera");
    rig->tag = "MainCamera";
    auto* camera = rig->AddComponent<Camera>();
    rig->transform.localPosition = {18.5f, 10.0f, -30.0f};
    rig->transform.SetLocalEulerAngles({12.0f, 0.0f, 0.0f});
    EXPECT_EQ(Camera::main(), camera);

    const Vec3 world{22.0f, 3.0f, 1.5f};
    // The z of a screen point is its depth in front of the camera; ScreenToWorldPoint needs it to
    // get back to the same point.
    const Vec3 screen = camera->WorldToScreenPoint(world);
    EXPECT_GT(screen.z, 0.0f);
    EXPECT_GT(screen.x, 0.0f);
    EXPECT_LT(screen.x, 540.0f);
    ExpectNear(camera->ScreenToWorldPoint(screen), world, 1e-3f);

    const Ray ray = camera->ScreenPointToRay(Vec2(screen));
    const Vec3 toWorld = glm::normalize(world - ray.origin);
    ExpectNear(ray.direction, toWorld, 1e-4f);
}

TEST_F(SceneComponents, CameraScreenAxesFollowTheSceneConvention) {
    GameObject* rig = GameObject::Create("Camera");
    auto* camera = rig->AddComponent<Camera>();
    rig->transform.localPosition = {0.0f, 0.0f, -10.0f};
    // Looking along +z: +x is to the right of the picture, +y up, and the centre is mid-screen.
    const Vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
    // The screen is 540 by 960, so its middle is (270, 480); z is the 10 units from the camera to
    // the origin.
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 0}).x, centre.x);
    EXPECT_GT(camera->WorldToScreenPoint({0, 1, 0}).y, centre.y);
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -20}).z, 0.0f) << "behind the camera";
    // The picture's top edge is half the field of view above the axis.
    const Ray top = camera->ScreenPointToRay({270.0f, 960.0f});
    // Screen y grows upwards, so 960 is the top edge. The camera looks along +z, so atan2(y, z) is
    // the ray's rise above the axis: 30 degrees, half of a 60 degree vertical field of view.
    EXPECT_NEAR(glm::degrees(std::atan2(top.direction.y, top.direction.z)), 30.0f, 1e-3f);
}

TEST_F(SceneComponents, MainCameraPrefersTheTaggedOne) {
    GameObject::Create("Other")->AddComponent<Camera>();
    GameObject* tagged = GameObject::Create("Main");
    tagged->tag = "MainCamera";
    auto* main = tagged->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), main);
    // With the tagged camera inactive, main() falls back to the untagged one instead of returning
    // null.
    tagged->SetActive(false);
    EXPECT_NE(Camera::main(), nullptr);
    EXPECT_NE(Camera::main(), main);
}

TEST_F(SceneComponents, RenderListsFollowActiveAndEnabled) {
    GameObject* object = GameObject::Create("Line");
    auto* line = object->AddComponent<LineRenderer>();
    auto contains = [&] {
        const auto& all = SceneList<LineRenderer>::All();
        return std::find(all.begin(), all.end(), line) != all.end();
    };
    EXPECT_TRUE(contains());
    line->SetEnabled(false);
    EXPECT_FALSE(contains());
    line->SetEnabled(true);
    object->SetActive(false);
    EXPECT_FALSE(contains());
    object->SetActive(true);
    EXPECT_TRUE(contains());
    Object::Destroy(object);
    Frames(1);
    EXPECT_TRUE(SceneList<LineRenderer>::All().empty());
}

TEST_F(SceneComponents, NonLoopingParticlesStopAfterTheMainDuration) {
    GameObject* object = GameObject::Create("DustPuff");
    auto* particles = object->AddComponent<ParticleSystem>();
    particles->looping = false;
    // Emission runs for 0.5 s and a particle lives 0.25 s, so nothing should be left soon after
    // 0.75 s. At 20 per second, the first 0.25 s give about 5 particles.
    particles->duration = 0.5f;
    particles->emissionRate = 20.0f;
    particles->startLifetime = 0.25f;
    particles->Play();
    Frames(15);  // 0.25 s
    EXPECT_TRUE(particles->isEmitting());
    EXPECT_GT(particles->particleCount(), 0);
    Frames(30);  // 0.75 s: emission has ended, the last particles die within 0.3 s
    EXPECT_FALSE(particles->isEmitting());
    Frames(30);
    EXPECT_EQ(particles->particleCount(), 0);
    EXPECT_FALSE(particles->isPlaying());
}

TEST_F(SceneComponents, ParticleEmissionFollowsTheRateAndStopKeepsLiveParticles) {
    GameObject* object = GameObject::Create("bubbles");
    auto* particles = object->AddComponent<ParticleSystem>();
    EXPECT_TRUE(particles->isPlaying()) << "plays on awake";
    // The system started itself on awake with its default settings; stopping and clearing makes
    // the count start from zero.
    particles->Stop();
    particles->Clear();
    particles->emissionRate = 10.0f;
    particles->startLifetime = 100.0f;
    particles->Play();
    Frames(60);
    // 60 frames are 1 s, at 10 per second about 10 particles; the margin of one allows for
    // rounding between frames. None dies, as each lives 100 s.
    EXPECT_NEAR(particles->particleCount(), 10, 1);
    particles->emissionRate = 0.0f;
    Frames(60);
    EXPECT_NEAR(particles->particleCount(), 10, 1) << "rate 0 emits nothing more";
    particles->Stop();
    EXPECT_FALSE(particles->isPlaying());
    Frames(1);
    EXPECT_GT(particles->particleCount(), 0) << "a stop lets live particles finish";
}

TEST_F(SceneComponents, ParticlesFallWithGravityAndFade) {
    GameObject* object = GameObject::Create("Spark");
    auto* particles = object->AddComponent<ParticleSystem>();
    // Stopped so that the particle from Emit is alone; no speed and no radius leave gravity as the
    // one thing that moves it from the origin.
    particles->Stop();
    particles->startSpeed = 0.0f;
    particles->shapeRadius = 0.0f;
    particles->gravityModifier = 1.0f;
    particles->startLifetime = 10.0f;
    particles->Emit(1);
    particles->Simulate(1.0f);
    ASSERT_EQ(particles->particleCount(), 1);
    const auto& p = particles->particles()[0];
    // Simulate takes the second as one step and updates velocity before position: the speed
    // becomes -9.81, then moves the particle for 1 s. Exact free fall, or many small steps, would
    // give about -4.9.
    EXPECT_NEAR(p.position.y, -9.81f, 1e-3f);
    EXPECT_LT(particles->ColorOf(p).a, 1.0f);
}

TEST_F(SceneComponents, PrefabPlayOnAwakeFalseLeavesTheEffectStopped) {
    GameObject* object = GameObject::Create("Fx");
    const auto fields = nlohmann::json::parse(R"({"playOnAwake": false, "duration": 3})");
    RegisterSceneComponents();
    // The names must be registered before Add can find them. Add gives back a general component
    // pointer, so the cast relies on the name matching the type.
    auto* particles = static_cast<ParticleSystem*>(ComponentRegistry::Global().Add("ParticleSystem", *object, PrefabFields(fields)));
    ASSERT_NE(particles, nullptr);
    EXPECT_FALSE(particles->isPlaying());
    EXPECT_FLOAT_EQ(particles->duration, 3.0f);
}

TEST_F(SceneComponents, OneShotsOverlapAndAreRecorded) {
    NullAudioBackend backend;
    backend.SetClipLength("fall_wood", 0.5f);
    AudioBackend::Install(&backend);
    GameObject* object = GameObject::Create("Sound");
    auto* source = object->AddComponent<AudioSource>();
    source->PlayOneShot("fall_wood");
    Frames(12);  // 0.2 s
    // Started at 0.2 s, so it ends at 0.7 s while the first ends at 0.5 s. The checks at 0.6 s and
    // 0.8 s fall after one and after both.
    source->PlayOneShot("fall_wood");
    EXPECT_EQ(backend.voiceCount(), 2) << "the second shot does not cut the first";
    Frames(24);  // 0.6 s: the first has ended, the second not
    EXPECT_TRUE(source->isPlaying());
    Frames(12);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->history(), (std::vector<std::string>{"fall_wood", "fall_wood"}));
    AudioBackend::Install(nullptr);
}

TEST_F(SceneComponents, MutedLoopKeepsPlayingSilentlyAndComesBack) {
    NullAudioBackend backend;
    AudioBackend::Install(&backend);
    GameObject* object = GameObject::Create("Wind");
    auto* wind = object->AddComponent<AudioSource>();
    wind->clip = "wind";
    wind->loop = true;
    wind->SetVolume(0.4f);
    wind->playOnAwake = true;
    // playOnAwake was set after AddComponent and is still obeyed, because the start waits for this
    // frame.
    Frames(1);
    ASSERT_TRUE(wind->isPlaying());
    ASSERT_EQ(backend.voiceCount(), 1);
    wind->SetMute(true);
    Frames(300);
    EXPECT_TRUE(wind->isPlaying()) << "a muted loop runs on";
    EXPECT_EQ(backend.voiceCount(), 1) << "muting does not restart the loop";
    // A one-shot while muted still takes a voice and is recorded; no frame runs before the count,
    // so it cannot have ended.
    wind->PlayOneShot("uiClick");
    wind->SetMute(false);
    EXPECT_EQ(backend.voiceCount(), 2);
    EXPECT_EQ(wind->history(), (std::vector<std::string>{"wind", "uiClick"}));
    wind->Stop();
    object->SetActive(false);
    EXPECT_EQ(backend.voiceCount(), 0) << "deactivating silences the source";
    AudioBackend::Install(nullptr);
}

TEST_F(SceneComponents, MuteAppliesToTheVoiceVolume) {
    NullAudioBackend backend;
    AudioBackend::Install(&backend);
    auto* source = GameObject::Create("Waves")->AddComponent<AudioSource>();
    source->clip = "waves";
    source->loop = true;
    source->SetVolume(0.5f);
    source->Play();
    source->PlayOneShot("splash", 0.5f);
    source->SetMute(true);
    // The backend numbers voices from 1 in order of start: 1 is the loop, 2 the splash. Muting
    // puts both at zero without ending them.
    for (AudioBackend::Voice voice = 1; voice <= 2; ++voice) EXPECT_FLOAT_EQ(backend.VolumeOf(voice), 0.0f);
    source->SetMute(false);
    EXPECT_FLOAT_EQ(backend.VolumeOf(1), 0.5f);
    // A one-shot's own volume is multiplied by the source's: 0.5 × 0.5 = 0.25.
    EXPECT_FLOAT_EQ(backend.VolumeOf(2), 0.25f);
    AudioBackend::Install(nullptr);
}

TEST_F(SceneComponents, RegisteredNamesReadTheirFields) {
    RegisterSceneComponents();
    GameObject* object = GameObject::Create("Thing");
    const auto renderer = nlohmann::json::parse(R"({"material": {"color": "#FF8000", "water": true}, "castShadows": false})");
    auto* meshRenderer = static_cast<MeshRenderer*>(ComponentRegistry::Global().Add("MeshRenderer", *object, PrefabFields(renderer)));
    EXPECT_TRUE(meshRenderer->sharedMaterial()->water);
    EXPECT_FALSE(meshRenderer->castShadows);
    // Green is 0x80, so 128 of 255, about 0.502.
    EXPECT_NEAR(meshRenderer->sharedMaterial()->color.g, 128.0f / 255.0f, 1e-6f);
    const auto filter = nlohmann::json::parse(R"({"mesh": {"shape": "cylinder", "radius": 2, "height": 1}})");
    // The renderer came first and has already brought a filter, so Add has to put these fields
    // into that one.
    ComponentRegistry::Global().Add("MeshFilter", *object, PrefabFields(filter));
    EXPECT_EQ(object->GetComponents<MeshFilter>().size(), 1u) << "the required filter is filled in, not doubled";
    EXPECT_NEAR(object->GetComponent<MeshFilter>()->sharedMesh()->bounds().max.x, 2.0f, 1e-5f);

    const auto text = nlohmann::json::parse(R"({"text": "NICE STACK", "alignment": "diagonal"})");
    EXPECT_THROW(ComponentRegistry::Global().Add("TextMesh", *object, PrefabFields(text)), std::runtime_error);
    const auto line = nlohmann::json::parse(R"({"positions": [[0,1,2],[3,4,5]], "width": 0.3, "endColor": "#00FF00"})");
    auto* lineRenderer = static_cast<LineRenderer*>(ComponentRegistry::Global().Add("LineRenderer", *object, PrefabFields(line)));
    EXPECT_EQ(lineRenderer->GetPosition(1), Vec3(3, 4, 5));
    EXPECT_FLOAT_EQ(lineRenderer->endWidth, 0.3f);
    EXPECT_EQ(lineRenderer->endColor, Color::Hex(0x00FF00));
    // Two positions make 0 and 1 the valid indices; 2 throws rather than growing the line.
    EXPECT_THROW(lineRenderer->SetPosition(2, Vec3(0.0f)), std::out_of_range);
}
