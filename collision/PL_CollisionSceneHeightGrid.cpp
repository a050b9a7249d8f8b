#include "collision/PL_CollisionSceneHeightGrid.h"

#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSceneFormat.h"
#include "collision/PL_DataCheck.h"
#include "collision/PL_HeightMapResult.h"
#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Scalar.h"
#include "graphics/scene/GX_Serialise.h"

#include <algorithm>
#include <cstdint>

namespace {

namespace heightGridText = plCollisionSceneFormat::heightGrid;

constexpr const char* kHeightGridOwner = "plCollisionSceneHeightGrid";
// Lookups stay this far inside the last point, so that the last patch is the one used beyond the far edge.
constexpr float kEdgeMargin = 1.01f;
// More points than the console's whole memory could hold: the counts are damaged.
constexpr std::int64_t kMaximumPoints = 1 << 22;

void plCollisionSceneHeightGrid_Pair(pkSerialiser& s, const char* label, mlVector2D& value) {
  s.TextLabel(label);
  s.Serialise(value.x).Serialise(value.y);
  s.TextNewLine();
}

}  // namespace

plCollisionSceneHeightGrid::plCollisionSceneHeightGrid()
    : m_pointCountX(0),
      m_pointCountY(0),
      m_heights(nullptr),
      m_minCorner(0.0f, 0.0f),
      m_maxCorner(0.0f, 0.0f),
      m_patchSize(1.0f, 1.0f),
      m_inversePatchSize(1.0f, 1.0f) {
  material = plCollisionScene::FindSceneMaterial(GetClassName());
  if (material == nullptr) {
    material = plCollisionScene::CreateSceneMaterial(GetClassName());
    material->SetTypeAttributes(plCollisionSceneFormat::kSceneTypeHeightGrid);
  }
}

plCollisionSceneHeightGrid::~plCollisionSceneHeightGrid() {
  delete[] m_heights;
}

const char* plCollisionSceneHeightGrid::GetClassName() {
  return plCollisionSceneFormat::kHeightGridBlock;
}

mlVector3D plCollisionSceneHeightGrid::GetWorldPoint(int i, int j) const {
  return mlVector3D(m_minCorner.x + m_patchSize.x * static_cast<float>(i),
                    m_minCorner.y + m_patchSize.y * static_cast<float>(j), GetPoint(i, j));
}

float plCollisionSceneHeightGrid::GetHeightAndNormal(mlVector3D& normal, float x, float y) const {
  const float gx =
      std::clamp((x - m_minCorner.x) * m_inversePatchSize.x, 0.0f, static_cast<float>(m_pointCountX) - kEdgeMargin);
  const float gy =
      std::clamp((y - m_minCorner.y) * m_inversePatchSize.y, 0.0f, static_cast<float>(m_pointCountY) - kEdgeMargin);
  const int i = static_cast<int>(gx);
  const int j = static_cast<int>(gy);
  const float fx = gx - static_cast<float>(i);
  const float fy = gy - static_cast<float>(j);
  const mlVector3D p00 = GetWorldPoint(i, j), p10 = GetWorldPoint(i + 1, j);
  const mlVector3D p01 = GetWorldPoint(i, j + 1), p11 = GetWorldPoint(i + 1, j + 1);
  if (fx + fy < 1.0f) {
    normal = mlVectorCross(p10 - p00, p01 - p00);
    normal.Normalise();
    return (1.0f - fx - fy) * p00.z + fx * p10.z + fy * p01.z;
  }
  normal = mlVectorCross(p11 - p10, p01 - p10);
  normal.Normalise();
  return (fx + fy - 1.0f) * p11.z + (1.0f - fx) * p01.z + (1.0f - fy) * p10.z;
}

bool plCollisionSceneHeightGrid::GetHeightAboveGround(plHeightMapResult& result, const mlVector3D& point, void*) {
  result.height = point.z - GetHeightAndNormal(result.normal, point.x, point.y);
  result.material = material;
  result.surfaceType = material->surfaceType;
  return true;
}

void plCollisionSceneHeightGrid::Serialise(pkSerialiser& s) {
  int version = heightGridText::kVersion;
  gxSerialise(s, version, heightGridText::kVersionLabel);
  gxSerialise(s, m_pointCountX, heightGridText::kPointCountXLabel);
  gxSerialise(s, m_pointCountY, heightGridText::kPointCountYLabel);
  plCollisionSceneHeightGrid_Pair(s, heightGridText::kMinCornerLabel, m_minCorner);
  plCollisionSceneHeightGrid_Pair(s, heightGridText::kMaxCornerLabel, m_maxCorner);
  plCollisionSceneHeightGrid_Pair(s, heightGridText::kPatchSizeLabel, m_patchSize);
  m_inversePatchSize.Set(1.0f / m_patchSize.x, 1.0f / m_patchSize.y);
  const std::int64_t count = static_cast<std::int64_t>(m_pointCountX) * m_pointCountY;
  if (s.Input()) {
    plDataCheck(s, s.Good(), kHeightGridOwner, "height grid header unreadable");
    plDataCheck(s, m_pointCountX >= 2 && m_pointCountY >= 2, kHeightGridOwner, "height grid point count below 2");
    plDataCheck(s, count <= kMaximumPoints, kHeightGridOwner, "height grid point count beyond any level");
    plDataCheck(s, m_patchSize.x > 0.0f && m_patchSize.y > 0.0f, kHeightGridOwner, "patch size not above 0");
    plDataCheck(s,
                mlIsValid(m_minCorner.x) && mlIsValid(m_minCorner.y) && mlIsValid(m_maxCorner.x) &&
                    mlIsValid(m_maxCorner.y) && mlIsValid(m_patchSize.x) && mlIsValid(m_patchSize.y) &&
                    mlIsValid(m_inversePatchSize.x) && mlIsValid(m_inversePatchSize.y),
                kHeightGridOwner, "height grid corner or patch size not finite");
    delete[] m_heights;
    m_heights = new float[static_cast<std::size_t>(count)]();
  }
  s.SerialiseData(m_heights, static_cast<int>(count * static_cast<std::int64_t>(sizeof(float))));
  if (!s.Input()) return;
  plDataCheck(s, s.Good(), kHeightGridOwner, "heights beyond the data");
  for (std::int64_t i = 0; i < count; ++i)
    plDataCheck(s, mlIsValid(m_heights[i]), kHeightGridOwner, "height not finite");
}
