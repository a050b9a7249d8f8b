#include "game/actors/GM_ActorIdleCommand.h"

#include "game/actors/GM_AnimationMixer.h"

void gmActorIdleCommand::StartCommand() {
  gmCommandBase::StartCommand();
  if (m_mixer != nullptr) m_mixer->StartAnim(c_idleIndex, c_defaultStartAnimDesc);
}

void gmActorIdleCommand::SnapStop() {
  if (IsActive() && m_mixer != nullptr) m_mixer->StopAnim(c_idleIndex);
  gmCommandBase::SnapStop();
}
