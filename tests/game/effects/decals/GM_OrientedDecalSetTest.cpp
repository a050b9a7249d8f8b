#include "game/effects/decals/GM_OrientedDecalSet.h"

#include "foundation/util/UT_Localisation.h"
#include "game/effects/decals/GM_FootstepAttachment.h"
#include "game/effects/decals/GM_SnowFootstepAttachment.h"
#include "game/effects/decals/GM_SnowTreads2Attachment.h"
#include "game/effects/decals/GM_SnowTreadsAttachment.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/render/renderstates/GM_GenericInterfaceReduced_RenderStateBlock.h"
#include "game/render/renderstates/GM_RegulatedRenderStateEnvironment.h"
#include "tests/support/TS_QuadDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace orientedDecalSetTest {

// A set of the plain kind, its decals told apart by their colour's low bytes.
class Decals : public ::testing::Test {
 protected:
  tsQuadDevice device;
  gmRegulatedRenderStateEnvironment environment;
  static gmOrientedDecalSet::Decal Numbered(int n, float birth = 0.0f, std::uint32_t alpha = 0xFF) {
    return {mlVector3D(static_cast<float>(n), 0.0f, 0.0f), mlVectorX, mlVectorY, birth,
            alpha << 24 | static_cast<std::uint32_t>(n)};
  }
  static int Number(const gmOrientedDecalSet& set, int slot) {
    return static_cast<int>(set.GetDecals()[slot].colour & 0xFFFFFFu);
  }
  static unsigned Alpha(const std::vector<gxPrimitiveVertex>& quad) { return quad[0].colour >> 24; }
  std::vector<std::vector<gxPrimitiveVertex>> Draw(gmOrientedDecalSet& set) {
    device.quads.clear();
    set.Render();
    return device.quads;
  }
};

TEST_F(Decals, ANewSetHoldsOpaqueWhiteZeroDecalsAndLivesTenSeconds) {
  gmOrientedDecalSet set(4);
  EXPECT_EQ(set.GetCapacity(), 4);
  EXPECT_EQ(set.GetUsedCount(), 0);
  EXPECT_EQ(set.GetTime(), 0.0f);
  EXPECT_EQ(set.GetDecalLifeTime(), 10.0f);
  EXPECT_EQ(set.GetIntensity(), 1.0f);
  EXPECT_EQ(set.GetStateBlock(), nullptr);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(set.GetDecals()[i].colour, 0xFFFFFFFFu);
    EXPECT_EQ(set.GetDecals()[i].birthTime, 0.0f);
    EXPECT_EQ(set.GetDecals()[i].position.MagnitudeSquared(), 0.0f);
  }
  EXPECT_TRUE(Draw(set).empty()) << "nothing in use, nothing drawn";
}

// Thirty decals fill a ring of thirty; from then on each new one goes two slots on from the last written, so
// every other one of the oldest survives another pass.
TEST_F(Decals, AFullRingTakesTheNewDecalTwoSlotsOnFromTheLast) {
  gmOrientedDecalSet set(30);
  for (int n = 1; n <= 30; ++n) {
    set.AddDecal(Numbered(n));
    EXPECT_EQ(set.GetLastIndex(), n - 1);
  }
  EXPECT_EQ(set.GetUsedCount(), 30);
  set.AddDecal(Numbered(31));
  EXPECT_EQ(Number(set, 1), 31);
  EXPECT_EQ(Number(set, 0), 1) << "slot 0 keeps decal 1";
  set.AddDecal(Numbered(32));
  EXPECT_EQ(Number(set, 3), 32);
  EXPECT_EQ(Number(set, 2), 3);
  // Wrapping: from slot 29, two on is slot 1.
  for (int n = 33; n <= 45; ++n) set.AddDecal(Numbered(n));
  EXPECT_EQ(set.GetLastIndex(), 29);
  set.AddDecal(Numbered(46));
  EXPECT_EQ(set.GetLastIndex(), 1);
  EXPECT_EQ(set.GetUsedCount(), 30);
  // The smallest ring steps by two as well.
  gmOrientedDecalSet pair(2);
  for (int n = 1; n <= 3; ++n) pair.AddDecal(Numbered(n));
  EXPECT_EQ(pair.GetLastIndex(), 1);
  EXPECT_EQ(Number(pair, 1), 3);
  EXPECT_EQ(Number(pair, 0), 1);
}

