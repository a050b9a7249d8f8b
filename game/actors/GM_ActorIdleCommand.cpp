/*
 * Starts and stops the idle animation by index, tracking the state in m_active; stopping a command
 * that is not active leaves the mixer alone.
 */
#include "game/actors/GM_ActorIdleCommand.h"

#include "game/actors/GM_AnimationMixer.h"

bool gmActorIdleCommand::StartCommand() {
  gmCommandBase::StartCommand();
  m_active = true;
  if (m_mixer != nullptr) m_mixer->StartAnim(c_idleIndex, c_defaultStartAnimDesc);
  return true;
}

void gmActorIdleCommand::SnapStop() {
  if (m_active && m_mixer != nullptr) m_mixer->StopAnim(c_idleIndex);
  m_active = false;
}
