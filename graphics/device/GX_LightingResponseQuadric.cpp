/*
 * Evaluates and rotates a ten-term quadratic lighting response, one colour channel at a time. Both
 * methods depend on the same coefficient order: constant, three linear terms, three squares, then
 * xy, xz and yz. Rotating a whole response takes one RotateColorComponent call per channel, with
 * the same matrix.
 */
#include "graphics/device/GX_LightingResponseQuadric.h"

#include "foundation/maths/ML_Matrix3x3.h"

namespace {

constexpr gxColor kZero(0.0f, 0.0f, 0.0f, 0.0f);

float& Channel(gxColor& colour, int channel) {
  switch (channel) {
    case 0:
      return colour.a;
    case 1:
      return colour.r;
    case 2:
      return colour.g;
    default:
      return colour.b;
  }
}

// The cast lets both overloads share one switch; the value is only read.
float Channel(const gxColor& colour, int channel) {
  return Channel(const_cast<gxColor&>(colour), channel);
}

float Element(const mlMatrix3x3& m, int row, int column) {
  const mlVector3D& r = row == 0 ? m.row0 : row == 1 ? m.row1 : m.row2;
  return column == 0 ? r.x : column == 1 ? r.y : r.z;
}

}  // namespace

gxLightingResponseQuadric g_lightingResponseQuadric = {
    {kZero, kZero, kZero, kZero, kZero, kZero, kZero, kZero, kZero, kZero}};
gxLightingResponseQuadric g_gxLightQuadricContext = {
    {kZero, kZero, kZero, kZero, kZero, kZero, kZero, kZero, kZero, kZero}};
gxShaderContextSource<gxLightingResponseQuadric> g_shaderLightQuadricSource(&g_lightingResponseQuadric);
gxShaderContextSource<gxLightingResponseQuadric> g_gxLightQuadricShaderSource(&g_gxLightQuadricContext);

// Normals are row vectors, n' = n W, so the old normal is n' W^T; this needs W orthogonal, with
// its transpose as its inverse. Substituting it gives the products below. If W takes the x axis to
// the y axis, a response with only q1 = 1 becomes one with only q2 = 1.
void gxLightingResponseQuadric::RotateColorComponent(const mlMatrix3x3& w, int channel) {
  float c[kCoefficientCount];
  for (int k = 0; k < kCoefficientCount; ++k) c[k] = Channel(q[k], channel);
  // The symmetric matrix of the quadratic part and half the linear part.
  const float quadratic[3][3] = {
      {c[4], c[7] * 0.5f, c[8] * 0.5f}, {c[7] * 0.5f, c[5], c[9] * 0.5f}, {c[8] * 0.5f, c[9] * 0.5f, c[6]}};
  const float linear[3] = {c[1] * 0.5f, c[2] * 0.5f, c[3] * 0.5f};
  // N = W^T Q W, L = linear W.
  float qw[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      qw[i][j] =
          quadratic[i][0] * Element(w, 0, j) + quadratic[i][1] * Element(w, 1, j) + quadratic[i][2] * Element(w, 2, j);
  float n[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      n[i][j] = Element(w, 0, i) * qw[0][j] + Element(w, 1, i) * qw[1][j] + Element(w, 2, i) * qw[2][j];
  float l[3];
  for (int j = 0; j < 3; ++j)
    l[j] = linear[0] * Element(w, 0, j) + linear[1] * Element(w, 1, j) + linear[2] * Element(w, 2, j);
  // Each cross term occurs twice in the symmetric matrix, so the off-diagonal entries are doubled
  // here to undo the halving above, and so are the linear terms.
  const float rotated[kCoefficientCount] = {c[0],    2.0f * l[0], 2.0f * l[1],    2.0f * l[2],    n[0][0],
                                            n[1][1], n[2][2],     2.0f * n[0][1], 2.0f * n[0][2], 2.0f * n[1][2]};
  for (int k = 0; k < kCoefficientCount; ++k) Channel(q[k], channel) = rotated[k];
}

// The normal is used as given and the sum is not clamped, so a response can be negative or above
// 1.
float gxLightingResponseQuadric::Evaluate(int channel, float x, float y, float z) const {
  const float terms[kCoefficientCount] = {1.0f, x, y, z, x * x, y * y, z * z, x * y, x * z, y * z};
  float sum = 0.0f;
  for (int k = 0; k < kCoefficientCount; ++k) sum += Channel(q[k], channel) * terms[k];
  return sum;
}
