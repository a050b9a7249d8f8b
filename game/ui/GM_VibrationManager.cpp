/*
 * Looks the action up in a constant table and passes its pair to the input manager, doing nothing
 * when there is none.
 */
#include "game/ui/GM_VibrationManager.h"

#include "game/flow/input/GM_InputManager.h"

const gmVibrationManager::Setting gmVibrationManager::c_settings[Action_Count] = {
    {1.0f, 0.001f}, {1.0f, 0.001f}, {0.06f, 0.15f}, {0.06f, 0.15f},
    {0.06f, 0.075f}, {0.06f, 0.15f}, {0.06f, 0.001f}, {1.0f, 0.15f},
};

void gmVibrationManager::Vibrate(int player, Action action) {
  if (action < 0 || action >= Action_Count) return;
  gmInputManager* input = gmInputManager::GetInstance();
  if (input == nullptr) return;
  input->Vibrate(player, c_settings[action].strength, c_settings[action].duration);
}

void gmVibrationManager::Kill() {
  if (gmInputManager* input = gmInputManager::GetInstance()) input->StopAllVibrating();
}
