#include "game/environment/eco/ECO_GroundPlane.h"

#include "files/PK_Serialiser.h"

#include <cmath>

float ecoDecompressFloat6(int code) { return (static_cast<float>(code) - 31.0f - 0.5f) / 31.0f; }

void ecoGroundPlane::Serialise(pkSerialiser& s) {
  s.Serialise(m_value);
  s.TextNewLine();
}

mlVector3D ecoGroundPlane::GetNormal() const {
  const float nx = -ecoDecompressFloat6(GetXCode());
  const float ny = -ecoDecompressFloat6(GetYCode());
  const float zz = 1.0f - nx * nx - ny * ny;
  return mlVector3D(nx, ny, zz > 0.0f ? std::sqrt(zz) : 0.0f);
}

mlVector2D ecoGroundPlane::GetGradients() const {
  const mlVector3D n = GetNormal();
  // A normal lying in the plane (codes past the unit circle) has no finite rise: treat the ground as level.
  if (!(n.z > 0.0f)) return mlVector2D(0.0f, 0.0f);
  return mlVector2D(-n.x / n.z, -n.y / n.z);
}
