/*
 * Speeds up game time by a tap while the ship departs and undoes it afterwards. Level events only
 * flip `_departing`; Update polls each frame and makes the changes to the time scale, undoing
 * first and starting second. `_fast` remembers that this component raised the scale, so other
 * users of the scale are left alone.
 */
#include "game/level/DepartureFastForward.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "game/app/App.h"
#include "game/level/LevelManager.h"

namespace game {

void DepartureFastForward::Start() {
    if (LevelManager* level = App::levelManager.Get()) {
        level->onSpawningEnded.Add(this, &DepartureFastForward::OnDeparture);
        level->onStageChanged.Add(this, &DepartureFastForward::OnStageChanged);
    }
}

bool DepartureFastForward::TapOnScene() const {
    bool began = engine::Input::GetMouseButtonDown(0);
    for (int i = 0; i < engine::Input::touchCount() && !began; ++i)
        began = engine::Input::GetTouch(i).phase == engine::TouchPhase::Began;
    if (!began) return false;
    const engine::EventSystem* ui = engine::EventSystem::Current();
    return !ui || !ui->IsPointerOverGameObject();
}

void DepartureFastForward::Stop() {
    // Only the speed this component set is undone: a pause in between keeps its own.
    if (engine::Time::timeScale() == speedUp) engine::Time::SetTimeScale(1.0f);
    _fast = false;
}

void DepartureFastForward::Update() {
    const LevelManager* level = App::levelManager.Get();
    // The ship must still exist and the attempt be open, so a sinking or a last lost heart also
    // ends the fast run.
    const bool underway = _departing && level && !level->attemptEnded() && level->actualShip.Get();
    if (_fast && !underway) Stop();
    // Starts only from a scale of exactly 1, so a tap cannot override a scale set elsewhere.
    if (!_fast && underway && engine::Time::timeScale() == 1.0f && TapOnScene()) {
        engine::Time::SetTimeScale(speedUp);
        _fast = true;
    }
}

}  // namespace game
