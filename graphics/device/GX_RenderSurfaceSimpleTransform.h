// An affine coordinate warp: out = x * X axis + y * Y axis + translation, with one vertex colour. The base of
// the trapezoidal warps of the light-shaft effect.
#pragma once
#include "graphics/device/GX_RenderSurfaceTransform.h"

class gxRenderSurfaceSimpleTransform : public gxRenderSurfaceTransform {
 public:
  // The identity, white.
  gxRenderSurfaceSimpleTransform();

  void Transform(float x, float y, float& outX, float& outY, unsigned int& colour) override;

  void SetXAxis(float x, float y) { SetRow(0, x, y); }
  void SetYAxis(float x, float y) { SetRow(1, x, y); }
  void SetTranslation(float x, float y) { SetRow(2, x, y); }
  void SetColour(unsigned int colour) { m_colour = colour; }
  unsigned int GetColour() const { return m_colour; }

 protected:
  void Apply(float x, float y, float& outX, float& outY) const;

 private:
  void SetRow(int row, float x, float y) {
    m_matrix[row][0] = x;
    m_matrix[row][1] = y;
  }

  // Rows: X axis, Y axis, translation; only the first two components are used.
  float m_matrix[3][4];
  unsigned int m_colour;
};
