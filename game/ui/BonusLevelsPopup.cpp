/*
 * Fills a list with one entry per challenge tier by copying a template, and ties the back key to
 * the time between Show and Hide. AddChallengeNames has to run before GenerateChallenges, which
 * reads names, icons, template and container. Entries are made apart from Show, so showing the
 * popup again does not add more.
 */
#include "game/ui/BonusLevelsPopup.h"

#include <stdexcept>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/App.h"
#include "game/ui/IngameScreen.h"
#include "game/ui/ScreenManager.h"

namespace game {

namespace {

const char* const kTierNames[BonusLevelsPopup::kTierCount] = {"BRONZE", "SILVER", "GOLD", "DIAMOND"};
// Positions inside the entry template; reordering the template's children means changing these
// too.
constexpr int kPictureChild = 1;
constexpr int kTextChild = 2;

}  // namespace

void BonusLevelsPopup::Show() {
    App::OnEscape.Remove(this, &BonusLevelsPopup::OnEscapeEvent);  // a second Show keeps one subscription
    App::OnEscape.Add(this, &BonusLevelsPopup::OnEscapeEvent);
    gameObject()->SetActive(true);
}

void BonusLevelsPopup::Hide() {
    App::OnEscape.Remove(this, &BonusLevelsPopup::OnEscapeEvent);
    gameObject()->SetActive(false);
}

// Covers a popup destroyed while shown, where Hide never ran and the event would keep a handler to
// a dead object.
void BonusLevelsPopup::OnDestroy() { App::OnEscape.Remove(this, &BonusLevelsPopup::OnEscapeEvent); }

void BonusLevelsPopup::AddChallengeNames() {
    for (int i = 0; i < kTierCount; ++i)
        if (!challengeNames.emplace(i, kTierNames[i]).second)
            throw std::logic_error("BonusLevelsPopup: challenge name " + std::to_string(i) + " is present already");
}

void BonusLevelsPopup::GenerateChallenges() {
    engine::GameObject* original = challengesPrefab.Get();
    engine::GameObject* parent = container.Get();
    if (!original || !parent) return;
    for (int i = 0; i < kTierCount; ++i) {
        engine::GameObject* entry = engine::Object::Instantiate(*original, &parent->transform);
        // The template is kept inactive, so its copy has to be switched on.
        entry->SetActive(true);
        engine::Transform& placement = entry->transform;
        // Needs children 0 to 2. An entry with fewer stays in the list but is not filled in.
        if (placement.childCount() <= kTextChild) continue;
        if (auto* text = placement.GetChild(kTextChild)->gameObject().GetComponent<engine::Text>())
            text->SetText(challengeNames.count(i) ? challengeNames.at(i) : std::string());
        // With too few icons the later entries keep the template's own picture.
        if (auto* picture = placement.GetChild(kPictureChild)->gameObject().GetComponent<engine::Image>())
            if (i < static_cast<int>(icons.size())) picture->sprite = icons[i];
    }
}

void BonusLevelsPopup::DeleteChallenges() {
    engine::GameObject* parent = container.Get();
    if (!parent) return;
    // Destruction waits for the end of the frame, so the child list does not shrink during this
    // loop.
    for (engine::Transform* child : parent->transform.children()) engine::Object::Destroy(&child->gameObject());
}

void BonusLevelsPopup::OnEscapeEvent() {
    if (ScreenManager* screens = App::screenManager.Get()) screens->Show<IngameScreen>();
    Hide();
}

}  // namespace game
