#include "game/ai/actions/GM_Action_ShieldArmUnwrap.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/UT_CubicBezierData.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_ActorSimple.h"
#include "game/ai/commands/GM_EvadeCommand.h"
#include "game/ai/creature/GM_CreatureAI.h"

namespace gmActionShieldArmUnwrapImpl {
gmEvadeCommand* ShieldArmUnwrapCommand(gmActorBase* actor) {
  auto* simple = dynamic_cast<gmActorSimple*>(actor);
  return simple != nullptr
             ? dynamic_cast<gmEvadeCommand*>(simple->GetCommand(static_cast<gmActorSimple::CommandIndex>(gmAction_ShieldArmUnwrap::c_commandIndex)))
             : nullptr;
}
}  // namespace gmActionShieldArmUnwrapImpl

using namespace gmActionShieldArmUnwrapImpl;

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
  gmEvadeCommand* command = ShieldArmUnwrapCommand(GetActor());
  if (command == nullptr) return;
  const mlVector3D start = GetActor()->GetPosition();
  // The apex is the midpoint, not raised.
  const mlVector3D middle = (start + m_landing) * 0.5f;
  mlVector3D facing = m_landing - start;
  facing.z = 0.0f;
  facing.NormaliseSafe();
  const gmEvadeCommand::OrientationModifier modifier = gmEvadeCommand::Modifier_None;
  command->Start(utCubicBezierData(start, middle, middle, m_landing), m_landing, modifier,
                 mlQuaternionFromDirection(facing, 0.0f), true);
}

void gmAction_ShieldArmUnwrap::Update(float) {
  switch (m_state) {
    case 0:
      m_owner->SetStateFlag(gmCreatureAI::AISTATE_AIRBORNE);
      DoJump();
      m_state = 2;
      break;
    case 2: {
      gmEvadeCommand* command = ShieldArmUnwrapCommand(GetActor());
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
