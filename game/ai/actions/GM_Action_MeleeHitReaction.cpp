/*
 * The hit reaction is started while the action is being made, so cloning it plays the reaction on
 * the other creature at once. Update only waits, and an actor without the command lets the action
 * finish at its first Update.
 */
#include "game/ai/actions/GM_Action_MeleeHitReaction.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/actors/animation/GM_MeleeHitReaction.h"

namespace gmActionMeleeHitReactionImpl {
gmMeleeHitReaction* Reaction(gmActorBase* actor) {
  auto* simple = dynamic_cast<gmActorSimple*>(actor);
  return simple != nullptr ? dynamic_cast<gmMeleeHitReaction*>(simple->GetMeleeHitReactionCommand()) : nullptr;
}
}  // namespace gmActionMeleeHitReactionImpl

using namespace gmActionMeleeHitReactionImpl;

gmAction_MeleeHitReaction* gmAction_MeleeHitReaction::GetAction(gmCreatureAI* creature, const gmDamageDetails& details) {
  gmAction_MeleeHitReaction* action = s_pool.GetObject();
  action->m_state = 0;
  action->m_details = details;
  action->m_flags = 0;
  action->m_owner = creature;
  // The push is the direction scaled by the strength: (1, 0, 0) with strength 5 gives (5, 0, 0).
  // Unlike the knock-down, a missing command is tolerated here.
  if (gmMeleeHitReaction* command = Reaction(creature->GetActor()))
    command->Start(details.direction * details.pushStrength, details.amount);
  return action;
}

gmAIAction* gmAction_MeleeHitReaction::Clone(gmCreatureAI* creature) {
  gmAction_MeleeHitReaction* copy = GetAction(creature, m_details);
  copy->m_flags |= c_flagClone;
  return copy;
}

void gmAction_MeleeHitReaction::Update(float) {
  if (m_state != 0) qorFatalErrorMinimal();
  gmMeleeHitReaction* command = Reaction(GetActor());
  if (command == nullptr || !command->IsActive()) Finish();
}
