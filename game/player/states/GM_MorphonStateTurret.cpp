/*
 * Runs the player while seated in a manned turret. Each update counts down the guns, turns
 * data.aimAngles from the sticks, points the turret along them, moves the player to the seat that
 * results and then fires. The link data.turret ties it together: an update without it still turns
 * the aim but neither seats the player nor fires, and the stop releases and clears it. A jump
 * leaves the update early, because the change of state has already run that stop.
 */
#include "game/player/states/GM_MorphonStateTurret.h"

#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/actors/actors/GM_ActorTurretManned.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/flow/metagame/GM_Options.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/GM_MorphonInput.h"
#include "game/player/states/GM_MorphonStateHost.h"

#include <algorithm>
#include <cmath>

namespace {

// Without an input object every command reads as not pressed, so the state keeps updating with no
// controls.
bool Pressed(const gmMorphonData& data, int command) {
  return data.input != nullptr && data.input->WasPressed(command);
}

bool Held(const gmMorphonData& data, int command) {
  return data.input != nullptr && data.input->IsDown(command);
}

}  // namespace

gmMorphonStateTurret::gmMorphonStateTurret(gmMorphonData* data) : gmMorphonState(c_name, data) {
  m_allowedGizmites = 0;
  if (data != nullptr) gmMorphonStateHost::Of(*data).AddAnimation(c_driverPose, true, true, 0.0f, 1, 1.0f);
}

void gmMorphonStateTurret::UpdateTurning(gmMorphonData& data, float dt) {
  const gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  const gmMetaGameHeliantStaticData& character = host.Character(data);
  // Ratio 1 is critical damping: the turn rate reaches its target without overshooting, so the aim
  // does not swing back when the sticks are let go. It replaces the damping given when the springs
  // were built.
  for (utSpring* spring : {&m_pitchRate, &m_yawRate}) {
    spring->m_stiffness = c_springStiffness;
    spring->SetDamping_ViaRatio(1.0f);
  }
  const bool invert = gmOptions::IsStarted() && gmOptions::GetOptionBool(gmOptions::NameBool_InvertYAxis);
  // The pitch step is subtracted from the aim below, so the signs work in pairs. Without
  // inversion, stick y = 1 gives a negative rate and aimAngles.y rises; with inversion it falls.
  const float vertical = invert ? 1.0f : -1.0f;
  // Both sticks aim the turret; together they never go past full rate.
  const float y = std::clamp(data.moveStick.y + data.lookStick.y, -1.0f, 1.0f);
  const float x = std::clamp(data.moveStick.x + data.lookStick.x, -1.0f, 1.0f);
  m_pitchRate.m_target = y * vertical * character.m_maxCameraPitchRate;
  m_yawRate.m_target = -x * character.m_maxCameraTurnRate;
  m_pitchRate.Update(dt);
  m_yawRate.Update(dt);
  float yawRate = m_yawRate.m_value * c_degreesToRadians;
  float pitchRate = m_pitchRate.m_value * c_degreesToRadians;
  // The slowdown scales the rates read from the springs, not the springs themselves, so full speed
  // is back in the first frame without a target in the cone.
  if (host.AvailableTarget(c_slowConeRange * host.GetZoomFactor(), c_slowConeAngle, c_slowConeElevation, false)) {
    yawRate *= character.m_slowCameraSpeedRate;
    pitchRate *= character.m_slowCameraSpeedRate;
  }
  // The dead band applies to the step of one frame in radians, not to the rate: at 60 frames a
  // second, 0.0005 drops turns slower than 0.03 radians a second. Yaw wraps round, while pitch is
  // clamped below.
  if (std::fabs(yawRate * dt) > c_deadBand) data.aimAngles.z = mlAngleNormalise(data.aimAngles.z - yawRate * dt);
  if (std::fabs(pitchRate * dt) > c_deadBand) {
    // The absolute value keeps the lower bound below the upper one, as std::clamp requires, even
    // if the tuned pitch is negative.
    const float limit = std::fabs(character.m_maxCameraPitch * c_degreesToRadians);
    data.aimAngles.y = std::clamp(data.aimAngles.y - pitchRate * dt, -limit, limit);
  }
}

