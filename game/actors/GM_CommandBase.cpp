/*
 * Tracks a command's active state and counts its calls.
 */
#include "game/actors/GM_CommandBase.h"

#include "game/actors/GM_ActorEvenSimpler.h"

void gmCommandBase::Update(float) {
  ++m_updateCount;
}

void gmCommandBase::StartCommand() {
  // The actor learns of the command before Start runs, so an overriding Start finds it registered.
  if (m_actor != nullptr) m_actor->SetActiveCommand(this);
  Start();
}

void gmCommandBase::SnapStop() {
  ++m_snapStopCount;
  m_active = false;
}

void gmCommandBase::Initialise() {
  ++m_initialiseCount;
}
