/*
 * Rewards a falling piece that enters the trigger with a sound and a short-lived text. Start finds
 * the text template and its canvas by tag, and OnTriggerEnter copies the template for each
 * accepted piece. Every copy carries its own Destroyer, so several can show at once while `clone`
 * and `textMesh` follow just the newest.
 */
#include "game/level/DropSpotBehavior.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/app/App.h"
#include "game/cargo/CargoBehavior.h"
#include "game/level/Destroyer.h"
#include "game/level/SoundManager.h"

namespace game {

void DropSpotBehavior::Start() {
    dropSpot = engine::MakeRef(engine::GameObject::FindWithTag("DropSpotText"));
    if (engine::GameObject* ui = engine::GameObject::FindWithTag("WorldSpaceUI")) canvas = engine::MakeRef(ui->GetComponent<engine::Canvas>());
}

void DropSpotBehavior::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Cargo")) return;
    // The piece's behaviour sits on the body's object, which a child collider's object is not.
    const engine::Rigidbody* body = other.attachedRigidbody();
    const engine::GameObject& piece = body ? *body->gameObject() : *other.gameObject();
    const CargoBehavior* cargo = piece.GetComponent<CargoBehavior>();
    if (!cargo || !cargo->isFalling()) return;
    // Played before the template and canvas are checked, so a scene lacking either still gives the
    // sound.
    if (SoundManager* sound = App::soundManager.Get()) sound->PlaySound("dropSpot");
    engine::GameObject* text = dropSpot.Get();
    engine::Canvas* parent = canvas.Get();
    if (!text || !parent) return;
    const engine::Quat turn = engine::QuatFromEuler({0.0f, kTextTurnDegrees, 0.0f});
    engine::GameObject* copy = engine::Object::Instantiate(*text, transform().position(), turn, &parent->gameObject()->transform);
    clone = copy->ref();
    textMesh.clear();
    for (engine::Text* element : copy->GetComponentsInChildren<engine::Text>(true)) textMesh.push_back(engine::MakeRef(element));
    if (textMesh.size() >= 1) textMesh[0]->SetText(dropText);
    // The first text element holds the words and the second the amount: a `scoreAmount` of 50
    // reads "+50<sprite=0>". A template with fewer elements is filled as far as it goes.
    if (textMesh.size() >= 2) textMesh[1]->SetText("+" + std::to_string(scoreAmount) + "<sprite=0>");
    copy->AddComponent<Destroyer>()->destroyTime = kTextSeconds;
}

}  // namespace game
