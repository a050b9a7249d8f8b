/*
 * Maps a point as a row vector, which puts the translation in the third row; Apply does the
 * mapping alone and Transform adds the colour.
 */
#include "graphics/device/GX_RenderSurfaceSimpleTransform.h"

gxRenderSurfaceSimpleTransform::gxRenderSurfaceSimpleTransform() : m_matrix{}, m_colour(0xFFFFFFFF) {
  m_matrix[0][0] = 1.0f;
  m_matrix[1][1] = 1.0f;
}

void gxRenderSurfaceSimpleTransform::Apply(float x, float y, float& outX, float& outY) const {
  outX = x * m_matrix[0][0] + y * m_matrix[1][0] + m_matrix[2][0];
  outY = x * m_matrix[0][1] + y * m_matrix[1][1] + m_matrix[2][1];
}

void gxRenderSurfaceSimpleTransform::Transform(float x, float y, float& outX, float& outY, unsigned int& colour) {
  Apply(x, y, outX, outY);
  // Replaces the incoming colour rather than modulating it.
  colour = m_colour;
}
