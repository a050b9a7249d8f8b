/*
 * Stores the listener's state and derives two things from it for a given source position: a pitch
 * factor from relative motion and a left/right coefficient pair from direction. Both calculations
 * are const and work from the stored vectors, so setters must run before them to take effect. The
 * direction result assumes a unit forward vector with up perpendicular to it.
 */
#include "sound/library/ps2/AU_Microphone3D_PlayStation2.h"

#include <cmath>

namespace auMicrophone3DPS2Impl {

// Speed of sound, units per second, and the fastest closing speed the Doppler factor follows.
constexpr float kSpeedOfSound = 343.0f;
// Kept below the speed of sound so the divisor stays at 3 or more.
constexpr float kMaximumClosingSpeed = 340.0f;
constexpr float kMinimumPitchFactor = 0.25f;
constexpr float kMaximumPitchFactor = 4.0f;
// Below this length the surround coefficients fall back to the right channel alone.
constexpr float kMinimumCoefficientLength = 0.00000001f;

}  // namespace auMicrophone3DPS2Impl

auMicrophone3D_PlayStation2::auMicrophone3D_PlayStation2(auAudioDeviceBase& device, unsigned int attributes)
    : auMicrophone3D(device, attributes),
      m_id(-1),
      m_position(mlVector3DZero),
      m_velocity(mlVector3DZero),
      m_forward(mlVector3DZero),
      m_up(mlVector3DZero),
      m_minDistanceCoefficient(1.0f),
      m_positionChanged(true),
      m_orientationChanged(true),
      m_coefficientChanged(true) {}

void auMicrophone3D_PlayStation2::DoSetPosition(const mlVector3D& position) {
  m_position = position;
  m_positionChanged = true;
}

void auMicrophone3D_PlayStation2::DoSetVelocity(const mlVector3D& velocity) {
  m_velocity = velocity;
  // Velocity has no flag of its own and raises the one for position.
  m_positionChanged = true;
}

void auMicrophone3D_PlayStation2::DoSetOrientation(const mlVector3D& forward, const mlVector3D& up) {
  m_forward = forward;
  m_up = up;
  m_orientationChanged = true;
}

void auMicrophone3D_PlayStation2::DoSetMinDistanceCoefficient(float coefficient) {
  m_minDistanceCoefficient = coefficient;
  m_coefficientChanged = true;
}

float auMicrophone3D_PlayStation2::CalculatePitchCoefficient(const mlVector3D& perceived,
                                                             const mlVector3D& voiceVelocity,
                                                             float inverseDistance) const {
  using namespace auMicrophone3DPS2Impl;
  const mlVector3D r = perceived - m_position;
  const mlVector3D w = voiceVelocity - m_velocity;
  // The dot product is negative when the gap shrinks, so the sign is flipped to make approach
  // positive; inverseDistance must be 1 over the length of r. A source 10 units away approaching
  // at 34.3 gives 343 * 0.1 = 34.3, and then 343 / 308.7, a factor of about 1.11.
  float closing = -(r * w) * inverseDistance;
  if (closing > kMaximumClosingSpeed) closing = kMaximumClosingSpeed;
  if (closing < -kMaximumClosingSpeed) closing = -kMaximumClosingSpeed;
  const float divisor = kSpeedOfSound - closing;
  if (divisor == 0.0f) return 1.0f;
  const float factor = kSpeedOfSound / divisor;
  return factor < kMinimumPitchFactor ? kMinimumPitchFactor
                                      : (factor > kMaximumPitchFactor ? kMaximumPitchFactor : factor);
}

void auMicrophone3D_PlayStation2::CalculateSurroundCoefficients(const mlVector3D& perceived, float& left,
                                                                float& right) const {
  const mlVector3D r = perceived - m_position;
  float f = m_forward * r;
  // Projecting on forward and on forward x up discards height, leaving the direction in the
  // listener's plane.
  float s = mlVectorCross(m_forward, m_up) * r;
  const float planar = s * s + f * f;
  // A source on the listener, or straight above or below it, has no direction in the plane: the
  // normalisation would divide by zero, so it takes the fall-back of a vanishing result.
  if (!(planar > 0.0f)) {
    left = 0.0f;
    right = 1.0f;
    return;
  }
  const float inverse = 1.0f / std::sqrt(planar);
  s *= inverse;
  f *= inverse;
  // The side with the source gets the larger, positive share, and the other gets half of f, which
  // is negative behind the listener. Straight ahead (s = 0, f = 1) gives 0.5 and 0.5; straight
  // behind gives 0.5 and -0.5; s = 1 gives 0 and 1.
  if (s > 0.0f) {
    left = 0.5f * f;
    right = 0.5f + 0.5f * s;
  } else {
    left = 0.5f - 0.5f * s;
    right = 0.5f * f;
  }
  const float length = std::sqrt(left * left + right * right);
  if (length < auMicrophone3DPS2Impl::kMinimumCoefficientLength) {
    left = 0.0f;
    right = 1.0f;
    return;
  }
  // Scaling to unit length keeps the summed squares at 1 in any direction: 0.5 and 0.5 become
  // about 0.707 each.
  left /= length;
  right /= length;
}
