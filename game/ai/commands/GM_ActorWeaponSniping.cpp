/*
 * Takes the knowledge model's opponent position during an evasion and the freshly updated interest
 * position otherwise, then adds the target offset to either.
 */
#include "game/ai/commands/GM_ActorWeaponSniping.h"

#include "game/actors/actors/GM_ActorInterestPointInfo.h"
#include "game/ai/creature/GM_KnowledgeModel.h"

void gmActorWeaponSniping::CalculateTarget() {
  gmKnowledgeModel* knowledge = Knowledge();
  if (knowledge != nullptr && knowledge->TargetIsUsingEvasionAbility()) {
    m_target = knowledge->GetOpponentPosition();
  } else {
    m_interest->Update();
    m_target = m_interest->GetInterestPosition();
  }
  AddTargetOffset();
}
