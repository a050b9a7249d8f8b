#include "game/ai/actions/GM_Action_TransformBase.h"

#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"

void gmAction_TransformBase::Reset(gmCreatureAI* creature) {
  m_flags = 0;
  m_owner = creature;
  m_state = 0;
}

void gmAction_TransformBase::Update(float) {
  gmActorSimple* actor = dynamic_cast<gmActorSimple*>(GetActor());
  if (m_state == 0) {
    m_owner->SetStateFlag(gmCreatureAI::AISTATE_TRANSFORMING);
    if (actor != nullptr) StartTransform(*actor);
    m_state = 1;
  } else if (m_state == 1) {
    if (actor == nullptr || !actor->IsTransformActive()) {
      gmCreatureMessageManager::SendMessage(m_owner, gmCreatureMessage::MSG_TRANSFORMED, m_owner);
      m_owner->ClearStateFlag(gmCreatureAI::AISTATE_TRANSFORMING | c_formChangeFlag);
      Finish();
    }
  }
}

void gmAction_TransformBase::Release() {
  // Taken out of the plan before the change of form ended: the creature must not stay transforming for good
  // (no punches, no hit reactions).
  if (m_state == 1) m_owner->ClearStateFlag(gmCreatureAI::AISTATE_TRANSFORMING);
  ReturnToPool();
}