void gmMorphonStateTurret::DoStart(gmMorphonData& data) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  host.FadeInAnimation(c_driverPose, c_blendTime);
  data.aimMode = 1;
  data.readyStance = false;
  data.orientationBlend = 0.0f;
  data.applyVelocity = false;
  m_coolDown = {0.0f, 0.0f};
  // Alternating fire opens with gun 1.
  m_alternate = false;
  if (data.turret != nullptr) {
    if (const gmActorTurretManned* turret = host.TurretActor(data)) {
      // The aim starts where gun 0 points.
      data.aimAngles = mlEulerAnglesFromQuaternion(turret->GetMuzzleOrientation(0));
    }
  }
  host.SetCameraScript(c_camera, c_blendTime);
}

void gmMorphonStateTurret::DoStop(gmMorphonData& data) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  // The release takes the same data, so the link is cleared only after it; clearing it first would
  // leave the release without the turret it has to give back.
  if (data.turret != nullptr) {
    host.ReleaseTurret(data);
    data.turret = nullptr;
  }
  host.FadeOutAnimation(c_driverPose);
  host.EnablePrimaryFade(true);
  data.moveAngle = data.feetAngle = data.baseAngle;
  host.SetZoomFactor(1.0f);
}

void gmMorphonStateTurret::DoUpdate(gmMorphonData& data, float dt) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  // Clamping at exactly 0 is what lets the firing code below compare the cool-downs with == 0.0f.
  for (float& coolDown : m_coolDown) coolDown = std::max(coolDown - dt, 0.0f);
  UpdateTurning(data, dt);
  data.SetLocalVelocity(mlVector3DZero);
  data.Update(dt, host.GetPosition(), false);

  if (Pressed(data, c_commandJump)) {
    const gmMetaGameHeliantStaticData& c = host.Character(data);
    float height = c.m_jumpHeight;
    if (host.HasBoostJump()) height += c.m_doubleJumpHeight;
    height *= data.modelScale;
    // Launch speed for a wanted height is sqrt(2gh), with gravity stored as a negative number:
    // gravity -1000 and height 200 give sqrt(400000), about 632. The max keeps the root from a
    // negative argument.
    const float launch = std::sqrt(std::max(0.0f, -2.0f * c.m_gravity * height));
    data.SetVelocity(data.worldVelocity + data.upVector * launch);
    // The stop hands the turret back and clears the link: nothing below runs this frame.
    host.SetState(c_stateJump);
    return;
  }

  gmActorTurretManned* turret = data.turret != nullptr ? host.TurretActor(data) : nullptr;
  if (turret == nullptr) return;
  // The turret is turned before its seat is read, so a seat that moves with the turret carries the
  // player along in the same frame.
  turret->SnapTurretFacing(data.aimAngles);
  mlVector3D seat = host.GetPosition();
  mlQuaternion seatTurn = host.GetOrientation();
  turret->GetSeatPosition(0, seat);
  turret->GetSeatOrientation(0, seatTurn);
  host.SetPlacement(seat, seatTurn);

  // Paired fire takes precedence while held, even while its guns cool down.
  if (Held(data, c_commandFirePaired)) {
    // Both guns must be ready, so after an alternating shot the pair waits for the slower one, up
    // to 0.5 s.
    if (m_coolDown[0] == 0.0f && m_coolDown[1] == 0.0f) {
      turret->FireWeapon(0);
      turret->FireWeapon(1);
      m_coolDown = {c_coolDown, c_coolDown};
    }
  } else if (Held(data, c_commandFireAlternate)) {
    // Each shot blocks its own gun for 0.5 s and the other for 0.25 s. Gun 1 at time 0 leaves
    // {0.25, 0.5}, gun 0 follows at 0.25 and leaves {0.5, 0.25}, and gun 1 is ready again at 0.5.
    if (m_alternate && m_coolDown[0] == 0.0f) {
      turret->FireWeapon(0);
      m_coolDown = {c_coolDown, c_alternateCoolDown};
      m_alternate = false;
    } else if (!m_alternate && m_coolDown[1] == 0.0f) {
      turret->FireWeapon(1);
      m_coolDown = {c_alternateCoolDown, c_coolDown};
      m_alternate = true;
    }
  }
}

void gmMorphonStateTurret::DoPostUpdate(gmMorphonData& data, float dt) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  mlVector3D position = host.GetPosition();
  mlQuaternion orientation = host.GetOrientation();
  data.PostUpdate(dt, position, orientation, false);
  host.SetPlacement(position, orientation);
}
