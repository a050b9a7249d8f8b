// The sprites' way to the screen: the per-type lists the quadtree's cull fills (a full list drawn at once, a
// type switched off or marked "NOTREE" never drawn), the sprite corners a type's centre and scale give, and
// the cull that queues only the groups of regions inside the view, and the optimisation that builds the groups
// for drawing.
#include "foundation/maths/ML_Frustum.h"
#include "foundation/maths/ML_Transform.h"
#include "game/environment/eco/ECO_Collection.h"
#include "game/environment/eco/ECO_SpriteGroup.h"
#include "game/environment/eco/ECO_SpriteGroupDisplayList.h"
#include "graphics/device/GX_TexturePS2.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "tests/support/TS_EcoForest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Each group gets as many ground planes as sprites, all default values, so only the type and the
// number of sprites matter to the tests below. Zero sprites gives a group that has a type but
// nothing to draw.
std::unique_ptr<ecoSpriteGroup> Group(int type, int sprites = 1) {
  auto group = std::make_unique<ecoSpriteGroup>();
  group->Set(type, std::vector<ecoSprite>(static_cast<std::size_t>(sprites)),
             std::vector<ecoGroundPlane>(static_cast<std::size_t>(sprites)));
  return group;
}

// The deferred lists and the drawn counter are globals that outlive a test, while the collection
// is new for each one. Both are therefore reset before the test body, and the lists are emptied
// again afterwards so that no entry of a test's groups stays behind for the next. Only types 0 and
// 3 are switched on here, and the cases below rely on that.
class EcoSpriteLists : public ::testing::Test {
 protected:
  void SetUp() override {
    collection.GetType(0).enabled = true;
    collection.GetType(3).enabled = true;
    ecoSpriteGroup_ClearDeferredMeshList();
    g_ecoSpriteGroupsDrawn = 0;
  }
  void TearDown() override { ecoSpriteGroup_ClearDeferredMeshList(); }

  ecoCollection collection;
};

TEST_F(EcoSpriteLists, TheTwoHundredthGroupDrawsItsListAndTheNextStartsAnother) {
  const auto group = Group(0);
  // One short of the capacity, so the next Render is the one that fills the list. That call draws
  // all the entries, its own included, and leaves the count at 0. The same group may be queued
  // many times, and each entry counts as one drawn.
  for (int i = 0; i < c_ecoDeferredListSize - 1; ++i) group->Render();
  EXPECT_EQ(g_deferredMeshArrayCount[0], c_ecoDeferredListSize - 1);
  EXPECT_EQ(g_ecoSpriteGroupsDrawn, 0) << "nothing is drawn while the list has room";
  group->Render();
  EXPECT_EQ(g_deferredMeshArrayCount[0], 0);
  EXPECT_EQ(g_ecoSpriteGroupsDrawn, c_ecoDeferredListSize);
  group->Render();
  EXPECT_EQ(g_deferredMeshArrayCount[0], 1);
  // A list that isn't full is drawn only by a flush. Here that is the single entry queued after
  // the full list went out, which brings the total to the list size plus 1.
  ecoSpriteGroup_FlushAllDeferredMeshLists();
  EXPECT_EQ(g_deferredMeshArrayCount[0], 0);
  EXPECT_EQ(g_ecoSpriteGroupsDrawn, c_ecoDeferredListSize + 1) << "nothing lost";
  EXPECT_EQ(g_spriteGroup_currentObjectType, -1) << "the shader's defaults are back after the lists";
}

TEST_F(EcoSpriteLists, EachTypeKeepsItsOwnListAndClearingDrawsNone) {
  const auto first = Group(0), fourth = Group(3);
  first->Render();
  fourth->Render();
  fourth->Render();
  EXPECT_EQ(g_deferredMeshArrayCount[0], 1);
  EXPECT_EQ(g_deferredMeshArrayCount[3], 2);
  // Clearing drops the three queued entries without drawing them, so the flush that follows finds
  // nothing and the counter stays at 0. Swapping the two calls would draw all three.
  ecoSpriteGroup_ClearDeferredMeshList();
  ecoSpriteGroup_FlushAllDeferredMeshLists();
  EXPECT_EQ(g_ecoSpriteGroupsDrawn, 0);
}

TEST_F(EcoSpriteLists, GroupsOfDisabledTypesOrWithoutSpritesAreNeverQueued) {
  // Each case has one reason of its own to be refused. Type 1 was not switched on in SetUp, type 0
  // is on but the group has no sprites, and -1 and 10 lie on either side of the type table. Every
  // list is checked after each Render, since a bad index could otherwise land in another type's
  // list.
  const struct {
    const char* what;
    int type;
    int sprites;
  } cases[] = {{"a disabled type", 1, 4}, {"no sprites", 0, 0}, {"no type", -1, 4}, {"a type past the table", 10, 4}};
  for (const auto& c : cases) {
    Group(c.type, c.sprites)->Render();
    for (int type = 0; type < c_ecoDeferredListCount; ++type)
      EXPECT_EQ(g_deferredMeshArrayCount[type], 0) << c.what << ", list " << type;
  }
}

