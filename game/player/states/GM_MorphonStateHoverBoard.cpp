/*
 * Moves the robot on a physics body of its own with the shared ride model. Each update puts the
 * body at the robot and steps the model with the movement data and a sprung throttle; the
 * post-update then copies the body's place, turn and velocity back out. The body carries the
 * motion from the one to the other, so the update must run first. With a jet bike linked, the bike
 * follows the body and the robot takes its seat.
 */
#include "game/player/states/GM_MorphonStateHoverBoard.h"

#include "collision/PL_PhysicsDynamicBody.h"
#include "game/actors/actors/GM_ActorJetBike.h"
#include "game/actors/creatures/GM_CreatureJetBike.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/GM_MorphonInput.h"
#include "game/player/GM_MorphonRideModel.h"
#include "game/player/states/GM_MorphonStateHost.h"

#include <cmath>

gmMorphonStateHoverBoard::gmMorphonStateHoverBoard(gmMorphonData* data)
    : gmMorphonState(c_name, data), m_body(std::make_unique<plPhysicsDynamicBody>()) {
  m_allowedGizmites = 0x0000FFFFFFFFFFFFull;
  m_body->Initialise();
  gmMorphonRideModel::InitialiseBody(*m_body);
  if (data != nullptr) gmMorphonStateHost::Of(*data).AddAnimation(c_pose, true, true, 0.0f, 1, 1.0f);
}

gmMorphonStateHoverBoard::~gmMorphonStateHoverBoard() = default;

void gmMorphonStateHoverBoard::DoStart(gmMorphonData& data) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  gmMorphonRideModel::Mount(data, false);
  const bool linked = data.jetBikeLink != nullptr;
  m_body->SetOrientation(linked ? data.jetBikeLink->GetOrientation() : host.GetOrientation());
  m_body->SetPosition(linked ? data.jetBikeLink->GetPosition() : host.GetPosition());
  // Value and velocity are both cleared, or a spring still moving from an earlier ride would open
  // the throttle by itself.
  m_throttle.m_value = 0.0f;
  m_throttle.m_velocity = 0.0f;
}

void gmMorphonStateHoverBoard::DoStop(gmMorphonData& data) {
  gmMorphonStateHost::Of(data).FadeOutAnimation(c_pose);
}

void gmMorphonStateHoverBoard::DoUpdate(gmMorphonData& data, float dt) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  data.Update(dt, host.GetPosition(), false);
  const bool accelerate = data.input != nullptr && (data.input->IsDown(48) || data.input->IsDown(50));
  m_throttle.m_target = accelerate ? 1.0f : 0.0f;
  // The spring is stepped before its value goes into the model, so a press already counts in this
  // frame.
  m_throttle.Update(dt);
  // The ride starts from the movement data's velocity, with the body at the robot.
  m_body->SetPosition(host.GetPosition());
  gmMorphonRideModel::Input input;
  input.velocity = data.worldVelocity;
  input.groundNormal = data.groundNormal;
  input.up = data.upVector;
  input.stick = data.moveStick;
  // High above the ground the model is given heightCap instead of the true height.
  input.height = std::fmin(host.HeightAboveGround(), data.heightCap);
  input.throttle = m_throttle.m_value;
  gmMorphonRideModel::Step(gmMorphonRideModel::c_hoverBoard, *m_body, input, dt);
}

void gmMorphonStateHoverBoard::DoPostUpdate(gmMorphonData& data, float dt) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  // Null without a link, and also when the linked creature has no actor; either way the robot
  // stands where the body is.
  gmActorJetBike* bike = data.jetBikeLink != nullptr ? data.jetBikeLink->GetJetBikeActor() : nullptr;
  if (bike != nullptr) {
    bike->SetPosition(m_body->GetPosition());
    bike->SetOrientation(m_body->GetOrientation());
    mlQuaternion seatOrientation;
    mlVector3D seat;
    bike->GetSeatOrientation(0, seatOrientation);
    bike->GetSeatPosition(0, seat);
    host.SetPlacement(seat, seatOrientation);
  } else {
    host.SetPlacement(m_body->GetPosition(), m_body->GetOrientation());
  }
  data.SetVelocity(m_body->GetVelocity());
  data.pendingVelocity = mlVector3DZero;
  mlVector3D position = host.GetPosition();
  mlQuaternion orientation = host.GetOrientation();
  data.PostUpdate(dt, position, orientation, false);
  // PostUpdate worked on local copies, so its result reaches the robot through this second
  // placement.
  host.SetPlacement(position, orientation);
  // No lift is added here: the jump state starts with the velocity the ride left in the movement
  // data.
  if (data.input != nullptr && data.input->WasPressed(47)) host.SetState(c_stateJump);
}
