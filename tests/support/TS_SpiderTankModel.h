// The spider tank's model made in code under "AnimProto_SpiderTank", for its tests and its benchmark: the four
// legs' thigh, shin and foot, the turret and its two guns and the fulcrum, every foot tip on the ground at z 0
// when the body stands at the origin; its eight clips as timed test sources; and a ground of any height field
// for the tank's probes. Header-only.
#pragma once
#include "animation/AN_AnimationPrototype.h"
#include "animation/AN_AnimationSourceSet.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSceneDatabase.h"
#include "collision/PL_HeightMapResult.h"
#include "game/enemies/spidertank/GM_ActorSpiderTank.h"
#include "game/enemies/spidertank/GM_ActorSpiderTankStaticData.h"
#include "tests/animation/AN_TestSource.h"

#include <cmath>
#include <functional>
#include <memory>

namespace tsSpiderTank {

// The body's fulcrum stands this high over the origin: each foot tip (foot 1 under the shin, its X axis turned
// straight down) touches z 0.
inline constexpr float c_fulcrumHeight = 1.0f + gmSpiderTankIKChain::c_footTipLength;
// The clips' lengths, in the table's order.
inline constexpr float c_clipLengths[gmActorSpiderTank::Anim_Count] = {2.4f, 6.5f, 1.0f, 0.5f, 1.0f, 1.0f, 1.5f, 1.0f};

inline gxSceneNode* Node(gxSceneNode* parent, const char* name, const mlVector3D& position) {
  auto* node = new gxSceneNode;
  node->SetName(name);
  node->SetPosition(position);
  node->SetParent(parent, gxSceneNode::kLastChild);
  return node;
}

// "AnimProto_SpiderTank": Fulcrum at c_fulcrumHeight; under it Turret_Null (0, 0, 1) with LGun_geo (1, 0.8, 0)
// and RGun_geo (1, -0.8, 0); for each leg a thigh at (±2, ±2, 0) turned about Z to face out along its
// diagonal, its shin c_shinReach further out along the thigh's X and its foot 1 below the shin, the foot's X
// axis turned straight down. The legs are alike a quarter turn apart, as the facing flip needs.
inline constexpr float c_shinReach = 2.8284271f;
inline constexpr float c_legAngles[4] = {0.7853982f, -0.7853982f, 2.3561945f, -2.3561945f};
inline std::unique_ptr<anAnimationPrototype> MakeTankPrototype() {
  auto prototype = std::make_unique<anAnimationPrototype>();
  prototype->SetName("AnimProto_SpiderTank");
  gxSceneNode* fulcrum = Node(prototype.get(), "Fulcrum", mlVector3D(0.0f, 0.0f, c_fulcrumHeight));
  gxSceneNode* turret = Node(fulcrum, "Turret_Null", mlVector3D(0.0f, 0.0f, 1.0f));
  Node(turret, "LGun_geo", mlVector3D(1.0f, 0.8f, 0.0f));
  Node(turret, "RGun_geo", mlVector3D(1.0f, -0.8f, 0.0f));
  // Exact turns (the maths library's turn about an axis uses its fast sine).
  const mlQuaternion down(0.70710678f, 0.0f, 0.70710678f, 0.0f);
  for (int leg = 0; leg < 4; ++leg) {
    const float a = c_legAngles[leg];
    gxSceneNode* thigh = Node(fulcrum, gmActorSpiderTankStaticData::c_thighNodeNames[leg],
                                 mlVector3D(c_shinReach * std::cos(a), c_shinReach * std::sin(a), 0));
    thigh->SetOrientation(mlQuaternion(std::cos(0.5f * a), 0.0f, 0.0f, std::sin(0.5f * a)));
    gxSceneNode* shin =
        Node(thigh, gmActorSpiderTankStaticData::c_shinNodeNames[leg], mlVector3D(c_shinReach, 0, 0));
    gxSceneNode* foot = Node(shin, gmActorSpiderTankStaticData::c_footNodeNames[leg], mlVector3D(0, 0, -1.0f));
    foot->SetOrientation(down);
  }
  prototype->RebuildNeutralData(false);
  return prototype;
}

// The eight clips into the set (all but `leaveOut`), the set named "AnimSourceSet_SpiderTank".
inline void AddTankClips(anAnimationSourceSet& set, int leaveOut = -1) {
  set.SetName("AnimSourceSet_SpiderTank");
  for (int id = 0; id < gmActorSpiderTank::Anim_Count; ++id)
    if (id != leaveOut) set.AddAnimationSource(new an_test::TestSource(gmActorSpiderTank::c_animList[id].name, c_clipLengths[id]));
}

// Ground of any height field under a vertical probe: the sweep meets it at (x, y, height(x, y)).
class HeightFieldDatabase : public plCollisionSceneDatabase {
 public:
  explicit HeightFieldDatabase(std::function<bool(float, float, float&)> field) : m_field(std::move(field)) {
    material = plCollisionScene::CreateSceneMaterial("SpiderTankGround");
    material->SetTypeAttributes(0x0F000000);
  }
  bool HasRayTest() override { return true; }
  bool HasCylinderTest() override { return true; }
  bool HasCollisionTest() override { return false; }
  bool HasIntersectionTest() override { return false; }
  bool HasHeightTest() override { return false; }
  void TestRay(plCollisionResult& result, const mlVector3D& p0, const mlVector3D& p1) override { Test(result, p0, p1); }
  void TestCylinder(plCollisionResult& result, const mlVector3D& p0, const mlVector3D& p1, float) override {
    Test(result, p0, p1);
  }
  void GetFirstCollision(plCollisionResult&, const plCollisionModelPath&) override {}
  void GetIntersection(plCollisionResult&, const plCollisionModel&) override {}
  bool GetHeightAboveGround(plHeightMapResult&, const mlVector3D&, void*) override { return false; }

  int probes = 0;

 private:
  void Test(plCollisionResult& result, const mlVector3D& p0, const mlVector3D& p1) {
    ++probes;
    float h = 0.0f;
    if (!m_field(p0.x, p0.y, h) || p0.z < h || p1.z >= h) return;
    const float t = (p0.z - h) / (p0.z - p1.z);
    if (t < result.time) {
      result.SetContact(t, 0.0f, mlVector3D(p0.x, p0.y, h), mlVector3D(0, 0, 1));
      result.material = material;
    }
  }
  std::function<bool(float, float, float&)> m_field;
};

}  // namespace tsSpiderTank
