#include "game/ai/actions/GM_Action_ShieldArmUnwrap.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/ai/commands/GM_EvadeCommand.h"
#include "game/ai/creature/GM_CreatureAI.h"

gmAction_ShieldArmUnwrap* gmAction_ShieldArmUnwrap::GetAction(gmCreatureAI* creature, const mlVector3D& landing) {
  gmAction_ShieldArmUnwrap* action = s_pool.GetObject();
  action->m_state = 0;
  action->m_landing = landing;
  action->m_flags = 0;
  action->m_owner = creature;
  return action;
}

gmAIAction* gmAction_ShieldArmUnwrap::Clone(gmCreatureAI* creature) {
  gmAction_ShieldArmUnwrap* copy = GetAction(creature, m_landing);
  copy->m_flags |= c_flagClone;
  return copy;
}

void gmAction_ShieldArmUnwrap::DoJump() {
  gmEvadeCommand* command = gmEvadeCommand::OfActor(GetActor(), c_commandIndex);
  if (command == nullptr) return;
  const gmEvadeCommand::OrientationModifier modifier = gmEvadeCommand::Modifier_None;
  command->StartFlatLeap(GetActor()->GetPosition(), m_landing, modifier);
}

void gmAction_ShieldArmUnwrap::Update(float) {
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

void gmAction_ShieldArmUnwrap::Release() {
  m_owner->ClearStateFlag(gmCreatureAI::AISTATE_AIRBORNE);
  s_pool.ReturnObject(this);
}
