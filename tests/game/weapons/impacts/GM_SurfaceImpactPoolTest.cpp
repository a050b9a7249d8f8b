// The pieces of the surface impacts: the pool lends the node returned last and takes a node back once its
// effect has run as long as its longest component; a node starts its effect with the impact's values; the
// impact marks fade as 1 - f^2 and the metal mark's glow over the first quarter of its life; the ring of
// scorch marks fades through grey and reuses the mark closest to expiry.
#include "foundation/util/UT_Localisation.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/effects/decals/GM_ProjectedSprite.h"
#include "game/effects/decals/GM_ProjectedSpriteManager.h"
#include "game/effects/GM_ScheduledObjectArchive.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/render/renderstates/GM_RegulatedRenderStateEnvironment.h"
#include "game/weapons/impacts/GM_DirtImpactAttachment.h"
#include "game/weapons/impacts/GM_MetalImpactAttachment.h"
#include "game/weapons/impacts/GM_RockImpactAttachment.h"
#include "game/weapons/impacts/GM_SurfaceImpact.h"
#include "game/weapons/impacts/GM_SurfaceImpactManager.h"
#include "game/weapons/impacts/GM_SurfaceImpactPool.h"
#include "game/weapons/impacts/GM_SurfaceImpactScorch.h"
#include "graphics/device/GX_RenderDevicePrimitive.h"
#include "tests/support/TS_QuadDevice.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace surfaceImpactPoolTest {

// The effect services of a level, for the time of a test: the archive hands out the reactions' effects.
class EffectServices {
 public:
  EffectServices() { m_system.StartupPhase1(); }
  ~EffectServices() { m_system.Shutdown(); }
  // The dirt reaction's handle: empty on a disc without its file, so its instances are inert.
  static const gmDataDrivenEffectHandle* Dirt() {
    return gmDataDrivenEffectArchive::GetInstance()->GetEffect("Dirt Reaction", s_SurfaceImpactLegacyParameters);
  }

 private:
  gmDataDrivenEffectSystem m_system;
};

