#include "game/ai/actions/GM_Action_Dive.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/ai/commands/GM_EvadeCommand.h"
#include "game/ai/creature/GM_CreatureAI.h"

gmAction_Dive* gmAction_Dive::GetAction(gmCreatureAI* creature, const mlVector3D& landing) {
  gmAction_Dive* action = s_pool.GetObject();
  action->m_state = 0;
  action->m_landing = landing;
  action->m_flags = 0;
  action->m_owner = creature;
  return action;
}

gmAIAction* gmAction_Dive::Clone(gmCreatureAI* creature) {
  gmAction_Dive* copy = GetAction(creature, m_landing);
  copy->m_flags |= c_flagClone;
  return copy;
}

void gmAction_Dive::DoJump() {
  gmEvadeCommand* command = gmEvadeCommand::OfActor(GetActor(), c_commandIndex);
  if (command == nullptr) return;
  const gmEvadeCommand::OrientationModifier modifier =
      m_owner->IsOfCreatureType(gmCreatureAI::c_shieldArmType) ? gmEvadeCommand::Modifier_None : gmEvadeCommand::Modifier_Facing;
  command->StartFlatLeap(GetActor()->GetPosition(), m_landing, modifier);
}

void gmAction_Dive::Update(float) {
  switch (m_state) {
    case 0:
      m_owner->SetStateFlag(gmCreatureAI::AISTATE_AIRBORNE);
      DoJump();
      m_state = 2;
      break;
    case 2: {
      gmEvadeCommand* command = gmEvadeCommand::OfActor(GetActor(), c_commandIndex);
      if (command == nullptr || !command->IsActive()) Finish();
      break;
    }
    default:
      qorFatalErrorMinimal();
  }
}

void gmAction_Dive::Release() {
  m_owner->ClearStateFlag(gmCreatureAI::AISTATE_AIRBORNE);
  s_pool.ReturnObject(this);
}
