/*
 * Supplies the starting tolerances from changeable globals and a setting that makes nearly
 * everything match.
 */
#include "graphics/scene/GX_VertexTolerances.h"

float g_defaultVertexTolerancesPosition = 0.001f;
float g_defaultVertexTolerancesNormal = 0.001f;
float g_defaultVertexTolerancesTextureCoordinate = 0.001f;
float g_defaultVertexTolerancesColor = 0.004f;
float g_defaultVertexTolerancesBoneWeight = 0.01f;
float g_defaultVertexTolerancesTangent = 0.001f;

namespace {

// Its square, 1.0e36, still fits in a float.
constexpr float kMaximumTolerance = 1.0e18f;
// About a tenth of the largest float, so squaring it would overflow to infinity.
constexpr float kMaximumBoneWeightTolerance = 3.4028235e37f;

}  // namespace

// The globals are read at construction, so changing one affects only objects made afterwards.
gxVertexTolerances::gxVertexTolerances()
    : position(g_defaultVertexTolerancesPosition),
      normal(g_defaultVertexTolerancesNormal),
      textureCoordinate(g_defaultVertexTolerancesTextureCoordinate),
      color(g_defaultVertexTolerancesColor),
      boneWeight(g_defaultVertexTolerancesBoneWeight),
      tangent(g_defaultVertexTolerancesTangent) {}

void gxVertexTolerances::SetAllToMaximum() {
  position = kMaximumTolerance;
  normal = kMaximumTolerance;
  textureCoordinate = kMaximumTolerance;
  color = kMaximumTolerance;
  boneWeight = kMaximumBoneWeightTolerance;
  tangent = kMaximumTolerance;
}
