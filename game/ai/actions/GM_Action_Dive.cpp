#include "game/ai/actions/GM_Action_Dive.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/UT_CubicBezierData.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_ActorSimple.h"
#include "game/ai/commands/GM_EvadeCommand.h"
#include "game/ai/creature/GM_CreatureAI.h"

namespace gmActionDiveImpl {
gmEvadeCommand* DiveCommand(gmActorBase* actor) {
  auto* simple = dynamic_cast<gmActorSimple*>(actor);
  return simple != nullptr
             ? dynamic_cast<gmEvadeCommand*>(simple->GetCommand(static_cast<gmActorSimple::CommandIndex>(gmAction_Dive::c_commandIndex)))
             : nullptr;
}
}  // namespace gmActionDiveImpl

using namespace gmActionDiveImpl;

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
  gmEvadeCommand* command = DiveCommand(GetActor());
  if (command == nullptr) return;
  const mlVector3D start = GetActor()->GetPosition();
  // The apex is the midpoint, not raised.
  const mlVector3D middle = (start + m_landing) * 0.5f;
  mlVector3D facing = m_landing - start;
  facing.z = 0.0f;
  facing.NormaliseSafe();
  const gmEvadeCommand::OrientationModifier modifier =
      m_owner->IsOfCreatureType(gmCreatureAI::c_shieldArmType) ? gmEvadeCommand::Modifier_None : gmEvadeCommand::Modifier_Facing;
  command->Start(utCubicBezierData(start, middle, middle, m_landing), m_landing, modifier,
                 mlQuaternionFromDirection(facing, 0.0f), true);
}

void gmAction_Dive::Update(float) {
  switch (m_state) {
    case 0:
      m_owner->SetStateFlag(gmCreatureAI::AISTATE_AIRBORNE);
      DoJump();
      m_state = 2;
      break;
    case 2: {
      gmEvadeCommand* command = DiveCommand(GetActor());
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
