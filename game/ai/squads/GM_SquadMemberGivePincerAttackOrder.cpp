/*
 * Sends a member into combat with a spacing value worked out from its index, unless it is already
 * near the subject.
 */
#include "game/ai/squads/GM_SquadMemberGivePincerAttackOrder.h"

#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/GM_Positionable.h"
#include "game/ai/actions/GM_Action_Alert.h"
#include "game/ai/creature/GM_CreatureAI.h"

void gmSquadMemberGivePincerAttackOrder::Visit(gmCreatureAI* member, int index) const {
  // Squared distances are compared, so the limit is 400; without a subject no member is skipped.
  if (m_parameters.subject != nullptr &&
      (member->GetPosition() - m_parameters.subject->GetPosition()).MagnitudeSquared() < c_closeEnough * c_closeEnough)
    return;
  member->ResetBehaviour(false);
  auto* actor = dynamic_cast<gmActorSimple*>(member->GetActor());
  // A member already alert gets no second alert action.
  if (actor != nullptr && !actor->IsAlert()) {
    actor->SetAlert(true);
    member->AddToPlan(gmAction_Alert::GetAction(member));
  }
  member->SetStateFlag(gmCreatureAI::AISTATE_COMBAT);
  // Overwritten on each visit: index 0 gives 0, index 2 gives 12.
  m_parameters.value0 = c_spacing * static_cast<float>(index);
  member->ClearStateFlag(gmCreatureAI::AISTATE_PATROL);
  member->SetCurrentGoal(m_goal, &m_parameters, false);
}
