// Ribbon stages: a textured strip through up to ten weighted control points, uploaded in one 40-quadword
// block for the shared "Ribbon" microprogram; the trail form follows its effect and leaves aging points
// behind that drift with the wind; the fractal form runs between two points.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/effects/GX_PrimitiveContexts.h"

#include <cstdint>

extern float g_gxxRibbon_ribbonWidth;
extern float g_gxxRibbon_fractalVariance;
extern float g_gxxRibbon_fractalDimension;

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

class gxxParticleContext_FractalRibbon : public gxxParticleContext_Ribbon {
 public:
  gxxParticleContext_FractalRibbon();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;

 private:
  mlVector3D m_start;
  mlVector3D m_end;
  float m_variance;
  float m_dimension;
};

class gxxParticleContext_RibbonTrail : public gxxParticleContext_Ribbon {
 public:
  gxxParticleContext_RibbonTrail();
  void DoRegisterMemberVariables() override;
  // Advances the trail while its effect plays, then writes the ring newest first (or oldest last).
  void UploadContext(void* destination) override;

  // All ten points at `position`, parameters (1, 0, 0, 0), ages 0, head 0, a new seed.
  void Reset(const mlVector3D& position);
  int GetHead() const { return m_head; }
  float GetAge(int index) const { return m_ages[index]; }

 private:
  mlVector3D m_windVelocity;
  float m_windTurbulence;
  float m_ages[c_maxPoints];
  float m_segmentTimer;
  float m_widthMin;
  float m_widthMax;
  int m_head;
  std::uint32_t m_seed;
};
