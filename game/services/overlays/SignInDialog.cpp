/*
 * Asks the player whether to sign in and passes the answer to the local game services. The dialog
 * keeps no state of its own about the question: LateUpdate copies the service's pending flag onto
 * the panel, and the buttons just answer the service. A click therefore does not hide the panel
 * itself; it goes away at the first LateUpdate that finds nothing pending.
 */
#include "game/services/overlays/SignInDialog.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/overlays/OverlayControls.h"
#include "platform/LocalGameServices.h"

namespace game {

SignInDialog* SignInDialog::Create(engine::Transform& canvas, platform::LocalGameServices& services) {
    engine::RectTransform* root = OverlayControls::Element(canvas, "SignInOverlay");
    root->Stretch();
    auto* dialog = root->gameObject()->AddComponent<SignInDialog>();
    // Must be set before the first LateUpdate, which reads it without a null check.
    dialog->_services = &services;
    dialog->Build();
    return dialog;
}

void SignInDialog::Build() {
    engine::Image* dim = OverlayControls::Backdrop(transform(), "Dim", OverlayControls::kShade.WithAlpha(0.55f));
    // The box is a child of the backdrop, so one SetActive switches both. The component sits on
    // the root above them, which stays active; on the panel itself, LateUpdate would stop with it
    // and could not show it again.
    _panel = dim->gameObject();
    engine::Image* box = OverlayControls::Panel(dim->transform(), "Dialog", OverlayControls::kPaper);
    box->rectTransform().Place({0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 620.0f});
    engine::Transform& dialog = box->transform();

    engine::Text* title = OverlayControls::Label(dialog, "Title", "Game services", 80.0f, OverlayControls::kInk);
    title->rectTransform().Place({0.5f, 1.0f}, {0.0f, -50.0f}, {760.0f, 110.0f});
    engine::Text* line = OverlayControls::Label(dialog, "Question", "Sign in to save your progress\nand collect achievements?",
                                                52.0f, OverlayControls::kInk);
    line->rectTransform().Place({0.5f, 0.5f}, {0.0f, 30.0f}, {760.0f, 200.0f});

    _cancel = OverlayControls::TextButton(dialog, "Cancel", "ButtonBlue", "CANCEL");
    _cancel->rectTransform().Place({0.0f, 0.0f}, {50.0f, 50.0f}, {360.0f, 150.0f});
    _cancel->onClick.Add([this] { Answer(false); }, this);
    _accept = OverlayControls::TextButton(dialog, "Accept", "ButtonGreen", "SIGN IN");
    _accept->rectTransform().Place({1.0f, 0.0f}, {-50.0f, 50.0f}, {360.0f, 150.0f});
    _accept->onClick.Add([this] { Answer(true); }, this);
    _panel->SetActive(false);
}

void SignInDialog::LateUpdate() {
    const bool pending = _services->SignInDialogPending();
    if (_panel->activeSelf() != pending) _panel->SetActive(pending);
}

bool SignInDialog::isShown() const { return _panel->activeSelf(); }

void SignInDialog::Answer(bool accept) {
    // The panel can lag behind the service until the next LateUpdate, so a click may arrive when
    // the question is already settled; it is then ignored.
    if (_services->SignInDialogPending()) _services->AnswerSignInDialog(accept);
}

}  // namespace game
