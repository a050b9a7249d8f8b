// What the game's material shaders compute afresh for every context upload (model to world, the eye and the
// light in model space, the screen projection, the fixed range matrices) and the block of rows they fill.
#pragma once
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"

class gxShader;

inline constexpr gxColor gmShaderWhite(1.0f, 1.0f, 1.0f, 1.0f);

// The inverse of the current model-to-camera matrix taken as an affine 3x4.
mlMatrix3x4 gmCameraFrustumToModel();

class gmShaderRows {
 public:
  static constexpr int kMaximumRows = 12;

  explicit gmShaderRows(int rows) : m_rows(rows) {}

  float* Row(int i) { return m_values[i]; }
  void Set(int i, float x, float y, float z, float w);
  void Set(int i, const mlVector3D& v, float w) { Set(i, v.x, v.y, v.z, w); }
  // Rows i to i + 3.
  void Set(int i, const mlMatrix4x4& m);
  // Red, green, blue, alpha, each times `scale`.
  void SetColour(int i, const gxColor& c, float scale);
  // Sends every row to the shader's context (unwritten rows as zeros).
  void Send(const gxShader& shader) const;

  // CameraFrustumToWorldSpace x ModelToCamera.
  static mlMatrix4x4 ModelToWorld();
  // The camera position in model space.
  static mlVector3D Eye();
  // The light state's camera-space direction in model space, normalised; stored in the light state's model
  // direction with its change bit set.
  static mlVector3D LightDirection();
  // The squared length of the model-to-camera matrix's first row.
  static float ScaleSquared();
  // The screen projection held for the screen effects.
  static const mlMatrix4x4& ScreenProjection();
  // A x B, B applied first.
  static mlMatrix4x4 Multiply(const mlMatrix4x4& a, const mlMatrix4x4& b);
  static mlMatrix4x4 FlipY();
  static mlMatrix4x4 ScreenMap();
  static mlMatrix4x4 ShadowRange(float z);
  static mlMatrix4x4 EcoRange();

 private:
  int m_rows;
  float m_values[kMaximumRows][4] = {};
};
