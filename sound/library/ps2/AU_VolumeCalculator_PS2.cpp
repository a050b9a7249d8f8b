/*
 * Computes channel factors without any state of its own; forced mono leaves both at 1.
 */
#include "sound/library/ps2/AU_VolumeCalculator_PS2.h"

#include "foundation/maths/ML_Scalar.h"
#include "sound/library/ps2/AU_AudioDevice_PlayStation2.h"

namespace auVolumeCalculatorPS2Impl {

// A quarter turn: the angle's half, offset so that straight ahead gives equal channels.
constexpr float kQuarterTurn = 1.5707964f;

}  // namespace auVolumeCalculatorPS2Impl

void auVolumeCalculator_PS2::PanToBalance(float pan, float& left, float& right) {
  left = 1.0f;
  right = 1.0f;
  if (g_auForceMonoPan) return;
  if (pan < 0.0f) right = 1.0f + pan;
  if (pan > 0.0f) left = 1.0f - pan;
}

void auVolumeCalculator_PS2::AngleToBalance(float angle, float& left, float& right) {
  left = 1.0f;
  right = 1.0f;
  if (g_auForceMonoPan) return;
  // Angle 0 gives pi/4, where sine and cosine are equal; pi/2 gives pi/2, so right is 1 and left
  // 0.
  const float x = mlAngleNormalise(0.5f * (angle + auVolumeCalculatorPS2Impl::kQuarterTurn));
  mlSinCosFast(x, &right, &left);
}

int auVolumeCalculator_PS2::VolumeMagnitude(unsigned short volume) {
  const int v = volume & 0x7FFF;
  if (v < 0x4000) return v;
  // 0x6C78 becomes 0x1388, which is 5000.
  return ~(v - 1) & 0x7FFF;
}
