#include "game/ai/commands/GM_CommandBase.h"

#include "game/actors/GM_ActorSimple.h"

bool gmCommandBase::StartCommand() {
  if (m_actor != nullptr) m_actor->SetActiveCommand(this);
  return true;
}

anAnimationActor* gmCommandBase::GetAnimActor() const {
  return m_actor != nullptr ? m_actor->GetAnimationActor() : nullptr;
}
