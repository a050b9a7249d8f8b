// Ribbon stages: a textured strip through up to ten weighted control points, uploaded in one 40-quadword
// block for the shared "Ribbon" microprogram; the trail form follows its effect and leaves aging points
// behind that drift with the wind; the fractal form runs between two points.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/effects/GX_ParticleContext_Primitive.h"

extern float g_gxxRibbon_ribbonWidth;

class gxxParticleContext_Ribbon : public gxxParticleContext_Primitive {
 public:
  static constexpr int c_maxPoints = 10;
  static constexpr int c_blockQuadwords = 40;

  gxxParticleContext_Ribbon();
  void DoRegisterMemberVariables() override;
  // Writes the block, then sets each point's v to i x "Texture Repeats" / 10 for the next upload.
  void UploadContext(void* destination) override;

  // Ignored outside 0..9; raises the count and gives the point the weight 1 / 2^index.
  void SetControlPoint(int index, const mlVector3D& position);
  int GetControlPointCount() const { return m_count; }
  const mlVector4D& GetControlPoint(int index) const { return m_points[index]; }
  const mlVector4D& GetPointParameters(int index) const { return m_parameters[index]; }
  // A point's four parameters (the first scales the ribbon's width there); ignored outside 0..9.
  void SetPointParameters(int index, const mlVector4D& parameters);

 protected:
  // Quadwords 0 to 11: settings, colour, tag, shape constants and the screen mapping.
  void WriteHeader(void* destination) const;
  // Quadwords 12 to 39 from the points in the order `sequence` gives.
  void WritePoints(void* destination, const int (&sequence)[c_maxPoints]) const;

  mlVector4D m_points[c_maxPoints];
  mlVector4D m_parameters[c_maxPoints];
  float m_shapeConstants[8];
  mlVector4D m_colour;
  mlVector2D m_timeRange;
  bool m_renderForward;
  int m_count;
  int m_subdivisions;
  float m_screenSizeThreshold;
  float m_maximumSplineTime;
  float m_width;
  float m_textureRepeats;
};
