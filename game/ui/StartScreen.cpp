#include "game/ui/StartScreen.h"

#include "engine/services/Application.h"
#include "game/app/App.h"

namespace game {

void StartScreen::Show() {
    App::OnEscape.Add(this, &StartScreen::OnEscapeEvent);
    ScreenBase::Show();
}

void StartScreen::Hide() {
    App::OnEscape.Remove(this, &StartScreen::OnEscapeEvent);
    ScreenBase::Hide();
}

void StartScreen::OnEscapeEvent() { engine::Application::Quit(); }

}  // namespace game
