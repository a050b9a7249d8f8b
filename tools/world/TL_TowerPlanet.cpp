/*
 * Fills a tower manager with a generated planet, and can serialise such a planet to bytes through
 * a temporary manager. Each model adds four child nodes and hangs its pieces under the third; the
 * towers are then placed on the sphere and refer to the models by index. Node indices are computed
 * from the model number, not looked up, so the manager must have no children or models beforehand.
 */
#include "tools/world/TL_TowerPlanet.h"

#include "game/world/GM_FerronisTowerManager.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <cmath>
#include <cstdint>

namespace tl {

void BuildTowerPlanet(gmFerronisTowerManager& manager, int towers, int models, int pieces) {
  constexpr float kRadius = gmFerronisTowerManager::c_planetRadius;
  constexpr float kHeight = 120.0f;
  for (int m = 0; m < models; ++m) {
    gmFerronisTowerModel model;
    model.intactNodeIndex = 4 * m;
    model.destroyedNodeIndex = 4 * m + 1;
    model.piecesNodeIndex = 4 * m + 2;
    model.depthMaskNodeIndex = 4 * m + 3;
    for (int k = 0; k < 4; ++k) {
      auto* node = new gxSceneNode;
      node->SetFlags(node->GetFlags() | gxSceneNode::kNodeRenderable);
      node->SetBoundingVolume(gxBoundingVolume(mlVector3D(0.0f, 0.0f, kHeight * 0.5f), kHeight * 0.5f));
      node->SetParent(&manager, gxSceneNode::kLastChild);
    }
    gxSceneNode* piecesNode = manager.GetChild(4 * m + 2);
    for (int p = 0; p < pieces; ++p) {
      auto* piece = new gxSceneNode;
      // Centres of equal slices up the tower: with 3 pieces they lie at 20, 60 and 100, each slice
      // being 40 high.
      const float z = kHeight * (static_cast<float>(p) + 0.5f) / static_cast<float>(pieces);
      piece->SetBoundingVolume(gxBoundingVolume(mlVector3D(0.0f, 0.0f, z), 10.0f));
      piece->SetParent(piecesNode, gxSceneNode::kLastChild);
      gmFerronisTowerBit bit;
      bit.nodeIndex = p;
      bit.box.Set(mlMatrix3x3(mlVector3D(1, 0, 0), mlVector3D(0, 1, 0), mlVector3D(0, 0, 1)), mlVector3D(0, 0, z),
                  mlVector3D(8.0f, 8.0f, 0.5f * kHeight / static_cast<float>(pieces)));
      model.bits.push_back(bit);
    }
    manager.GetModels().push_back(model);
  }
  // A spiral of even area: tower i at height 1 - (2i + 1) / n of the axis, turned by the golden angle.
  const float golden = 2.3999632f;
  for (int i = 0; i < towers; ++i) {
    const float z = 1.0f - (2.0f * static_cast<float>(i) + 1.0f) / static_cast<float>(towers);
    // Rounding can leave 1 - z * z slightly below 0 near a pole, which the square root would turn
    // into NaN.
    const float ring = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    const float a = golden * static_cast<float>(i);
    const mlVector3D up(ring * std::cos(a), ring * std::sin(a), z);
    // The tower's Z axis along the planet's normal.
    const mlVector3D axis = mlVectorCross(mlVector3D(0.0f, 0.0f, 1.0f), up);
    // The cross product's length is the sine of the tilt and up.z its cosine, so atan2 gives the
    // full angle from 0 to pi. Near a pole the axis is too short to normalise: the north keeps the
    // identity, the south takes a half turn about X.
    const float sine = std::sqrt(axis * axis);
    mlQuaternion turn = mlQuaternionIdentity;
    if (sine > 1e-6f) turn = mlQuaternion(axis * (1.0f / sine), std::atan2(sine, up.z));
    else if (up.z < 0.0f) turn = mlQuaternion(mlVector3D(1.0f, 0.0f, 0.0f), 3.14159265f);
    gmFerronisTower tower;
    tower.transform = mlTransform(turn, up * kRadius, 1.0f);
    tower.boundingSphere = gxBoundingVolume(up * (kRadius + kHeight * 0.5f), kHeight * 0.5f);
    // The index is stored in a byte, so the towers can tell at most 256 models apart.
    tower.modelIndex = static_cast<std::uint8_t>(models > 0 ? i % models : 0);
    manager.GetTowers().push_back(tower);
  }
}

std::string WriteTowerPlanet(int towers, int models, int pieces, bool binary) {
  gmFerronisTowerManager manager;
  manager.SetName("TowerManager");
  BuildTowerPlanet(manager, towers, models, pieces);
  tsWritingSerialiser s(binary);
  manager.Serialise(s);
  return s.Bytes();
}

}  // namespace tl
