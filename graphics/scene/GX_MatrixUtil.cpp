/*
 * Fills a projection matrix row by row from near, far, aspect and a width or angle. Both methods
 * overwrite all four rows, and the perspective one also leaves its tangent in a global.
 */
#include "graphics/scene/GX_MatrixUtil.h"

#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Scalar.h"
#include "graphics/scene/GX_SceneDisplayView.h"

// Each stored row holds one column of the projection as it acts on a column vector (x, y, z, 1).
void gxMatrixUtil::SetProjectionMatrixPerspective(mlMatrix4x4& m, float nearDistance, float farDistance, float aspect,
                                                  float fieldOfViewRadians) {
  const float t = mlTanFast(0.5f * fieldOfViewRadians);
  // Near 1 and far 101 give 1.01: depth 1 becomes 1.01 - 1.01 = 0, and depth 101 becomes 101,
  // which the divide by w = 101 turns into 1.
  const float depthScale = farDistance / (farDistance - nearDistance);
  m.row0 = mlVector4D(1.0f / t, 0.0f, 0.0f, 0.0f);
  m.row1 = mlVector4D(0.0f, (1.0f / t) / aspect, 0.0f, 0.0f);
  m.row2 = mlVector4D(0.0f, 0.0f, depthScale, 1.0f);
  m.row3 = mlVector4D(0.0f, 0.0f, -nearDistance * depthScale, 0.0f);
  g_ps2CurrentTanHalfFOV = t;
}

void gxMatrixUtil::SetProjectionMatrixParallel(mlMatrix4x4& m, float nearDistance, float farDistance, float aspect,
                                               float width) {
  // Near 1 and far 101 give 0.01, so depth 51 becomes 0.51 - 0.01 = 0.5 without a divide.
  const float depthScale = 1.0f / (farDistance - nearDistance);
  m.row0 = mlVector4D(2.0f / width, 0.0f, 0.0f, 0.0f);
  m.row1 = mlVector4D(0.0f, (2.0f / width) / aspect, 0.0f, 0.0f);
  m.row2 = mlVector4D(0.0f, 0.0f, depthScale, 0.0f);
  m.row3 = mlVector4D(0.0f, 0.0f, -nearDistance * depthScale, 1.0f);
}
