/*
 * The first Update fetches and starts the launch command, and the following ones wait for it to
 * become inactive before they finish the action.
 */
#include "game/ai/actions/GM_Action_Launch.h"

#include "game/ai/commands/GM_MoveCommand.h"
#include "game/enemies/soldiers/GM_FlyingActor.h"

gmAction_Launch* gmAction_Launch::GetAction(gmCreatureAI* owner, utPathResult* path) {
  gmAction_Launch* action = s_pool.GetObject();
  action->Setup(owner, path);
  return action;
}

gmAIAction* gmAction_Launch::Clone(gmCreatureAI* creature) {
  gmAction_Launch* copy = GetAction(creature, m_path);
  copy->m_flags |= c_flagClone;
  return copy;
}

void gmAction_Launch::Update(float) {
  if (m_state == 0) {
    if (gmFlyingActor* flyer = FlyingActor()) m_command = dynamic_cast<gmMoveCommand*>(flyer->GetLaunchCommand());
    if (m_command != nullptr) {
      // The ground mode changes before the command starts, so the take-off does not begin in the
      // mode for the ground.
      SetGroundMode(2);
      m_command->Start(m_path);
    }
    m_state = 1;
    return;
  }
  // Set again while waiting, so a ground mode changed elsewhere does not last through the
  // take-off.
  SetGroundMode(2);
  if (m_command != nullptr && !m_command->IsActive()) FinishAirborne();
}

void gmAction_Launch::Release() {
  gmFlyingAction::Release();
  s_pool.ReturnObject(this);
}