TEST(SurfaceImpactPool, TheNodeReturnedLastIsLentFirst) {
  EffectServices services;
  const gmDataDrivenEffectHandle* const kEffect = EffectServices::Dirt();
  struct Case {
    const char* name;
    float endA, endB;
    float steps[2];
    bool bFirst;  // B lent next
  };
  const Case cases[] = {
      // A ends in the first update, B in the second: B came back last.
      {"A then B", 0.1f, 0.2f, {0.15f, 0.1f}, true},
      {"B then A", 0.2f, 0.1f, {0.15f, 0.1f}, false},
      // Both in one update: the active list is walked from its end, so B goes back first and A last.
      {"one update", 0.1f, 0.1f, {0.5f, 0.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gmSurfaceImpactPool pool;
    auto* a = new gmSurfaceImpact(kEffect, c.endA);
    auto* b = new gmSurfaceImpact(kEffect, c.endB);
    pool.Add(b);
    pool.Add(a);
    ASSERT_EQ(pool.GetNewImpact(), a) << "the last of the free list";
    ASSERT_EQ(pool.GetNewImpact(), b);
    EXPECT_EQ(pool.GetNewImpact(), nullptr) << "none free";
    EXPECT_EQ(pool.GetActiveCount(), 2);
    a->Start(mlVector3DZero, mlVectorZ, mlVectorX);
    b->Start(mlVector3DZero, mlVectorZ, mlVectorX);
    pool.Update(c.steps[0]);
    pool.Update(c.steps[1]);
    EXPECT_EQ(pool.GetActiveCount(), 0);
    EXPECT_EQ(pool.GetFreeCount(), 2);
    EXPECT_EQ(pool.GetNewImpact(), c.bFirst ? b : a);
  }
}

TEST(SurfaceImpactPool, ANodeLivesAsLongAsItsEffectsLongestComponent) {
  EffectServices services;
  const gmDataDrivenEffectHandle* const kEffect = EffectServices::Dirt();
  gmSurfaceImpactPool pool;
  auto* node = new gmSurfaceImpact(kEffect, 2.0f);
  pool.Add(node);
  ASSERT_EQ(pool.GetNewImpact(), node);
  node->Start(mlVector3D(1, 2, 3), mlVectorZ, mlVectorX);
  EXPECT_TRUE(node->GetInstance()->IsStarted());
  for (float life : {0.25f, 0.5f, 0.75f}) {
    pool.Update(0.5f);
    EXPECT_EQ(pool.GetActiveCount(), 1);
    EXPECT_FLOAT_EQ(node->GetParameters().life, life);
  }
  pool.Update(0.5f);
  EXPECT_EQ(pool.GetActiveCount(), 0) << "returned on the fourth update";
  EXPECT_EQ(pool.GetFreeCount(), 1);
  EXPECT_FALSE(node->GetInstance()->IsStarted()) << "its effect was ended";
}

TEST(SurfaceImpactPool, WithoutAConfigurationOrWithAnEndOfZeroANodeEndsAtItsFirstUpdate) {
  EffectServices services;
  const gmDataDrivenEffectHandle* const kEffect = EffectServices::Dirt();
  struct Case {
    const char* name;
    const gmDataDrivenEffectHandle* effect;
    float end;
    bool starts;
  };
  for (const Case& c : {Case{"no configuration", nullptr, 2.0f, false}, Case{"ends at 0", kEffect, 0.0f, true}}) {
    SCOPED_TRACE(c.name);
    gmSurfaceImpactPool pool;
    auto* node = new gmSurfaceImpact(c.effect, c.end);
    pool.Add(node);
    ASSERT_EQ(pool.GetNewImpact(), node);
    node->Start(mlVector3D(1, 2, 3), mlVectorZ, mlVectorX);
    EXPECT_EQ(node->GetInstance()->IsStarted(), c.starts);
    if (!c.starts) EXPECT_EQ(node->GetParameters().position.x, 0.0f) << "nothing written";
    pool.Update(0.001f);
    EXPECT_EQ(pool.GetActiveCount(), 0);
    EXPECT_EQ(pool.GetFreeCount(), 1);
  }
}

TEST(SurfaceImpact, StartWritesTheImpactsValuesAndTheRotationOfZOntoTheNormal) {
  EffectServices services;
  const gmDataDrivenEffectHandle* const kEffect = EffectServices::Dirt();
  gmSurfaceImpact node(kEffect, 1.0f);
  node.GetParameters().life = 0.6f;
  const mlVector3D normal(1.0f, 0.0f, 0.0f);
  node.Start(mlVector3D(4, 5, 6), normal, mlVector3D(0, 1, 0));
  const gmSurfaceImpact::Parameters& p = node.GetParameters();
  EXPECT_EQ(p.position.x, 4.0f);
  EXPECT_EQ(p.position.z, 6.0f);
  EXPECT_EQ(p.normal.x, 1.0f);
  EXPECT_EQ(p.direction.y, 1.0f);
  EXPECT_EQ(p.life, 0.0f);
  const mlVector3D turned = p.normalQuaternion.TransformVector(mlVectorZ);
  EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
  EXPECT_NEAR(turned.z, 0.0f, 1e-5f);
  EXPECT_EQ(node.GetInstance()->GetParameters(), &p) << "the instance reads the node's block";
}

using QuadDevice = tsQuadDevice;

class ImpactMarks : public ::testing::Test {
 protected:
  QuadDevice device;
  gmRegulatedRenderStateEnvironment environment;
  const mlVector3D at = mlVector3D(2.0f, 3.0f, 0.05f);
  static unsigned Alpha(const std::vector<gxPrimitiveVertex>& quad) { return quad[0].colour >> 24; }
  static float U(const std::vector<gxPrimitiveVertex>& quad, int corner) { return quad[corner].u; }
  // A white mark `age` seconds old on a set whose clock has not run: born that long before 0.
  void LayAged(gmOrientedDecalSet& set, float age, const mlVector3D& where) const {
    set.AddDecal(gmOrientedDecalSet::Decal{where, mlVectorX * 0.5f, mlVectorY * 0.5f, -age, 0xFFFFFFFFu});
  }
};

TEST_F(ImpactMarks, AMarkIsASquareOfTwiceItsSizeAcrossOnItsSurfaceCentredOnThePoint) {
  gmDirtImpactAttachment dirt;
  EXPECT_EQ(dirt.GetCapacity(), 32);
  EXPECT_EQ(dirt.GetDecalLifeTime(), 10.0f);
  struct Case {
    mlVector3D normal;
  };
  // Up the world's Z, the forward -Z lies along the normal: the square still has sides.
  for (const mlVector3D& normal : {mlVectorZ, mlVectorX, mlVector3D(0.0f, 0.6f, 0.8f)}) {
    device.quads.clear();
    gmDirtImpactAttachment set;
    set.AddFootstep(at, mlVector3D(0, 0, -1), normal, 1.0f, 0xFFFFFFFFu);
    set.Render();
    ASSERT_EQ(device.quads.size(), 1u);
    const std::vector<gxPrimitiveVertex>& q = device.quads[0];
    ASSERT_EQ(q.size(), 4u);
    const mlVector3D p0(q[0].x, q[0].y, q[0].z), p1(q[1].x, q[1].y, q[1].z), p2(q[2].x, q[2].y, q[2].z),
        p3(q[3].x, q[3].y, q[3].z);
    const mlVector3D centre = (p0 + p3) * 0.5f;
    EXPECT_NEAR(centre.x, at.x, 1e-5f);
    EXPECT_NEAR(centre.y, at.y, 1e-5f);
    EXPECT_NEAR(centre.z, at.z, 1e-5f);
    EXPECT_NEAR((p1 - p0).Magnitude(), 2.0f, 1e-5f);
    EXPECT_NEAR((p2 - p0).Magnitude(), 2.0f, 1e-5f);
    EXPECT_NEAR((p1 - p0) * (p2 - p0), 0.0f, 1e-5f) << "square";
    EXPECT_NEAR((p1 - p0) * normal, 0.0f, 1e-5f) << "on the surface";
    EXPECT_NEAR((p2 - p0) * normal, 0.0f, 1e-5f);
    EXPECT_EQ(U(q, 0), 0.0f);
    EXPECT_EQ(U(q, 3), 1.0f) << "the whole texture";
  }
  // A normal of nothing gives no surface: no mark.
  gmDirtImpactAttachment none;
  none.AddFootstep(at, mlVector3D(0, 0, -1), mlVector3DZero, 1.0f, 0xFFFFFFFFu);
  EXPECT_EQ(none.GetUsedCount(), 0);
}

TEST_F(ImpactMarks, DirtAndRockFadeAsOneMinusTheSquareOfTheirAge) {
  struct Case {
    float age;
    int alpha;  // -1: not drawn
  };
  const Case cases[] = {{0.0f, 255}, {5.0f, 191}, {9.0f, 48}, {10.0f, 0}, {10.5f, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    gmRockImpactAttachment rock;
    LayAged(rock, c.age, at);
    device.quads.clear();
    rock.Render();
    if (c.alpha < 0) {
      EXPECT_TRUE(device.quads.empty());
      EXPECT_EQ(rock.GetUsedCount(), 0);
    } else {
      ASSERT_EQ(device.quads.size(), 1u);
      EXPECT_EQ(static_cast<int>(Alpha(device.quads[0])), c.alpha);
      EXPECT_EQ(device.quads[0][0].colour & 0xFFFFFFu, 0xFFFFFFu);
    }
  }
}

TEST_F(ImpactMarks, AMetalMarksGlowFadesOverTheFirstQuarterOfItsLife) {
  struct Case {
    float age;
    int left, right;  // alpha bytes; -1: not drawn
  };
  // Left 1 - f^2; right 1 - (4f)^2 while 4f < 1.
  const Case cases[] = {{0.0f, 255, 255}, {1.0f, 252, 214}, {2.0f, 244, 91}, {2.5f, 239, -1}, {6.0f, 163, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    gmMetalImpactAttachment metal;
    LayAged(metal, c.age, at);
    device.quads.clear();
    metal.Render();
    ASSERT_EQ(device.quads.size(), c.right < 0 ? 1u : 2u);
    EXPECT_EQ(static_cast<int>(Alpha(device.quads[0])), c.left);
    EXPECT_EQ(U(device.quads[0], 0), 0.0f);
    EXPECT_EQ(U(device.quads[0], 3), 0.5f) << "the left half";
    if (c.right >= 0) {
      EXPECT_EQ(static_cast<int>(Alpha(device.quads[1])), c.right);
      EXPECT_EQ(U(device.quads[1], 0), 0.5f);
      EXPECT_EQ(U(device.quads[1], 3), 1.0f) << "the right half";
    }
  }
}

TEST_F(ImpactMarks, TheCountShrinksToJustPastTheLastLiveSlot) {
  for (bool metal : {false, true}) {
    SCOPED_TRACE(metal);
    gmMetalImpactAttachment metalSet;
    gmDirtImpactAttachment dirtSet;
    gmSurfaceImpactAttachment& set = metal ? static_cast<gmSurfaceImpactAttachment&>(metalSet) : dirtSet;
    // 32 marks fill the slots, all past their ten seconds; the 33rd goes into a full ring two on from the last
    // slot written: slot 1.
    for (int i = 0; i < 32; ++i) LayAged(set, 20.0f + static_cast<float>(i), at);
    EXPECT_EQ(set.GetUsedCount(), 32);
    LayAged(set, 0.5f, at + mlVectorX);
    EXPECT_EQ(set.GetLastIndex(), 1);
    set.Render();
    EXPECT_EQ(set.GetUsedCount(), 2) << "slot 1 is the last live one";
    // Once it has gone too, nothing is in use.
    LayAged(set, 0.0f, at);  // into slot 2: the count is below the capacity again
    EXPECT_EQ(set.GetLastIndex(), 2);
    for (int frame = 0; frame < static_cast<int>(std::lround(10.0f / utLocalisation::GetTimeStep())) + 1; ++frame)
      set.Update();
    set.Render();
    EXPECT_EQ(set.GetUsedCount(), 0);
  }
}

TEST(ImpactMarkSets, EveryLevelHoldsTheThreeSetsAndTheyAreBegunWhenFirstAskedFor) {
  EXPECT_EQ(gmScheduledObjectArchive_GetSingletonObject<gmDirtImpactAttachment>(), nullptr) << "no archive";
  {
    gmScheduledObjectArchive empty(nullptr, 0);
    EXPECT_EQ(gmScheduledObjectArchive_GetSingletonObject<gmRockImpactAttachment>(), nullptr) << "none made";
  }
  const int before = gmMetaGame::GetEpisodeData()->GetEpisode();
  for (int episode : {0, 3, 6}) {
    SCOPED_TRACE(episode);
    gmMetaGame::GetEpisodeData()->SetEpisode(episode);
    gmScheduledObjectArchive archive;
    gmScheduledObject* rock = archive.FindFirstObject(&gmRockImpactAttachment::CreationMethod);
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->GetState(), gmScheduledObject::c_stateStopped);
    gmRockImpactAttachment* found = gmScheduledObjectArchive_GetSingletonObject<gmRockImpactAttachment>();
    EXPECT_EQ(found, rock);
    EXPECT_EQ(rock->GetState(), gmScheduledObject::c_stateRunning);
    EXPECT_STREQ(found->GetTextureName(), "ImpactMark_Rock");
    EXPECT_STREQ(gmScheduledObjectArchive_GetSingletonObject<gmDirtImpactAttachment>()->GetTextureName(),
                 "ImpactMark_Dirt");
    EXPECT_STREQ(gmScheduledObjectArchive_GetSingletonObject<gmMetalImpactAttachment>()->GetTextureName(),
                 "ImpactMark_Metal");
  }
  gmMetaGame::GetEpisodeData()->SetEpisode(before);
}


// The projected-sprite manager with its lists, made before the scorches that join them.
struct LoadedSprites {
  LoadedSprites() { sprites.LoadTextures(); }
  gmProjectedSpriteManager sprites;
};

bool InList(const gmProjectedSpriteManager::List* list, const gmProjectedSprite* sprite) {
  for (const gmProjectedSprite_Base* node = list->Begin(); node != list->End(); node = node->GetNext())
    if (node == sprite) return true;
  return false;
}

class Scorches : public ::testing::Test {
 protected:
  // The effect services go once the manager that borrowed their effects has gone.
  EffectServices services;
  LoadedSprites loaded;
  gmSurfaceImpactManager manager;
  static std::uint32_t Grey(unsigned g) { return 0xFF000000u | g << 16 | g << 8 | g; }
};

TEST_F(Scorches, AScorchFadesThroughGreyAndGoesOutAfterTenSeconds) {
  for (int i = 0; i < gmSurfaceImpactManager::c_scorchCount; ++i)
    EXPECT_FALSE(manager.GetScorch(i).GetSprite()->IsEnabled()) << "made dark";
  manager.SpawnScorch(mlVector3D(7.0f, -2.0f, 1.0f));
  const gmProjectedSprite* sprite = manager.GetScorch(0).GetSprite();
  ASSERT_TRUE(sprite->IsEnabled());
  EXPECT_TRUE(InList(loaded.sprites.GetScorchList(), sprite)) << "a scorch";
  EXPECT_EQ(sprite->GetColour(), 0xFFFFFFFFu);
  EXPECT_EQ(sprite->GetSize(), 6.0f);
  EXPECT_EQ(sprite->GetGroundX(), 7.0f);
  EXPECT_EQ(sprite->GetGroundY(), -2.0f);
  manager.Update(3.0f);
  EXPECT_EQ(sprite->GetColour(), Grey(100));
  manager.Update(3.5f);
  EXPECT_EQ(sprite->GetColour(), Grey(50));
  manager.Update(2.5f);
  EXPECT_EQ(sprite->GetColour(), Grey(14));
  EXPECT_TRUE(sprite->IsEnabled());
  manager.Update(1.0f);
  EXPECT_FALSE(sprite->IsEnabled()) << "out at ten seconds";
  // Between full strength and 100 the grey falls over three seconds.
  EXPECT_EQ(gmSurfaceImpactManager::ScorchColour(8.5f), Grey(177));
}

TEST_F(Scorches, WhenAllAreLitTheOneClosestToExpiryTheLowestAmongEqualsIsReused) {
  // Marks 0 to 15 lit together, 16 to 31 a second later: 0 to 15 share the least time left.
  for (int i = 0; i < 16; ++i) manager.SpawnScorch(mlVector3D(static_cast<float>(i), 0, 0));
  manager.Update(1.0f);
  for (int i = 16; i < 32; ++i) manager.SpawnScorch(mlVector3D(static_cast<float>(i), 0, 0));
  for (int i = 0; i < 32; ++i) ASSERT_EQ(manager.GetScorch(i).GetSprite()->GetGroundX(), static_cast<float>(i));
  manager.SpawnScorch(mlVector3D(100.0f, 50.0f, 0.0f));
  EXPECT_EQ(manager.GetScorch(0).GetSprite()->GetGroundX(), 100.0f) << "the 33rd";
  EXPECT_EQ(manager.GetScorch(0).GetRemainingTime(), 10.0f);
  EXPECT_EQ(manager.GetScorch(0).GetSprite()->GetColour(), 0xFFFFFFFFu);
  manager.SpawnScorch(mlVector3D(200.0f, 50.0f, 0.0f));
  EXPECT_EQ(manager.GetScorch(1).GetSprite()->GetGroundX(), 200.0f) << "the next of the oldest";
  // A mark that has gone out is taken before any lit one.
  manager.Update(9.5f);
  manager.SpawnScorch(mlVector3D(300.0f, 0.0f, 0.0f));
  EXPECT_EQ(manager.GetScorch(2).GetSprite()->GetGroundX(), 300.0f);
}


// The scorches drawn on the ground: each lit one a flat square of its size across, centred on its point just
// above the ground's height there, with the whole texture, its strength the grey the fade has reached; the
// ones gone out, and those of a manager that has gone, are not drawn.
class ScorchQuads : public Scorches {
 protected:
  QuadDevice device;
  gmRegulatedRenderStateEnvironment environment;
  std::vector<std::vector<gxPrimitiveVertex>> Draw() {
    device.quads.clear();
    gmProjectedSpriteManager::RenderInstance();
    return device.quads;
  }
};

TEST_F(ScorchQuads, ALitScorchIsASquareOnTheGroundAtItsPoint) {
  EXPECT_TRUE(Draw().empty()) << "none lit";
  manager.SpawnScorch(mlVector3D(7.0f, -2.0f, 1.5f));
  manager.SpawnScorch(mlVector3D(-3.0f, 4.0f, 0.0f));
  const std::vector<std::vector<gxPrimitiveVertex>> quads = Draw();
  ASSERT_EQ(quads.size(), 2u);
  const struct {
    float x, y, z;
  } points[] = {{7.0f, -2.0f, 1.5f}, {-3.0f, 4.0f, 0.0f}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const std::vector<gxPrimitiveVertex>& q = quads[i];
    ASSERT_EQ(q.size(), 4u);
    float minX = q[0].x, maxX = q[0].x, minY = q[0].y, maxY = q[0].y;
    for (const gxPrimitiveVertex& v : q) {
      EXPECT_FLOAT_EQ(v.z, points[i].z + gmProjectedSpriteManager::c_lift) << "flat, just above the ground";
      minX = std::min(minX, v.x), maxX = std::max(maxX, v.x), minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
      EXPECT_EQ(v.colour, 0xFFFFFFFFu) << "full strength when lit";
    }
    EXPECT_FLOAT_EQ(maxX - minX, 6.0f);
    EXPECT_FLOAT_EQ(maxY - minY, 6.0f);
    EXPECT_FLOAT_EQ(0.5f * (minX + maxX), points[i].x);
    EXPECT_FLOAT_EQ(0.5f * (minY + maxY), points[i].y);
    EXPECT_EQ(q[0].u, 0.0f);
    EXPECT_EQ(q[3].u, 1.0f);
    EXPECT_EQ(q[3].v, 1.0f) << "the whole texture";
  }
}

TEST_F(ScorchQuads, TheSquareFadesWithTheScorchAndGoesWithIt) {
  manager.SpawnScorch(mlVector3D(1.0f, 1.0f, 0.0f));
  struct Case {
    float step;
    int alpha;  // -1: not drawn
  };
  const Case cases[] = {{0.0f, 255}, {3.0f, 100}, {3.5f, 50}, {2.5f, 14}, {1.0f, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    manager.Update(c.step);
    const std::vector<std::vector<gxPrimitiveVertex>> quads = Draw();
    if (c.alpha < 0) {
      EXPECT_TRUE(quads.empty());
      continue;
    }
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(static_cast<int>(quads[0][0].colour >> 24), c.alpha);
    EXPECT_EQ(quads[0][0].colour & 0xFFFFFFu, 0xFFFFFFu) << "the texture's own dark colour shows";
  }
}

TEST(ProjectedSprites, AScorchDeletedLeavesTheListTheOthersKeepTheirOrder) {
  LoadedSprites loaded;
  const gmProjectedSpriteManager::List* scorches = loaded.sprites.GetScorchList();
  gmProjectedSprite* made[3];
  for (gmProjectedSprite*& sprite : made) sprite = gmProjectedSprite_CreateScorch(6.0f, 255);
  const auto listed = [scorches] {
    std::vector<const gmProjectedSprite_Base*> list;
    for (const gmProjectedSprite_Base* s = scorches->Begin(); s != scorches->End(); s = s->GetNext())
      list.push_back(s);
    return list;
  };
  EXPECT_EQ(listed(), (std::vector<const gmProjectedSprite_Base*>{made[0], made[1], made[2]}));
  for (int gone : {1, 2, 0}) {
    SCOPED_TRACE(gone);
    std::vector<const gmProjectedSprite_Base*> expected = listed();
    expected.erase(std::find(expected.begin(), expected.end(), made[gone]));
    delete made[gone];
    EXPECT_EQ(listed(), expected);
  }
  EXPECT_TRUE(scorches->IsEmpty());
  // A round spot is not a scorch.
  gmProjectedSprite* spot = gmProjectedSprite_CreateStandardSpot(2.0f, 255);
  EXPECT_TRUE(scorches->IsEmpty());
  EXPECT_TRUE(InList(loaded.sprites.GetSpotList(), spot));
  delete spot;
}

TEST(ProjectedSprites, WithoutAManagerNothingIsDrawn) {
  EXPECT_EQ(gmProjectedSpriteManager::GetInstance(), nullptr);
  const std::unique_ptr<gmProjectedSprite> scorch(gmProjectedSprite_CreateScorch(6.0f, 255));
  scorch->SetEnabled(true);
  EXPECT_FALSE(scorch->IsLinked()) << "in no list";
  gmProjectedSpriteManager::RenderInstance();  // no manager: nothing to draw with
}

}  // namespace surfaceImpactPoolTest
