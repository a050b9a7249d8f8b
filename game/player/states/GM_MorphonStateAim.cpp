/*
 * Turns look stick input into aim yaw and pitch, then passes the frame to the movement data. The
 * update pass goes through AimUpdate and the post-update pass through MovementPostUpdate; both
 * reach the robot's body through the host found from the data. The yaw and pitch rates are stored
 * only on frames with stick input, so without input they keep their last values.
 */
#include "game/player/states/GM_MorphonStateAim.h"

#include "foundation/maths/ML_Scalar.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/flow/metagame/GM_Options.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/GM_MorphonInput.h"
#include "game/player/states/GM_MorphonStateHost.h"

#include <algorithm>
#include <cmath>

gmMorphonStateAim::gmMorphonStateAim(const char* name, gmMorphonData* data) : gmMorphonState(name, data) {}

gmMorphonStateHost& gmMorphonStateAim::Host(const gmMorphonData& data) {
  return gmMorphonStateHost::Of(data);
}

const gmMetaGameHeliantStaticData& gmMorphonStateAim::Character(const gmMorphonData& data) {
  return Host(data).Character(data);
}

bool gmMorphonStateAim::WasPressed(const gmMorphonData& data, int command) {
  return data.input != nullptr && data.input->WasPressed(command);
}

void gmMorphonStateAim::ChangeState(const gmMorphonData& data, int state) {
  Host(data).SetState(state);
}

void gmMorphonStateAim::DoUpdate(gmMorphonData& data, float dt) {
  AimUpdate(data, dt);
}

void gmMorphonStateAim::DoPostUpdate(gmMorphonData& data, float dt) {
  MovementPostUpdate(data, dt);
}

void gmMorphonStateAim::MovementPostUpdate(gmMorphonData& data, float dt) {
  gmMorphonStateHost& host = Host(data);
  // Works on copies: PostUpdate gets them, and only the write-back below places the body.
  mlVector3D position = host.GetPosition();
  mlQuaternion orientation = host.GetOrientation();
  data.PostUpdate(dt, position, orientation, false);
  host.SetPlacement(position, orientation);
}

void gmMorphonStateAim::AimUpdate(gmMorphonData& data, float dt) {
  const gmMetaGameHeliantStaticData& character = Character(data);
  // Until the options are started the axis counts as not inverted.
  const bool invert = gmOptions::IsStarted() && gmOptions::GetOptionBool(gmOptions::NameBool_InvertYAxis);
  const float vertical = invert ? -1.0f : 1.0f;
  const float yawInput = -data.lookStick.x;
  const float pitchInput = vertical * -data.lookStick.y;
  if (yawInput == 0.0f && pitchInput == 0.0f) {
    const float horizontal = std::sqrt(data.localVelocity.x * data.localVelocity.x +
                                       data.localVelocity.y * data.localVelocity.y);
    // A pitch of exactly zero also releases the spring, so a level aim is not drawn towards the
    // slope.
    if (horizontal < character.m_maxWalkSpeed || data.aimAngles.y == 0.0f) {
      data.lookSpringActive = 0.0f;
    } else if (data.lookSpringAmount > 0.0f) {
      // The slope ahead: the body's forward axis laid along the ground under it.
      const mlVector3D forward = Host(data).GetOrientation().TransformVectorX();
      const mlVector3D along = mlQuaternionFromVectorRotation(data.upVector, data.groundNormal).TransformVector(forward);
      const float elevation = std::atan2(along.z, std::sqrt(along.x * along.x + along.y * along.y));
      utSpring& spring = data.lookSpring;
      // The spring was idle last time, so speed left from an earlier run is dropped before it
      // starts again.
      if (data.lookSpringActive == 0.0f) spring.m_velocity = 0.0f;
      // Reloaded from the aim each frame, so the spring continues from the pitch in use, whoever
      // set it.
      spring.m_value = data.aimAngles.y;
      spring.m_stiffness = data.lookSpringAmount;
      // Critical damping depends on the stiffness, so this must follow the line that sets it.
      spring.SetCriticalDamping();
      // Looking up is negative pitch: ground rising by 0.2 radians gives a target of -0.2.
      spring.m_target = -elevation;
      spring.Update(dt);
      data.aimAngles.y = spring.m_value;
      data.lookSpringActive = 1.0f;
    }
  } else {
    data.lookSpringActive = 0.0f;
    float yawRate = character.m_maxCameraTurnRate * c_degreesToRadians * yawInput;
    float pitchRate = character.m_maxCameraPitchRate * c_degreesToRadians * pitchInput;
    const gmMorphonStateHost& host = Host(data);
    if (host.AvailableTarget(c_slowConeRange * host.GetZoomFactor(), c_slowConeAngle, c_slowConeElevation, false)) {
      yawRate *= character.m_slowCameraSpeedRate;
      pitchRate *= character.m_slowCameraSpeedRate;
    }
    m_yawRate = yawRate;
    m_pitchRate = pitchRate;
    const float yawStep = m_yawRate * dt * m_aimRateScale;
    // Yaw wraps round while pitch is clamped. A step inside the dead band is dropped, not saved
    // up: at 60 frames a second and a scale of 1, rates up to 0.03 radians a second do nothing.
    if (std::fabs(yawStep) > c_deadBand) data.aimAngles.z = mlAngleNormalise(data.aimAngles.z - yawStep);
    const float pitchStep = m_pitchRate * dt * m_aimRateScale;
    if (std::fabs(pitchStep) > c_deadBand) {
      // The absolute value keeps the lower bound below the upper one, which std::clamp requires,
      // even if the character's limit is negative.
      const float limit = std::fabs(character.m_maxCameraPitch * c_degreesToRadians);
      data.aimAngles.y = std::clamp(data.aimAngles.y - pitchStep, -limit, limit);
    }
  }
  data.Update(dt, Host(data).GetPosition(), false);
}
