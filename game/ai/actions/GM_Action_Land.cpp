/*
 * Aircraft flight is stopped before the land command is fetched and started; state 1 then polls
 * that command until it rests. The ground mode and the flying flag are changed before Finish, so
 * whatever comes next in the plan finds the creature on the ground.
 */
#include "game/ai/actions/GM_Action_Land.h"

#include "game/ai/commands/GM_MoveCommand.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/enemies/soldiers/GM_FlyingActor.h"

gmAction_Land* gmAction_Land::GetAction(gmCreatureAI* owner, utPathResult* path) {
  gmAction_Land* action = s_pool.GetObject();
  action->Setup(owner, path);
  return action;
}

gmAIAction* gmAction_Land::Clone(gmCreatureAI* creature) {
  gmAction_Land* copy = GetAction(creature, m_path);
  copy->m_flags |= c_flagClone;
  return copy;
}

void gmAction_Land::Update(float) {
  if (m_state == 0) {
    if (gmFlyingActor* flyer = FlyingActor()) {
      flyer->StopAllFlyAircraftCommands();
      m_command = dynamic_cast<gmMoveCommand*>(flyer->GetLandCommand());
    }
    if (m_command != nullptr) m_command->Start(m_path);
    m_state = 1;
    return;
  }
  if (m_command == nullptr || m_command->IsActive()) return;
  SetGroundMode(1);
  m_owner->ClearStateFlag(gmCreatureAI::AISTATE_FLYING);
  Finish();
}

void gmAction_Land::Release() {
  // The inherited part is released before the pool can hand this object out again.
  gmFlyingAction::Release();
  s_pool.ReturnObject(this);
}
