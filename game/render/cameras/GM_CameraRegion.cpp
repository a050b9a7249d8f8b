/*
 * Describes a four-sided camera region in the x-y plane, with its camera settings. Serialise moves
 * the fields through a serialiser, and Contains tests a point against the stored edge normals,
 * which are not computed from the vertices here.
 */
#include "game/render/cameras/GM_CameraRegion.h"

#include "files/PK_Serialiser.h"

// With zero normals each edge test gives 0 and passes, so a fresh region contains every finite
// point.
gmCameraRegion::gmCameraRegion()
    : m_vertexPositions{mlVector2D(-1.0f, 1.0f), mlVector2D(1.0f, 1.0f), mlVector2D(1.0f, -1.0f),
                        mlVector2D(-1.0f, -1.0f)},
      m_unitNormals{mlVector2D(0.0f, 0.0f), mlVector2D(0.0f, 0.0f), mlVector2D(0.0f, 0.0f), mlVector2D(0.0f, 0.0f)},
      m_vertexHeights{0.0f, 0.0f, 0.0f, 0.0f} {}

// The order of the calls is the stored layout, so changing it breaks existing data.
void gmCameraRegion::Serialise(pkSerialiser& s) {
  s.TextFormatting("Vertices:");
  s.TextNewLine();
  for (int i = 0; i < c_vertexCount; ++i) {
    s.Serialise(m_vertexPositions[i].x);
    s.Serialise(m_vertexPositions[i].y);
    s.Serialise(m_vertexHeights[i]);
    s.TextNewLine();
  }
  s.TextFormatting("Unit Normals:");
  s.TextNewLine();
  for (int i = 0; i < c_vertexCount; ++i) {
    s.Serialise(m_unitNormals[i].x);
    s.Serialise(m_unitNormals[i].y);
    s.TextNewLine();
  }
  s.TextNewLine();
  s.TextFormatting("CameraPosition:\t");
  s.Serialise(m_cameraPosition.x);
  s.Serialise(m_cameraPosition.y);
  s.Serialise(m_cameraPosition.z);
  s.TextFormatting("UseStaticFocusCamera:\t");
  s.Serialise(m_useStaticFocusCamera);
  // Read as text, a bool takes the line's end with it.
  if (!s.Input() || s.Binary()) s.TextNewLine();
  s.TextFormatting("StaticCameraPosition:\t");
  s.Serialise(m_staticCameraPosition.x);
  s.Serialise(m_staticCameraPosition.y);
  s.Serialise(m_staticCameraPosition.z);
}

// Inside means on the inner side of all four edges, or on them; z and the vertex heights play no
// part. For vertex (-1, 1) with normal (0, -1), point (0, 0) gives 1 and passes, while (0, 2)
// gives -1 and fails.
bool gmCameraRegion::Contains(const mlVector3D& point) const {
  const mlVector2D p(point.x, point.y);
  for (int i = 0; i < c_vertexCount; ++i) {
    const mlVector2D d(p.x - m_vertexPositions[i].x, p.y - m_vertexPositions[i].y);
    // Written so that a value that is not a number leaves the point outside.
    if (!(d * m_unitNormals[i] >= 0.0f)) return false;
  }
  return true;
}
