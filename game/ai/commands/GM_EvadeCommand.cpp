#include "game/ai/commands/GM_EvadeCommand.h"

#include "game/actors/actors/GM_ActorSimple.h"

void gmEvadeCommand::Start(const utCubicBezierData& curve, const mlVector3D& landing, OrientationModifier modifier,
                           const mlQuaternion& orientation, bool) {
  m_curve = curve;
  m_landing = landing;
  m_modifier = modifier;
  m_orientation = orientation;
  Started("Start " + std::to_string(static_cast<int>(modifier)));
}

void gmEvadeCommand::Stop() {
  Note("Stop");
  SetActive(false);
}

void gmEvadeCommand::StartFlatLeap(const mlVector3D& start, const mlVector3D& landing, OrientationModifier modifier) {
  const mlVector3D middle = (start + landing) * 0.5f;
  mlVector3D facing = landing - start;
  facing.z = 0.0f;
  facing.NormaliseSafe();
  Start(utCubicBezierData(start, middle, middle, landing), landing, modifier, mlQuaternionFromDirection(facing, 0.0f),
        true);
}

gmEvadeCommand* gmEvadeCommand::OfActor(gmActorBase* actor, int commandIndex) {
  auto* simple = dynamic_cast<gmActorSimple*>(actor);
  return simple != nullptr
             ? dynamic_cast<gmEvadeCommand*>(simple->GetCommand(static_cast<gmActorSimple::CommandIndex>(commandIndex)))
             : nullptr;
}
