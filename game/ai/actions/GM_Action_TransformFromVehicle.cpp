#include "game/ai/actions/GM_Action_TransformFromVehicle.h"

#include "game/actors/GM_ActorSimple.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"

gmAction_TransformFromVehicle* gmAction_TransformFromVehicle::GetAction(gmCreatureAI* creature) {
  gmAction_TransformFromVehicle* action = s_pool.GetObject();
  action->m_flags = 0;
  action->m_owner = creature;
  action->m_state = 0;
  return action;
}

gmAIAction* gmAction_TransformFromVehicle::Clone(gmCreatureAI* creature) {
  gmAction_TransformFromVehicle* copy = GetAction(creature);
  copy->m_flags |= c_flagClone;
  return copy;
}

void gmAction_TransformFromVehicle::Update(float) {
  gmActorSimple* actor = dynamic_cast<gmActorSimple*>(GetActor());
  if (m_state == 0) {
    m_owner->SetStateFlag(gmCreatureAI::AISTATE_TRANSFORMING);
    if (actor != nullptr) actor->StartTransformToRobot(false);
    m_state = 1;
  } else if (m_state == 1) {
    if (actor == nullptr || !actor->IsTransformActive()) {
      gmCreatureMessageManager::SendMessage(m_owner, gmCreatureMessage::MSG_TRANSFORMED, m_owner);
      m_owner->ClearStateFlag(gmCreatureAI::AISTATE_TRANSFORMING | c_formChangeFlag);
      Finish();
    }
  }
}

void gmAction_TransformFromVehicle::Release() {
  // Taken out of the plan before the change of form ended: the creature must not stay transforming for good
  // (no punches, no hit reactions).
  if (m_state == 1) m_owner->ClearStateFlag(gmCreatureAI::AISTATE_TRANSFORMING);
  s_pool.ReturnObject(this);
}
