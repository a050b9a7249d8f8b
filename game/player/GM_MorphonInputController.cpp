/*
 * Answers each command query by finding the creature's player and passing that player's id to the
 * input manager. The lookup is repeated on every call, so a change of player or of the disabled
 * flag counts at once.
 */
#include "game/player/GM_MorphonInputController.h"

#include "game/flow/input/GM_InputManager.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_Player.h"

// On false, id is left as the caller set it.
bool gmMorphonInputController::PlayerId(int& id) const {
  if (m_disabled || m_creature == nullptr) return false;
  const gmPlayer* player = m_creature->GetPlayer();
  if (player == nullptr || gmInputManager::GetInstance() == nullptr) return false;
  id = player->GetPlayerID();
  return true;
}

bool gmMorphonInputController::WasPressed(int command) const {
  int id = 0;
  // PlayerId must come first: the manager is dereferenced only once it has been found to exist.
  return PlayerId(id) && gmInputManager::GetInstance()->WasPressed(id, command);
}

bool gmMorphonInputController::WasReleased(int command) const {
  int id = 0;
  return PlayerId(id) && gmInputManager::GetInstance()->WasReleased(id, command);
}

bool gmMorphonInputController::IsDown(int command) const {
  int id = 0;
  return PlayerId(id) && gmInputManager::GetInstance()->IsDown(id, command);
}

float gmMorphonInputController::GetAxis(int command) const {
  int id = 0;
  return PlayerId(id) ? gmInputManager::GetInstance()->GetAxis(id, command) : 0.0f;
}
