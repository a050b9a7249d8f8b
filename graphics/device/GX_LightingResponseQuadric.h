// A lighting response given as a quadratic form of the unit surface normal n = (x, y, z), per colour channel:
// f(n) = q0 + q1 x + q2 y + q3 z + q4 x^2 + q5 y^2 + q6 z^2 + q7 xy + q8 xz + q9 yz.
#pragma once
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_Shader.h"

class mlMatrix3x3;

class gxLightingResponseQuadric {
 public:
  static constexpr int kCoefficientCount = 10;

  // Rewrites channel `channel` (0 alpha, 1 red, 2 green, 3 blue: gxColor's memory order) for normals given
  // in the space the rotation W leads to: the new form at n W equals the old form at n (q0 is kept).
  void RotateColorComponent(const mlMatrix3x3& rotation, int channel);
  // The response of one channel at a normal.
  float Evaluate(int channel, float x, float y, float z) const;

  gxColor q[kCoefficientCount];
};

// The response the LightQuadric shader reads, behind its context source, and the one the rest of the
// shader framework fills; both start at zero.
extern gxLightingResponseQuadric g_lightingResponseQuadric;
extern gxLightingResponseQuadric g_gxLightQuadricContext;
extern gxShaderContextSource<gxLightingResponseQuadric> g_shaderLightQuadricSource;
extern gxShaderContextSource<gxLightingResponseQuadric> g_gxLightQuadricShaderSource;
