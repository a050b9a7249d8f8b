// Skinning: up to 13 bone matrices blended per vertex.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "graphics/device/GX_Shader.h"

class mlMatrix3x4;

inline constexpr int gxShader_MeshEnvelope_maximumMatrices = 13;

struct gxShader_MeshEnvelope_Context {
  mlMatrix4x4 matrices[gxShader_MeshEnvelope_maximumMatrices];
};

extern gxShader_MeshEnvelope_Context g_meshEnvelopeShaderContext;
extern int g_meshEnvelopeMatrixCount;
extern gxShaderContextSource<gxShader_MeshEnvelope_Context> g_meshEnvelopeShaderSource;

class gxShader_MeshEnvelope : public gxShader {
 public:
  static constexpr int kContextSize = 52;

  gxShader_MeshEnvelope();
  ~gxShader_MeshEnvelope() override;

  // The 13-matrix block (832 bytes) in one transfer; the loaded matrices first.
  void LoadContext() override;

  // Widens each matrix to 4x4 into the context and records the count; more than 13 is fatal.
  static void LoadMatrixArray(const mlMatrix3x4** matrices, int count);
};
