// Near trees promoted to meshes: the mesh and sprite alphas over the normalised distance, an instance's life
// (its sprite shrunk in its second frame and restored exactly when it is no longer offered), the near fade
// while the camera stands close, the cap of 400 instances, and the leaf step that offers only the sprites in
// range and in view.
#include "foundation/maths/ML_Frustum.h"
#include "foundation/maths/ML_Transform.h"
#include "game/environment/eco/ECO_Collection.h"
#include "game/environment/eco/ECO_PromotionAlphaDistance.h"
#include "game/environment/eco/ECO_PromotionList.h"
#include "game/environment/eco/ECO_SpriteGroup.h"
#include "tests/support/TS_EcoForest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

TEST(EcoPromotionAlphas, TheMeshFadesOutAsTheSpriteFadesIn) {
  const struct {
    float u, mesh, sprite;
  } cases[] = {
      {0.0f, 1.0f, 0.0f}, {0.6f, 1.0f, 0.0f}, {0.7f, 1.0f, 0.5f}, {0.8f, 1.0f, 1.0f},
      {0.9f, 0.5f, 1.0f}, {1.0f, 0.0f, 1.0f}, {1.5f, 0.0f, 1.0f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(ecoPromotionList::FarAlpha(c.u), c.mesh, 1e-5f) << "u " << c.u;
    EXPECT_NEAR(ecoPromotionList::SpriteAlpha(c.u), c.sprite, 1e-5f) << "u " << c.u;
  }
}

ecoPromotionSourceInfo Source(ecoSpriteGroup* group, int index) {
  const ecoSprite& sprite = group->GetSprite(index);
  ecoPromotionSourceInfo source{};
  for (int k = 0; k < 3; ++k) source.position[k] = sprite.position[k];
  source.spriteScale = sprite.position[3];
  source.geometrySet = group;
  source.vertexIndex = index;
  source.objectType = 0;
  return source;
}

class EcoPromotionLife : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<ecoSprite> sprites(3);
    for (int i = 0; i < 3; ++i) {
      sprites[static_cast<std::size_t>(i)].position[0] = 10.0f * static_cast<float>(i);
      sprites[static_cast<std::size_t>(i)].position[3] = 0.9f + 0.1f * static_cast<float>(i);
    }
    group.Set(0, sprites, std::vector<ecoGroundPlane>(3));
    list.Startup(nullptr, 0);
  }
  void TearDown() override { list.Shutdown(); }

  ecoSpriteGroup group;
  ecoPromotionList list;
};

TEST_F(EcoPromotionLife, TheSpriteShrinksInTheSecondFrameAndIsRestoredExactlyWhenNoLongerOffered) {
  // Frame 1: made; frame 2: offered again; frame 3: not offered.
  list.CreateInstance(Source(&group, 1));
  list.DeleteAllInstances();
  ASSERT_NE(list.Find(&group, 1), nullptr);
  EXPECT_EQ(list.Find(&group, 1)->age, 1);
  EXPECT_EQ(group.GetSprite(1).position[3], 1.0f) << "still shown in the instance's first frame";
  EXPECT_TRUE(list.Want(&group, 1));
  list.DeleteAllInstances();
  EXPECT_EQ(list.Find(&group, 1)->age, 2);
  EXPECT_FLOAT_EQ(group.GetSprite(1).position[3], 0.01f);
  // Something moved the sprite meanwhile: the restore puts back what was offered.
  group.GetSprite(1).position[0] = 99.0f;
  list.DeleteAllInstances();
  EXPECT_EQ(list.Find(&group, 1), nullptr);
  EXPECT_EQ(list.GetInstanceCount(), 0);
  EXPECT_EQ(group.GetSprite(1).position[0], 10.0f);
  EXPECT_EQ(group.GetSprite(1).position[3], 1.0f);
  EXPECT_EQ(group.GetSprite(0).position[3], 0.9f) << "other sprites untouched";
  EXPECT_FALSE(list.Want(&group, 1)) << "no instance to want";
}

TEST_F(EcoPromotionLife, ASpriteOfferedAgainKeepsItsOneInstance) {
  list.CreateInstance(Source(&group, 2));
  list.CreateInstance(Source(&group, 2));
  EXPECT_EQ(list.GetInstanceCount(), 1);
  EXPECT_FLOAT_EQ(list.Find(&group, 2)->transform.GetScale(), 1.1f * instanceScaleFactor);
}

TEST_F(EcoPromotionLife, TheFourHundredAndFirstCandidateIsIgnored) {
  std::vector<ecoSprite> sprites(401);
  ecoSpriteGroup many;
  many.Set(0, sprites, std::vector<ecoGroundPlane>(401));
  for (int i = 0; i < 401; ++i) list.CreateInstance(Source(&many, i));
  EXPECT_EQ(list.GetInstanceCount(), ecoPromotionList::c_maximumInstances);
  EXPECT_EQ(list.Find(&many, 400), nullptr);
  // Removing them makes room again; the pool's nodes come back.
  list.DeleteAllInstances();
  list.DeleteAllInstances();
  list.DeleteAllInstances();
  EXPECT_EQ(list.GetInstanceCount(), 0);
  list.CreateInstance(Source(&many, 400));
  EXPECT_NE(list.Find(&many, 400), nullptr);
}

