/*
 * Builds one fixed scene in code and hands back pointers to the parts a test may want to look at
 * or change. Build makes the camera first, then a sun that also carries the fog, then the solid
 * shapes through AddMesh, and last a line, a particle emitter and a floating text. The heights
 * depend on each other: each solid rests on the top of the one below it, so moving one means
 * moving what stands on it.
 */
#pragma once
// A small bright harbour for the window tests: water, quay, a ship with cargo, sky and sun.
#include "engine/core/GameObject.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Light.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/TextMesh.h"

namespace demo {

using namespace engine;

inline constexpr Color kWater = Color::Hex(0x2A8FC4);
inline constexpr Color kHull = Color::Hex(0xD8453A);
inline constexpr Color kQuay = Color::Hex(0xE9C88E);
inline constexpr Color kSkyTop = Color::Hex(0x3D8FE0);
inline constexpr Color kSkyHorizon = Color::Hex(0xCDEBF8);

// The position is local, so with a parent it is relative to that parent; Build passes none.
inline MeshRenderer* AddMesh(const char* name, std::shared_ptr<Mesh> mesh, const Color& color, const Vec3& position,
                             Transform* parent = nullptr) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform.localPosition = position;
    // The MeshFilter fetched below is not added here, so the code counts on it being there once
    // the MeshRenderer has been added; fetching it earlier would find none.
    auto* renderer = object->AddComponent<MeshRenderer>();
    object->GetComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    renderer->material().color = color;
    return renderer;
}

// Plain pointers to components that belong to their game objects; they are of use only while those
// objects live.
struct Harbour {
    Camera* camera;
    MeshRenderer* water;
    MeshRenderer* hull;
    MeshRenderer* quay;
};

inline Harbour Build() {
    Harbour harbour{};
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    // The x of 18.5 is shared with water, quay, hull and text, which keeps them centred. With the
    // 14 degree tilt the middle of the view drops about 34 × tan 14° = 8.5 by the ship's z of 0,
    // so it meets the ship near y = 4.5.
    cameraObject->transform.localPosition = {18.5f, 13.0f, -34.0f};
    cameraObject->transform.SetLocalEulerAngles({14.0f, 0.0f, 0.0f});
    harbour.camera = cameraObject->AddComponent<Camera>();
    harbour.camera->fieldOfView = 55.0f;
    harbour.camera->skyTopColor = kSkyTop;
    harbour.camera->skyHorizonColor = kSkyHorizon;

    GameObject* sun = GameObject::Create("Sun");
    sun->transform.SetLocalEulerAngles({50.0f, 40.0f, 0.0f});
    auto* light = sun->AddComponent<Light>();
    // The fog has the sky's horizon colour, so distant water fades into the sky. The plane ends at
    // z = 60 + 200 = 260, which is 294 from the camera and past fogEnd, while the ship, 34 away,
    // is nearer than fogStart.
    light->fogColor = kSkyHorizon;
    light->fogStart = 60.0f;
    light->fogEnd = 220.0f;

    harbour.water = AddMesh("Water", Mesh::Plane({400.0f, 400.0f}, 90), kWater, {18.5f, 0.0f, 60.0f});
    Material& water = harbour.water->material();
    water.water = true;
    water.secondaryColor = Color::Hex(0x7FD3EE);
    // Replaces the opaque colour that AddMesh has just set.
    water.color = kWater.WithAlpha(0.92f);
    harbour.water->castShadows = false;

    // A box 3 high centred at 0.4 has its top at 1.9, the ground level for bollards, warehouse and
    // waiting boxes.
    harbour.quay = AddMesh("Quay", Mesh::Box({160.0f, 3.0f, 24.0f}), kQuay, {18.5f, 0.4f, 34.0f});
    AddMesh("QuayEdge", Mesh::Box({160.0f, 0.5f, 0.8f}), Color::Hex(0x9A7B5A), {18.5f, 2.1f, 22.2f});
    for (int i = 0; i < 6; ++i)
        AddMesh("Bollard", Mesh::Cylinder(0.35f, 0.8f, 8), Color::Hex(0x3B4654), {2.0f + i * 7.0f, 2.3f, 23.0f});
    AddMesh("Warehouse", Mesh::Box({14.0f, 8.0f, 8.0f}), Color::Hex(0xF2EDE4), {8.0f, 5.9f, 38.0f});
    AddMesh("WarehouseRoof", Mesh::Wedge({14.0f, 2.5f, 8.0f}), Color::Hex(0x4C7FB8), {8.0f, 11.15f, 38.0f});

    // The hull spans y from -0.9 to 2.1, so it sits 0.9 deep in the water; the deck on it ends at
    // 2.4.
    harbour.hull = AddMesh("Hull", Mesh::PointedPrism({16.0f, 3.0f, 6.0f}, 0.3f, 3.5f), kHull, {18.5f, 0.6f, 0.0f});
    AddMesh("Deck", Mesh::Box({11.0f, 0.3f, 5.4f}), Color::Hex(0xF4F1EA), {17.5f, 2.25f, 0.0f});
    AddMesh("Cabin", Mesh::Box({3.0f, 3.0f, 4.0f}), Color::Hex(0xFFFFFF), {12.5f, 3.9f, 0.0f});
    const Color cargo[] = {Color::Hex(0xF29B30), Color::Hex(0x2FB5A4), Color::Hex(0xF4D03F), Color::Hex(0x8E5BD8)};
    // The remainder picks the column and the whole-number division the layer: i = 3 gives x =
    // 18.6, y = 4.8, z = 0.2, on top of box 1.
    for (int i = 0; i < 4; ++i)
        AddMesh("Cargo", Mesh::Box({2.4f, 1.6f, 2.4f}), cargo[i], {16.0f + (i % 2) * 2.6f, 3.2f + (i / 2) * 1.6f, (i % 2) * 0.4f - 0.2f});
    for (int i = 0; i < 5; ++i)
        AddMesh("Waiting", Mesh::Box({2.4f, 2.4f, 5.0f}), cargo[i % 4], {27.0f + i * 3.0f, 3.1f, 30.25f});

    GameObject* indicator = GameObject::Create("Indicator");
    auto* line = indicator->AddComponent<LineRenderer>();
    // Runs straight down from the hanging box to the deck's top at 2.4, fading on the way.
    line->positions = {Vec3(22.0f, 15.0f, 0.0f), Vec3(22.0f, 2.4f, 0.0f)};
    line->startColor = Color::Hex(0xFFFFFF);
    line->endColor = Color::Hex(0xFFFFFF).WithAlpha(0.2f);
    line->SetWidth(0.12f);
    AddMesh("Hanging", Mesh::Box({2.4f, 1.6f, 2.4f}), Color::Hex(0x2FB5A4), {22.0f, 15.0f, 0.0f});

    GameObject* puff = GameObject::Create("bubbles");
    puff->transform.localPosition = {9.5f, 0.2f, 0.0f};
    // A quarter turn about x makes the emitter's local z axis vertical.
    puff->transform.SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    auto* particles = puff->AddComponent<ParticleSystem>();
    particles->startColor = Color::Hex(0xFFFFFF).WithAlpha(0.9f);
    particles->emissionRate = 25.0f;
    particles->startSpeed = 1.2f;

    GameObject* text = GameObject::Create("NiceStackingText");
    text->transform.localPosition = {18.5f, 9.5f, 0.0f};
    auto* textMesh = text->AddComponent<TextMesh>();
    textMesh->text = "NICE STACK";
    textMesh->characterSize = 1.2f;
    textMesh->color = Color::Hex(0xFFE14D);
    return harbour;
}

}  // namespace demo