// Into a free slot no number is drawn; into a full ring two are, though their outcome is certain.
TEST_F(Decals, AFullRingsDecalStepsTheSharedGeneratorTwice) {
  const auto step = [](std::uint32_t w) { return w * 1664525u + 1013904223u; };
  gmOrientedDecalSet set(2);
  std::uint32_t before = StepRandomSeed();
  set.AddDecal(Numbered(1));
  set.AddDecal(Numbered(2));
  EXPECT_EQ(StepRandomSeed(), step(before));
  before = StepRandomSeed();
  set.AddDecal(Numbered(3));
  EXPECT_EQ(StepRandomSeed(), step(step(step(before))));
}

TEST_F(Decals, ADecalFadesAsOneMinusTheSquareOfItsShareOfTheLifetimeAndIsDroppedAfterIt) {
  struct Case {
    float age;
    std::uint32_t alpha;
    float intensity;
    int drawn;  // -1: not drawn
  };
  // The set's clock has not run: a decal `age` seconds old is born at -age.
  const Case cases[] = {{0.0f, 255, 1.0f, 255}, {5.0f, 255, 1.0f, 191}, {5.0f, 128, 1.0f, 96},
                        {10.0f, 255, 1.0f, 0},  {8.0f, 255, 1.0f, 91},  {10.01f, 255, 1.0f, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    gmOrientedDecalSet set(4);
    set.AddDecal(Numbered(0x123456, -c.age, c.alpha));
    const auto quads = Draw(set);
    if (c.drawn < 0) {
      EXPECT_TRUE(quads.empty());
      EXPECT_EQ(set.GetUsedCount(), 0);
      continue;
    }
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(Alpha(quads[0]), static_cast<unsigned>(c.drawn));
    EXPECT_EQ(quads[0][0].colour & 0xFFFFFFu, 0x123456u) << "red, green and blue as they were";
  }
}

// Exactly as old as its lifetime it still draws, clear; one frame later it does not, and the set forgets it.
TEST_F(Decals, AtItsLifetimeADecalDrawsClearThenNever) {
  gmOrientedDecalSet set(4);
  set.AddDecal(Numbered(1));
  for (int i = 0; i < 30; ++i) set.Update();
  EXPECT_FLOAT_EQ(set.GetTime(), 30.0f * utLocalisation::GetTimeStep()) << "a game frame per update";
  set.SetDecalLifeTime(set.GetTime());
  auto quads = Draw(set);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(Alpha(quads[0]), 0u);
  set.Update();
  EXPECT_TRUE(Draw(set).empty());
  EXPECT_EQ(set.GetUsedCount(), 0);
  set.Update();
  EXPECT_TRUE(Draw(set).empty());
}

// After a render the count reaches just past the last live slot: expired decals at the end are forgotten, those
// between live ones keep their slots; with all expired, the next decal goes into slot 0 even after a wrap.
TEST_F(Decals, TheUsedCountEndsAtTheLastLiveDecal) {
  gmOrientedDecalSet set(6);
  const float old = -20.0f;
  for (int n = 1; n <= 6; ++n) set.AddDecal(Numbered(n, n == 2 || n == 4 ? 0.0f : old));
  set.AddDecal(Numbered(7, old));  // into slot 1: the ring was full
  ASSERT_EQ(set.GetLastIndex(), 1);
  EXPECT_EQ(Draw(set).size(), 1u) << "decal 4 only";
  EXPECT_EQ(set.GetUsedCount(), 4);
  EXPECT_EQ(Number(set, 1), 7) << "expired but kept below a live one";
  set.AddDecal(Numbered(8));
  EXPECT_EQ(set.GetLastIndex(), 4) << "the next free slot";
  // Everything expires: the ring starts again at slot 0.
  set.SetDecalLifeTime(0.5f);
  for (int i = 0; i < static_cast<int>(1.0f / utLocalisation::GetTimeStep()); ++i) set.Update();
  EXPECT_TRUE(Draw(set).empty());
  EXPECT_EQ(set.GetUsedCount(), 0);
  set.AddDecal(Numbered(9, set.GetTime()));
  EXPECT_EQ(set.GetLastIndex(), 0);
  EXPECT_EQ(Number(set, 0), 9);
  EXPECT_EQ(Draw(set).size(), 1u);
}

// A footstep lies in the plane of the normal, 2 x size across each way: its texture's u runs across the
// forward direction and v against it.
TEST_F(Decals, AFootstepIsASquareInTheGroundsPlaneAlongTheForwardDirection) {
  gmFootstepAttachment steps(4);
  EXPECT_EQ(steps.GetDecalLifeTime(), 15.0f);
  const mlVector3D at(3.0f, 4.0f, 1.0f);
  const mlVector3D normal(0.0f, 0.6f, 0.8f);
  steps.AddFootstep(at, mlVector3D(0.0f, 1.0f, 0.0f), normal, 0.5f, 0x80FF0000u);
  const auto quads = Draw(steps);
  ASSERT_EQ(quads.size(), 1u);
  const std::vector<gxPrimitiveVertex>& q = quads[0];
  const auto corner = [&](int i) { return mlVector3D(q[i].x, q[i].y, q[i].z); };
  const mlVector3D centre = (corner(0) + corner(3)) * 0.5f;
  EXPECT_NEAR((centre - at).Magnitude(), 0.0f, 1e-5f);
  const mlVector3D u = corner(1) - corner(0), v = corner(2) - corner(0);
  EXPECT_NEAR(u.Magnitude(), 1.0f, 1e-5f);
  EXPECT_NEAR(v.Magnitude(), 1.0f, 1e-5f);
  EXPECT_NEAR(u * normal, 0.0f, 1e-5f);
  EXPECT_NEAR(v * normal, 0.0f, 1e-5f);
  EXPECT_NEAR(u.x, 1.0f, 1e-5f) << "across the forward direction: forward x normal";
  // Forward laid into the slope is (0, 0.8, -0.6): the texture's v runs back down it.
  EXPECT_NEAR(v.y, -0.8f, 1e-5f);
  EXPECT_NEAR(v.z, 0.6f, 1e-5f);
  EXPECT_EQ(q[0].u, 0.0f);
  EXPECT_EQ(q[0].v, 0.0f);
  EXPECT_EQ(q[3].u, 1.0f);
  EXPECT_EQ(q[3].v, 1.0f);
  EXPECT_EQ(Alpha(q), 0x80u);
  // Forward straight into the ground still gives a square; no normal gives nothing.
  steps.AddFootstep(at, normal, normal, 0.5f, 0xFFFFFFFFu);
  EXPECT_EQ(steps.GetUsedCount(), 2);
  steps.AddFootstep(at, mlVectorX, mlVector3DZero, 0.5f, 0xFFFFFFFFu);
  EXPECT_EQ(steps.GetUsedCount(), 2);
  const mlVector3D side = steps.GetDecals()[1].firstAxis;
  EXPECT_NEAR(side.Magnitude(), 0.5f, 1e-5f) << "a whole square, no NaN";
  EXPECT_NEAR(side * normal, 0.0f, 1e-5f);
}

// The snow kinds: their rings, their lifetimes and their own state blocks.
TEST_F(Decals, TheSnowKindsHoldTheirRingsLifetimesAndStateBlocks) {
  gmSnowFootstepAttachment prints;
  gmSnowTreadsAttachment treads;
  gmSnowTreads2Attachment treads2;
  const struct {
    const gmOrientedDecalSet& set;
    int capacity;
    float life;
  } cases[] = {{prints, 30, 15.0f}, {treads, 150, 1.5f}, {treads2, 150, 1.5f}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.set.GetCapacity(), c.capacity);
    EXPECT_EQ(c.set.GetDecalLifeTime(), c.life);
    EXPECT_NE(c.set.GetStateBlock(), nullptr);
  }
  EXPECT_NE(prints.GetStateBlock(), treads.GetStateBlock());
  // A tread laid now still draws, clear, after a second and a half of game frames, and is gone a frame later.
  treads.AddFootstep(mlVector3DZero, mlVectorX, mlVectorZ, 0.4f, 0xFF404040u);
  const int frames = static_cast<int>(std::lround(1.5f / utLocalisation::GetTimeStep()));
  for (int i = 0; i < frames - 1; ++i) treads.Update();
  ASSERT_EQ(Draw(treads).size(), 1u);
  treads.Update();
  const auto last = Draw(treads);
  if (!last.empty()) EXPECT_LE(Alpha(last[0]), 1u) << "at its lifetime";
  treads.Update();
  EXPECT_TRUE(Draw(treads).empty());
  EXPECT_EQ(treads.GetUsedCount(), 0);
  EXPECT_STREQ(gmSnowFootstepAttachment::c_textureName, "SnowFootprint");
  EXPECT_STREQ(gmSnowTreadsAttachment::c_textureName, "SnowTreads");
  EXPECT_STREQ(gmSnowTreads2Attachment::c_textureName, "SnowTreads2");
}

}  // namespace orientedDecalSetTest
