#include "graphics/effects/GX_SplinePath.h"

#include "files/PK_Serialiser.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "graphics/scene/GX_Serialise.h"

#include <cmath>

namespace {

constexpr const char* kInterpolationModeLabel = "InterpolationMode";
constexpr const char* kPointCountText = "pointCount: ";
constexpr const char* kPointArrayBlock = "pointArray";
// The uniform cubic B-spline's common factor.
constexpr float kOneSixth = 0.16666667f;

}  // namespace

void gxxSplinePath::Serialise(pkSerialiser& s) {
  gxSerialise(s, m_interpolationMode, kInterpolationModeLabel);
  int count = GetPointCount();
  s.TextFormatting(kPointCountText);
  s.Serialise(count);
  s.TextNewLine();
  if (s.Input()) {
    if (count < 0) gxInternal_SceneDataFault(s, "the spline's pointCount is negative");
    m_points.clear();
  }
  s.BeginBlock(kPointArrayBlock, nullptr);
  if (s.Input()) {
    // Points are taken as the block yields them, so that a count the data does not back allocates nothing.
    for (int i = 0; i < count; ++i) {
      if (!s.Good() || s.BlockEnded())
        gxInternal_SceneDataFault(s, "the spline's pointCount runs past the points of its \"pointArray\" block");
      mlVector3D point(0.0f, 0.0f, 0.0f);
      gxSerialise(s, point);
      m_points.push_back(point);
    }
  } else {
    for (mlVector3D& point : m_points) gxSerialise(s, point);
  }
  s.EndBlock(pkSerialiser::c_defaultComment);
  // Text: the reader stops at the line end written after "}"; what follows starts on the next line.
  if (s.Input()) s.TextNewLine();
}

void gxxSplinePath::Locate(float t, int offset, int& index, float& fraction) const {
  const double n = static_cast<double>(m_points.size());
  const double whole = std::trunc(static_cast<double>(t));
  fraction = static_cast<float>(static_cast<double>(t) - whole);
  // The remainder of the division by the count, made non-negative: a negative t still finds a point.
  double wrapped = std::fmod(whole + offset, n);
  if (wrapped < 0.0) wrapped += n;
  if (!(wrapped >= 0.0 && wrapped < n)) wrapped = 0.0;
  index = static_cast<int>(wrapped);
}

mlVector3D gxxSplinePath::GetPositionCubic(float t) const {
  if (m_points.empty()) return mlVector3D(0.0f, 0.0f, 0.0f);
  int i[4];
  float f = 0.0f;
  for (int k = 0; k < 4; ++k) Locate(t, k, i[k], f);
  const float f2 = f * f;
  const float f3 = f2 * f;
  const float w0 = 1.0f - 3.0f * f + 3.0f * f2 - f3;
  const float w1 = 3.0f * f3 - 6.0f * f2 + 4.0f;
  const float w2 = -3.0f * f3 + 3.0f * f2 + 3.0f * f + 1.0f;
  const float w3 = f3;
  const mlVector3D sum = w0 * m_points[i[0]] + w1 * m_points[i[1]] + w2 * m_points[i[2]] + w3 * m_points[i[3]];
  return sum * kOneSixth;
}

mlVector3D gxxSplinePath::GetPositionLinear(float t) const {
  if (m_points.empty()) return mlVector3D(0.0f, 0.0f, 0.0f);
  int from = 0;
  int to = 0;
  float f = 0.0f;
  Locate(t, 0, from, f);
  Locate(t, 1, to, f);
  return mlInterpolate(f, m_points[from], m_points[to]);
}

mlVector3D gxxSplinePath::GetPosition(float t) const {
  switch (m_interpolationMode) {
    case kLinear:
      return GetPositionLinear(t);
    case kCubic:
      return GetPositionCubic(t);
    default:
      return mlVector3D(0.0f, 0.0f, 0.0f);
  }
}
