/*
 * Supplies the robot-to-vehicle change; the base class handles the waiting, the state flags and
 * the message sent when it ends.
 */
#include "game/ai/actions/GM_Action_TransformToVehicle.h"

#include "game/actors/actors/GM_ActorSimple.h"

gmAction_TransformToVehicle* gmAction_TransformToVehicle::GetAction(gmCreatureAI* creature) {
  gmAction_TransformToVehicle* action = s_pool.GetObject();
  action->Reset(creature);
  return action;
}

gmAIAction* gmAction_TransformToVehicle::Clone(gmCreatureAI* creature) {
  gmAction_TransformToVehicle* copy = GetAction(creature);
  // Reset has just zeroed the flags, so the clone mark must follow it.
  copy->m_flags |= c_flagClone;
  return copy;
}

void gmAction_TransformToVehicle::StartTransform(gmActorSimple& actor) {
  actor.StartTransformToVehicle(false);
}
