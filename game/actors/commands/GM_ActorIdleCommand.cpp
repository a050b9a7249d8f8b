/*
 * Wraps gmIdleCommand: starting runs the base first and then plays animation 0 on the mixer, while
 * both stops end that animation before handing over to the base.
 */
#include "game/actors/commands/GM_ActorIdleCommand.h"

#include "game/actors/animation/GM_AnimationMixer.h"

bool gmActorIdleCommand::StartCommand() {
  Start();
  return true;
}

void gmActorIdleCommand::Start() {
  gmIdleCommand::Start();
  if (m_mixer != nullptr) m_mixer->StartAnim(c_idleIndex, c_defaultStartAnimDesc);
}

void gmActorIdleCommand::Stop() {
  if (m_active && m_mixer != nullptr) m_mixer->StopAnim(c_idleIndex);
  gmIdleCommand::Stop();
}

void gmActorIdleCommand::SnapStop() {
  if (m_active && m_mixer != nullptr) m_mixer->StopAnim(c_idleIndex);
  gmIdleCommand::SnapStop();
}
