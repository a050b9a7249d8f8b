// Grass blades scattered as textured sprites over the triangles of the ground mesh it draws, thinning with
// distance; both video fields.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "graphics/device/GX_Shader.h"

extern mlVector2D g_grassScale;
extern float g_grassDensity;
extern gxShaderContextSource<float> g_grassDensitySource;
extern float g_grassMinRadius;
extern float g_grassMaxDensity;
extern float g_grassFallOff;

class gxShader_Grass : public gxShader {
 public:
  static constexpr int kContextSize = 56;

  // Builds the file's scatter table.
  gxShader_Grass();
  ~gxShader_Grass() override;

  void LoadContext() override;

  // The five parameters; marks the density source changed.
  static void SetParameters(const mlVector2D& scale, float density, float minRadius, float maxDensity, float fallOff);
  static const mlVector2D* GetScatterTable();

 private:
  // 64 points in 8 x 8 transposed order.
  static mlVector2D s_uv_table[64];
};
