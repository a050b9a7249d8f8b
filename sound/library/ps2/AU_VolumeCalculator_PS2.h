// Turns a pan or an angle into left and right channel factors, and reads the driver's 15-bit signed
// channel volumes.
#pragma once

class auVolumeCalculator_PS2 {
 public:
  // -1 fully left .. +1 fully right; the far channel fades, the near one stays at 1.
  static void PanToBalance(float pan, float& left, float& right);
  // Radians: 0 ahead (both 0.707), +pi/2 right, -pi/2 left, pi behind (left -0.707, right 0.707).
  static void AngleToBalance(float angle, float& left, float& right);
  // |v| of a 15-bit two's-complement volume (bit 14 set: negative, phase-inverted).
  static int VolumeMagnitude(unsigned short volume);
  static bool IsVolumeNegative(unsigned short volume) { return (volume & 0x4000) != 0; }
};
