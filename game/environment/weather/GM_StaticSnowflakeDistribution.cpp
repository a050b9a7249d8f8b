/*
 * Scatters flakes by drawing points in a cube until one falls inside the unit ball, then rescaling
 * it. Each try uses three values of the snow's shared sequence, so the number used per flake
 * varies.
 */
#include "game/environment/weather/GM_StaticSnowflakeDistribution.h"

#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/environment/weather/GM_SnowRandom.h"
#include "graphics/device/GX_Color.h"

#include <cmath>

gmStaticSnowflakeDistribution::~gmStaticSnowflakeDistribution() = default;

void gmStaticSnowflakeDistribution::Visit(mlVector3D& position, mlVector3D&, gxColor& colour, mlVector2D& uv,
                                          float) const {
  mlVector3D p;
  do {
    p = mlVector3D(2.0f * gmSnowRandom() - 1.0f, 2.0f * gmSnowRandom() - 1.0f, 2.0f * gmSnowRandom() - 1.0f);
  } while (p.x * p.x + p.y * p.y + p.z * p.z > 1.0f);
  p = mlVector3D(2.0f * p.x, 2.0f * p.y, 2.0f * p.z);
  const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
  const float wanted = 3.0f * std::pow(length, m_exponent);
  // A point exactly at the centre has no direction to move along, so it stays there. With exponent
  // 1, a drawn length of 0.5 doubles to 1 and ends at 3.
  const float k = length > 0.0f ? wanted / length : 0.0f;
  position = mlVector3D(p.x * k, p.y * k, p.z * k);
  colour = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  uv = mlVector2D(0.5f, 0.0f);
}
