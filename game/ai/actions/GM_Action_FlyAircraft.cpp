/*
 * Steers an aircraft command along a path and judges when the next action may take over. GetAction
 * binds the command, the first Update hands it the path, and later updates only test for the end.
 */
#include "game/ai/actions/GM_Action_FlyAircraft.h"

#include "game/ai/commands/GM_FlyAircraft.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/enemies/soldiers/GM_FlyingActor.h"

gmAction_FlyAircraft* gmAction_FlyAircraft::GetAction(gmCreatureAI* owner, utPathResult* path, int commandIndex,
                                                      bool stopAtEnd) {
  gmAction_FlyAircraft* action = s_pool.GetObject();
  action->Setup(owner, path);
  action->m_stopAtEnd = stopAtEnd;
  if (gmFlyingActor* flyer = action->FlyingActor())
    action->m_command = dynamic_cast<gmMoveCommand*>(flyer->GetFlyAircraftCommand(commandIndex));
  return action;
}

gmAIAction* gmAction_FlyAircraft::Clone(gmCreatureAI* creature) {
  gmAction_FlyAircraft* copy = GetAction(creature, m_path, 0, m_stopAtEnd);
  copy->m_flags |= c_flagClone;
  return copy;
}

void gmAction_FlyAircraft::Update(float dt) {
  if (m_state == 0) {
    if (FlyingActor() != nullptr) SetGroundMode(2);
    if (auto* aircraft = dynamic_cast<gmFlyAircraft*>(m_command)) {
      // An active command may be left over from an earlier flight that did not stop at its end.
      if (aircraft->IsActive())
        aircraft->SetNewPath(m_path);
      else
        aircraft->Start(m_path);
      if (m_stopAtEnd) aircraft->StopAtEnd();
    }
    m_state = 1;
    return;
  }
  bool done = m_command == nullptr;
  if (!done) {
    // Grows with frame time and speed, so a long frame is less likely to carry the aircraft past
    // the test: 0.05 seconds at 20 gives 2.0.
    const float reach = 2.0f * dt * m_owner->GetTraits().GetValue1();
    done = m_stopAtEnd ? m_command->Stopping() : m_command->IsWithinRangeOfEnd(reach);
  }
  if (done) FinishAirborne();
}

void gmAction_FlyAircraft::Release() {
  // Without stop-at-end the command is left running, so the next flight can pass it a new path.
  if (m_stopAtEnd && m_command != nullptr && m_command->IsActive()) m_command->SnapStop();
  gmFlyingAction::Release();
  s_pool.ReturnObject(this);
}
