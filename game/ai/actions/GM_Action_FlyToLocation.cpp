/*
 * The first Update picks a move command to suit the actor and starts it on the path; the following
 * ones poll it and finish once it is inactive. An actor for which no command is found does not
 * block the plan: the second Update finishes the action.
 */
#include "game/ai/actions/GM_Action_FlyToLocation.h"

#include "game/ai/commands/GM_MoveCommand.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/enemies/soldiers/GM_FlyingActor.h"

gmAction_FlyToLocation* gmAction_FlyToLocation::GetAction(gmCreatureAI* owner, utPathResult* path, bool strafe) {
  gmAction_FlyToLocation* action = s_pool.GetObject();
  action->Setup(owner, path);
  action->m_strafe = strafe;
  return action;
}

gmAIAction* gmAction_FlyToLocation::Clone(gmCreatureAI* creature) {
  // The copy points at the same path object as this action and carries the clone flag to mark it.
  gmAction_FlyToLocation* copy = GetAction(creature, m_path, false);
  copy->m_flags |= c_flagClone;
  return copy;
}

void gmAction_FlyToLocation::Update(float) {
  if (m_state == 0) {
    if (gmFlyingActor* flyer = FlyingActor()) {
      SetGroundMode(2);
      flyer->StopAllFlyAircraftCommands();
      // A command already held is kept and started again; the choice below is made only without
      // one.
      if (m_command == nullptr) {
        // The strafe takes its target from the path's end, so a strafe without a path falls back
        // to the general flight.
        gmCommandBase* command = m_strafe && m_path != nullptr ? flyer->GetFlyingCommandStrafeTo(m_path->m_endPosition)
                                                                : flyer->GetFlyingCommand(0);
        m_command = dynamic_cast<gmMoveCommand*>(command);
      }
    } else if (auto* body = dynamic_cast<gmActorSimple*>(GetActor())) {
      m_command = dynamic_cast<gmMoveCommand*>(body->GetMoveCommand());
    }
    if (m_command != nullptr) m_command->Start(m_path);
    m_state = 1;
    return;
  }
  if (m_command != nullptr && m_command->IsActive()) return;
  FinishAirborne();
}

void gmAction_FlyToLocation::Release() {
  // The base lets go first, while this object is still in use; once returned, the pool may hand it
  // out again.
  gmFlyingAction::Release();
  s_pool.ReturnObject(this);
}
