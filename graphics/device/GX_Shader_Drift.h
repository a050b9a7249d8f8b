// Drifting sprites (blowing sand, snow, leaves) scattered over the triangles it draws and carried along the
// travel vector as the drift phase advances, once per simulation frame; both video fields.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Shader.h"

extern float gxDrift_scaleX;
extern float gxDrift_scaleY;
extern float gxDrift_density;
extern float gxDrift_distanceRolloff;
extern float gxDrift_maxAlpha;
extern float gxDrift_minDistance;
extern float gxDrift_timeIncrement;
extern mlVector3D gxDrift_travelVector;
// The drift phase in [0, 1) and the simulation frame it last advanced in.
extern float gxDrift_timeOffset;
extern int gxDrift_lastGameTime;

class gxShader_Drift : public gxShader {
 public:
  static constexpr int kContextSize = 57;

  // Builds the file's scatter table.
  gxShader_Drift();
  ~gxShader_Drift() override;

  // Advances the phase when the simulation frame moved on, then sends the whole context.
  void LoadContext() override;

  static const mlVector2D* GetScatterTable();

 private:
  // 64 points in 8 x 8 transposed order.
  static mlVector2D s_uv_table[64];
};