TEST_F(EcoSpriteLists, ANoTreeTextureHidesTheGroupWhileOthersDraw) {
  gxTexturePS2 noTree(0xFF00FF00u), fir(0xFF00FF00u);
  noTree.SetName(ecoSpriteGroup::s_noTreeName);
  fir.SetName("FIR");
  // All three groups are of type 0 and differ only in the texture the type held when
  // FixSpriteGroups ran on them. The mark belongs to the group and is not looked up again: the
  // first stays hidden although the type's texture is replaced twice afterwards. The flush then
  // draws the other two.
  const auto hidden = Group(0), named = Group(0), bare = Group(0);
  collection.GetType(0).spriteTexture = &noTree;
  hidden->FixSpriteGroups(&collection.GetType(0));
  collection.GetType(0).spriteTexture = &fir;
  named->FixSpriteGroups(&collection.GetType(0));
  collection.GetType(0).spriteTexture = nullptr;
  bare->FixSpriteGroups(&collection.GetType(0));
  EXPECT_TRUE(hidden->IsHidden());
  EXPECT_FALSE(named->IsHidden());
  EXPECT_EQ(named->GetTexture(), &fir);
  EXPECT_FALSE(bare->IsHidden()) << "no texture to compare: not marked";
  for (const auto* group : {hidden.get(), named.get(), bare.get()}) group->Render();
  ecoSpriteGroup_FlushAllDeferredMeshLists();
  EXPECT_EQ(g_ecoSpriteGroupsDrawn, 2);
}

