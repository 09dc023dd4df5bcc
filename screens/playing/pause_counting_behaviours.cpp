/*
 * Turns pause and unpause messages into the scene's time scale by counting them.
 * TimeScaleBehaviour owns the counter, and PauseGameBehaviour sends it one message on entry and
 * the opposite one on exit. EnableInputBehaviour follows the same pairing for input.
 */
#include "screens/playing/pause_counting_behaviours.h"

#include <algorithm>

#include "model/main_machine/messages.h"
#include "screens/common/scene_of.h"

namespace Ombrel::Controllers::MainMachine {

void TimeScaleBehaviour::Enter() {
    AddMessageHandler<PauseGameMsg>([this](const PauseGameMsg&) { PauseTime(); });
    AddMessageHandler<UnpauseGameMsg>([this](const UnpauseGameMsg&) { UnpauseTime(); });
}

void TimeScaleBehaviour::Exit() {
    SetTimeScale(1.0f);
}

void TimeScaleBehaviour::PauseTime() {
    ++_pauseCounter;
    SetTimeScale(0.0f);
}

// With two pauses outstanding, the first call goes from 2 to 1 and time stays stopped; the second
// goes from 1 to 0 and restores 1.0. A surplus call leaves the counter at 0, so it cannot cancel a
// later pause.
void TimeScaleBehaviour::UnpauseTime() {
    const int old = _pauseCounter;
    _pauseCounter = std::max(0, _pauseCounter - 1);
    if (old <= 1)
        SetTimeScale(1.0f);
}

void TimeScaleBehaviour::SetTimeScale(float scale) {
    if (engine::Scene* scene = SceneOf(*stm))
        scene->GetTime().SetTimeScale(scale);
}

void PauseGameBehaviour::Enter() {
    SendMessage(PauseGameMsg{});
}

void PauseGameBehaviour::Exit() {
    SendMessage(UnpauseGameMsg{});
}

void EnableInputBehaviour::Enter() {
    SendMessage(EnableInputMsg(true));
}

void EnableInputBehaviour::Exit() {
    SendMessage(EnableInputMsg(false));
}

}  // namespace Ombrel::Controllers::MainMachine
