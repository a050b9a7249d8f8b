/*
 * Turns the robot by the progress of an animation instead of by physics. The flight leaves the
 * target in data.flightOrientation; DoUpdate blends towards it, DoPostUpdate waits for the
 * animation's end, and DoStop converts the target for the next flight.
 */
#include "game/player/states/GM_MorphonStateFlightFlip.h"

#include "foundation/maths/ML_EulerAngles.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"

#include <algorithm>

namespace gmMorphonStateFlightFlipImpl {
constexpr float kHalfPi = 1.57079633f;
}  // namespace gmMorphonStateFlightFlipImpl

gmMorphonStateFlightFlip::gmMorphonStateFlightFlip(gmMorphonData* data) : gmMorphonState(c_name, data) {
  if (data != nullptr) gmMorphonStateHost::Of(*data).AddAnimation(c_animation, true, true, 1.0f, 1, 1.0f);
}

void gmMorphonStateFlightFlip::DoStart(gmMorphonData& data) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  host.SetAnimationPercent(c_animation, 0.0f);
  host.FadeInAnimation(c_animation, c_fadeIn);
  // Tells the flight's DoStart to take up flightOrientation and skip its own start animation.
  data.flightFlip = true;
  m_start = host.GetOrientation();
}

void gmMorphonStateFlightFlip::DoUpdate(gmMorphonData& data, float) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  const float p = std::clamp(host.GetAnimationPercent(c_animation), 0.0f, 1.0f);
  host.SetPlacement(host.GetPosition(), mlQuaternionInterpolate(p, m_start, data.flightOrientation, 0));
  // The aim turns with the robot's head, late at first and catching up at the end.
  const mlQuaternion late = mlQuaternionInterpolate(p * p * p, m_start, data.flightOrientation, 0);
  // With the cubed progress the aim has made an eighth of the turn at the halfway point and about
  // 0.73 at 0.9.
  mlVector3D up = data.inverseFrameRotation.TransformVector(late.TransformVectorZ());
  if (!up.NormaliseSafe()) return;
  mlEulerAngles aim = mlEulerAnglesFromQuaternion(mlQuaternionFromDirection(up, 0.0f));
  aim.y = std::clamp(aim.y, -c_maxAimPitch, c_maxAimPitch);
  data.aimAngles = aim;
}

void gmMorphonStateFlightFlip::DoPostUpdate(gmMorphonData& data, float) {
  const gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  // Losing control of the animation also ends the state; otherwise it could wait for an end that
  // never comes.
  if (!host.AnimationInControl(c_animation) || host.GetAnimationPercent(c_animation) >= 1.0f)
    gmMorphonStateHost::Of(data).SetState(c_stateGlide);
}

void gmMorphonStateFlightFlip::DoStop(gmMorphonData& data) {
  gmMorphonStateHost::Of(data).FadeOutAnimation(c_animation);
  // Takes off the quarter turn between the robot's pose and the body's, which the flight's DoStart
  // adds back for the robot.
  data.flightOrientation = data.flightOrientation * mlQuaternion(mlAxis::Y, -gmMorphonStateFlightFlipImpl::kHalfPi);
}