TEST(EcoSpriteCorners, TheSpriteCentreSitsOnTheBaseAndTheScaleStretches) {
  ecoCollection collection;
  ecoObjectTypeInfo& type = collection.GetType(0);
  // The expected corners follow from a square 2 units wide: each axis runs from -2 x centre x
  // scale to 2 x (1 - centre) x scale. In the first case y runs from -2 x 0.9 = -1.8 to 2 x 0.1 =
  // 0.2. In the last, x runs from -2 x 0.25 x 0.5 = -0.25 to 2 x 0.75 x 0.5 = 0.75.
  const struct {
    float cx, cy, sx, sy;
    mlVector3D first, second;
  } cases[] = {
      {0.5f, 0.9f, 1.0f, 1.0f, {-1.0f, -1.8f, 0.0f}, {1.0f, 0.2f, 0.0f}},
      {0.5f, 0.5f, 1.0f, 1.0f, {-1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}},
      {0.0f, 0.0f, 2.0f, 3.0f, {0.0f, 0.0f, 0.0f}, {4.0f, 6.0f, 0.0f}},
      {0.25f, 1.0f, 0.5f, 2.0f, {-0.25f, -4.0f, 0.0f}, {0.75f, 0.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    type.spriteCentre = mlVector2D(c.cx, c.cy);
    type.spriteScale = mlVector2D(c.sx, c.sy);
    mlVector3D corners[2];
    ecoSpriteGroupInternal_GetSpriteCorners(&type, corners);
    EXPECT_FLOAT_EQ(corners[0].x, c.first.x) << c.cx << " " << c.cy;
    EXPECT_FLOAT_EQ(corners[0].y, c.first.y) << c.cx << " " << c.cy;
    EXPECT_FLOAT_EQ(corners[1].x, c.second.x) << c.cx << " " << c.cy;
    EXPECT_FLOAT_EQ(corners[1].y, c.second.y) << c.cx << " " << c.cy;
  }
  mlVector3D corners[2];
  // Without a type the corners are those of centre 0.5 and scale 1, so y runs from -1 to 1.
  ecoSpriteGroupInternal_GetSpriteCorners(nullptr, corners);
  EXPECT_EQ(corners[0].y, -1.0f);
  EXPECT_EQ(corners[1].y, 1.0f);
}

TEST(EcoSpriteCull, OnlyRegionsInsideTheViewQueueTheirGroups) {
  ecoCollection collection;
  collection.GetType(0).enabled = true;
  collection.GetType(1).enabled = true;
  // One tree of each type in each quarter: four group nodes of two groups each.
  std::vector<tl::EcoTree> trees;
  for (float x : {-60.0f, 60.0f})
    for (float y : {-60.0f, 60.0f})
      for (int type : {0, 1}) trees.push_back(tsEcoTree({x, y + static_cast<float>(type), 0.0f}, type));
  tsPlantForest(*collection.GetQuadtree(), trees);
  // The cull tests the regions' boxes, not the trees. With a tangent of 0.05 the view from x 20 is
  // only a few units wide at x 60, far from the trees at y -60 and 60, yet both eastern quarters
  // count with their two groups each. From x 0 the near plane stands at x 1, so the western
  // quarters are drawn only because their boxes reach past it.
  const struct {
    const char* what;
    float x;
    float tangent;
    int drawn;
  } cases[] = {
      {"from far west along +x, wide: every quarter", -400.0f, 1.0f, 8},
      {"from past the middle along +x, narrow: the eastern quarters", 20.0f, 0.05f, 4},
      {"from the middle, narrow: the western boxes reach over the border by the overlap", 0.0f, 0.05f, 8},
      {"from far east along +x: none behind the camera", 400.0f, 1.0f, 0},
  };
  for (const auto& c : cases) {
    mlxFrustum frustum;
    mlTransform place;
    place.SetTranslation(mlVector3D(c.x, 0.0f, 5.0f));
    frustum.SetTransform(place);
    frustum.SetNear(1.0f);
    frustum.SetFar(1000.0f);
    frustum.SetHorizontalTangent(c.tangent);
    ecoSpriteGroup_ClearDeferredMeshList();
    g_ecoSpriteGroupsDrawn = 0;
    // Cull only queues the groups, and at most 8 of them never fill a list, so the counter stays
    // at 0 until the flush below. It has to be read after that flush.
    collection.GetQuadtree()->GetRoot()->Cull(frustum, nullptr, mlxFrustum::ClipStatus_All, *collection.GetQuadtree());
    ecoSpriteGroup_FlushAllDeferredMeshLists();
    EXPECT_EQ(g_ecoSpriteGroupsDrawn, c.drawn) << c.what;
  }
  // A region the occlusion system hid is skipped with everything below it.
  for (int q = 0; q < 4; ++q)
    if (ecoQuadtreeNode* child = collection.GetQuadtree()->GetRoot()->GetChild(q)) child->SetVisible(false);
  // This is the camera of the first case, which drew all 8 groups, so a count of 0 can only come
  // from the hidden children. The lists need no clearing here because the last flush left them
  // empty.
  mlxFrustum all;
  mlTransform far;
  far.SetTranslation(mlVector3D(-400.0f, 0.0f, 5.0f));
  all.SetTransform(far);
  all.SetNear(1.0f);
  all.SetFar(1000.0f);
  all.SetHorizontalTangent(1.0f);
  g_ecoSpriteGroupsDrawn = 0;
  collection.GetQuadtree()->GetRoot()->Cull(all, nullptr, mlxFrustum::ClipStatus_All, *collection.GetQuadtree());
  ecoSpriteGroup_FlushAllDeferredMeshLists();
  EXPECT_EQ(g_ecoSpriteGroupsDrawn, 0);
}

// Optimising the forest's tree reaches the quadtree, whose node walk builds every group of every group node for
// drawing; a group whose sprites change afterwards (set anew or read again) drops the words built for the old
// ones rather than drawing stale tints.
TEST(EcoSpriteOptimise, TheTreesOptimisationBuildsEveryGroupAndNewSpritesDropTheWords) {
  ecoCollection collection;
  std::vector<tl::EcoTree> trees;
  for (float x : {-60.0f, 60.0f})
    for (float y : {-60.0f, 60.0f})
      for (int type : {0, 1}) trees.push_back(tsEcoTree({x, y + static_cast<float>(type), 0.0f}, type));
  tsPlantForest(*collection.GetQuadtree(), trees);
  const ecoQuadtree& quadtree = *collection.GetQuadtree();
  ASSERT_EQ(quadtree.GetSpriteGroupCount(), 9) << "eight groups after the reserved entry";
  // Entry 0 is the reserved one, so both loops start at 1. Checking that no group is built yet
  // makes the same check after Optimise prove that the walk did the work.
  for (int i = 1; i < quadtree.GetSpriteGroupCount(); ++i) EXPECT_FALSE(quadtree.GetSpriteGroup(i)->IsOptimised()) << i;
  gxSceneOptimiser::Optimise(&collection, gxOptimise_Recurse | gxOptimise_FlattenTransform | 0x2, nullptr);
  for (int i = 1; i < quadtree.GetSpriteGroupCount(); ++i) EXPECT_TRUE(quadtree.GetSpriteGroup(i)->IsOptimised()) << i;

  ecoSpriteGroup& group = *quadtree.GetSpriteGroup(1);
  std::vector<ecoSprite> sprites(3);
  // The group keeps its type, and the ground planes match the three sprites in number. Set drops
  // the built words but builds no new ones, so the group needs its own Optimise call afterwards.
  group.Set(group.GetObjectType(), sprites, std::vector<ecoGroundPlane>(3));
  EXPECT_FALSE(group.IsOptimised()) << "three new sprites, no words for them yet";
  group.Optimise();
  EXPECT_TRUE(group.IsOptimised());
  ecoSpriteGroup empty;
  empty.Optimise();
  EXPECT_FALSE(empty.IsOptimised()) << "a group without sprites has nothing to build";
}

}  // namespace