TEST(EcoPromotionNearFade, ACloseCameraFadesTheTreeOutOverSixFramesAndBackOnlyBeyondNine) {
  ecoPromotionList::InstanceInfo instance;
  struct Step {
    float h2;
    float alpha;
  };
  const Step steps[] = {
      // Within 7: fading out over 6 frames, then held.
      {25.0f, 1.0f}, {25.0f, 5.0f / 6}, {25.0f, 4.0f / 6}, {25.0f, 3.0f / 6}, {25.0f, 2.0f / 6}, {25.0f, 1.0f / 6},
      {25.0f, 0.0f}, {25.0f, 0.0f},
      // Between 7 and 9 nothing changes.
      {64.0f, 0.0f}, {80.0f, 0.0f},
      // Beyond 9: back in over 6 frames, then no fade.
      {100.0f, 0.0f}, {100.0f, 1.0f / 6}, {100.0f, 2.0f / 6}, {100.0f, 3.0f / 6}, {100.0f, 4.0f / 6},
      {100.0f, 5.0f / 6}, {100.0f, 1.0f}, {100.0f, 1.0f}, {100.0f, 1.0f},
  };
  int frame = 0;
  for (const Step& step : steps) {
    EXPECT_NEAR(ecoPromotionList::StepNearFade(instance, step.h2), step.alpha, 1e-5f) << "frame " << frame;
    ++frame;
  }
  EXPECT_EQ(instance.flags & (ecoPromotionList::kFadingIn | ecoPromotionList::kFadingOut), 0);
  // A tree never approached is not faded by the far trigger.
  ecoPromotionList::InstanceInfo far;
  EXPECT_EQ(ecoPromotionList::StepNearFade(far, 100.0f), 1.0f);
  EXPECT_EQ(far.flags, 0);
}

TEST(EcoPromotionSway, ASwayStepMovesTheOffsetAndTheSpringPullsItBack) {
  ecoInstanceMotion motion;
  ecoPromotionList::StepSway(motion, 0.1f);
  EXPECT_FLOAT_EQ(motion.swayOffset.x, 1.0f);
  EXPECT_FLOAT_EQ(motion.swayOffset.y, 0.1f);
  // The spring (stiffness 4) works against the offset just reached.
  EXPECT_FLOAT_EQ(motion.swayVelocity.x, -0.4f);
  EXPECT_FLOAT_EQ(motion.swayVelocity.y, 1.0f - 0.04f);
  ecoInstanceMotion still;
  ecoPromotionList::StepSway(still, 0.0f);
  EXPECT_EQ(still.swayOffset.x, 1.0f);
  EXPECT_EQ(still.swayVelocity.y, 1.0f);
}

TEST(EcoPromotionLeaf, OnlyTheSpritesInRangeAndInViewAreOffered) {
  ecoCollection collection;
  ecoObjectTypeInfo& type = collection.GetType(0);
  type.enabled = true;
  type.masterScale = 1.0f;
  type.lodScale = 30.0f;  // range 1 x 30 x 1 x 2 = 60
  type.SetMeshBox(mlxAlignedBox(mlVector3D(-1.0f, -1.0f, 0.0f), mlVector3D(1.0f, 1.0f, 10.0f)));
  // Along +x from the camera at the origin: 10 and 50 within range, 70 beyond it; one behind the camera; one
  // within range but far off to the side.
  tl::EcoForestLayout layout;
  layout.depth = 4;
  tsPlantForest(*collection.GetQuadtree(),
                {tsEcoTree({10, 0, 0}, 0), tsEcoTree({50, 0, 0}, 0), tsEcoTree({70, 0, 0}, 0), tsEcoTree({-20, 0, 0}, 0),
                 tsEcoTree({5, 40, 0}, 0)},
                layout);
  mlxFrustum frustum;
  frustum.SetTransform(mlTransform());
  frustum.SetNear(1.0f);
  frustum.SetFar(1000.0f);
  frustum.SetHorizontalTangent(0.5f);
  g_ecoSystem_cameraPosition = mlVector3D(0.0f, 0.0f, 0.0f);
  g_ecoSystem_rangeFactor = 1.0f;
  ecoQuadtreeNode::s_promotionList.Startup(nullptr, 0);
  collection.GetQuadtree()->GetRoot()->Cull(frustum, nullptr, mlxFrustum::ClipStatus_All, *collection.GetQuadtree());
  std::vector<float> promoted;
  const ecoQuadtree& tree = *collection.GetQuadtree();
  for (int g = 1; g < tree.GetSpriteGroupCount(); ++g) {
    const ecoSpriteGroup* group = tree.GetSpriteGroup(g);
    for (int i = 0; group != nullptr && i < group->GetSpriteVertexCount(); ++i)
      if (const auto* instance = ecoQuadtreeNode::s_promotionList.Find(group, i))
        promoted.push_back(instance->source.position[0]);
  }
  std::sort(promoted.begin(), promoted.end());
  EXPECT_EQ(promoted, (std::vector<float>{10.0f, 50.0f}));
  // A narrower view (zoomed in) promotes further off: the range grows as the factor shrinks.
  g_ecoSystem_rangeFactor = 0.5f;
  collection.GetQuadtree()->GetRoot()->Cull(frustum, nullptr, mlxFrustum::ClipStatus_All, *collection.GetQuadtree());
  EXPECT_EQ(ecoQuadtreeNode::s_promotionList.GetInstanceCount(), 3);
  g_ecoSystem_rangeFactor = 1.0f;
}

}  // namespace
