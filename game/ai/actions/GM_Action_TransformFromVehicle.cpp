/*
 * Supplies the vehicle-to-robot change for the base class, whose first Update calls StartTransform
 * and whose later ones wait for the actor.
 */
#include "game/ai/actions/GM_Action_TransformFromVehicle.h"

#include "game/actors/actors/GM_ActorSimple.h"

gmAction_TransformFromVehicle* gmAction_TransformFromVehicle::GetAction(gmCreatureAI* creature) {
  gmAction_TransformFromVehicle* action = s_pool.GetObject();
  action->Reset(creature);
  return action;
}

gmAIAction* gmAction_TransformFromVehicle::Clone(gmCreatureAI* creature) {
  gmAction_TransformFromVehicle* copy = GetAction(creature);
  // Added last because Reset, called through GetAction, zeroes the flags.
  copy->m_flags |= c_flagClone;
  return copy;
}

void gmAction_TransformFromVehicle::StartTransform(gmActorSimple& actor) {
  actor.StartTransformToRobot(false);
}
