/*
 * Forwards to the owning creature AI; Finish needs an owner, GetActor does without.
 */
#include "game/ai/actions/GM_AIAction.h"

#include "game/ai/creature/GM_CreatureAI.h"

void gmAIAction::Finish() {
  m_owner->FinishedAction(this);
}

gmActorBase* gmAIAction::GetActor() const {
  return m_owner != nullptr ? m_owner->GetActor() : nullptr;
}
