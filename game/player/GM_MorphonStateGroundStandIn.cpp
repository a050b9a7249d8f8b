/*
 * Walks the robot by the move stick and keeps it standing on the ground. DoUpdate refreshes the
 * data first, then turns the move vector into a velocity and a heading; DoPostUpdate works on
 * copies of the actor's position and orientation, corrects the height and writes both back at the
 * end.
 */
#include "game/player/GM_MorphonStateGroundStandIn.h"

#include "game/actors/GM_MorphonActor.h"
#include "game/flow/GM_MetaGame.h"
#include "game/flow/GM_MetaGameHeliantStaticData.h"
#include "game/flow/GM_MetaGameStaticData.h"
#include "game/player/GM_MorphonData.h"

namespace gmMorphonStateGroundStandInImpl {
// Without static data or a record for the character, the speed comes from a default-constructed
// record.
float MaxWalkSpeed(unsigned short character) {
  const gmMetaGameStaticData* tuning = gmMetaGame::GetStaticData();
  const gmMetaGameHeliantStaticData* record = tuning != nullptr ? tuning->GetHeliantStaticData(character) : nullptr;
  return record != nullptr ? record->m_maxWalkSpeed : gmMetaGameHeliantStaticData().m_maxWalkSpeed;
}
}  // namespace gmMorphonStateGroundStandInImpl

void gmMorphonStateGroundStandIn::DoUpdate(gmMorphonData& data, float dt) {
  const mlVector3D position = data.actor != nullptr ? data.actor->GetPosition() : mlVector3DZero;
  data.Update(dt, position, false);
  const float speed = gmMorphonStateGroundStandInImpl::MaxWalkSpeed(data.characterIndex);
  data.SetVelocity(mlVector3D(data.moveVector.x * speed, data.moveVector.y * speed, 0.0f));
  data.pendingVelocity = data.localVelocity;
  // The heading is taken only while the stick is pushed, so the robot keeps facing the way it last
  // walked when the stick is let go.
  if (data.moveVector.MagnitudeSquared() > 0.0f) {
    data.feetAngle = data.moveAngle = data.moveHeading;
    data.aimAngles.z = data.moveHeading;
  }
}

void gmMorphonStateGroundStandIn::DoPostUpdate(gmMorphonData& data, float dt) {
  if (data.actor == nullptr) return;
  mlVector3D position = data.actor->GetPosition();
  mlQuaternion orientation = data.actor->GetOrientation();
  data.PostUpdate(dt, position, orientation, false);
  // Onto the first surface straight under its centre, from a step above its feet; where there is none, onto the
  // ground the probe found about it; with neither it keeps its height.
  gmMorphonDataGroundTestResult under;
  const mlVector3D start = position + data.upVector * c_stepHeight;
  const mlVector3D end = position - data.upVector * c_reach;
  if (data.groundTest && data.groundTest(start, end, false, under)) {
    // Only the part of the offset along the up vector is applied, so the robot is not shifted
    // sideways; this needs an up vector of length 1. A surface 2 below the position moves it by
    // -2, and one 0.4 above lifts it by 0.4, since the line starts 0.5 up.
    position += data.upVector * (data.upVector * (under.point - position));
  } else if (data.groundResult.height < gmMorphonData::c_noGround) {
    position -= data.upVector * data.groundResult.height;
  }
  data.actor->SetPosition(position);
  data.actor->SetOrientation(orientation);
}
