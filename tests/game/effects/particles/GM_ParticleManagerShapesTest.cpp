// The shaped particle managers: flat squares that grow and fade, streaks flying in to a centre, sprites
// through five colour keys, and interpolated sprites walked in depth order with a spread fixed per slot.
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_RandomGeneratorRange.h"
#include "game/effects/particles/GM_ParticleManager_Dilate.h"
#include "game/effects/particles/GM_ParticleManager_InterpolatedDilate.h"
#include "game/effects/particles/GM_ParticleManager_Plane.h"
#include "game/effects/particles/GM_ParticleManager_SuckIn.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "tests/game/effects/TS_ParticleManagers.h"
#include "tests/game/effects/TS_SpriteScenes.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace particle_shapes {

using tsParticles::RecordingBatcher;
using Vertex = RecordingBatcher::Vertex;

// Computed corners carry rounding, so each coordinate is compared within four ULPs. The checks
// don't stop the test, so one bad corner still lets the others be reported.
void ExpectAt(const Vertex& v, const mlVector3D& p) {
  EXPECT_FLOAT_EQ(v.x, p.x);
  EXPECT_FLOAT_EQ(v.y, p.y);
  EXPECT_FLOAT_EQ(v.z, p.z);
}

void ExpectUV(const Vertex& v, float u, float w) {
  EXPECT_EQ(v.u, u);
  EXPECT_EQ(v.v, w);
}

// Peak 0.25 with rise 4 and fall 4/3: up to 1 at a quarter of life, down to 0 at its end.
void SetRiseAndFall(gmParticleManager_Plane& plane) {
  // The three values are set separately and have to agree for the curve to meet at 1. A new peak
  // time P needs a rise of 1 / P and a fall of 1 / (1 - P). At age 0.625 the fall has run for
  // 0.375, and 0.375 x 4/3 = 0.5 takes alpha to 0.5.
  plane.SetPeakTime(0.25f);
  plane.SetRiseRate(4.0f);
  plane.SetFallRate(4.0f / 3.0f);
}

TEST(PlaneParticles, AlphaRisesToItsPeakAndFallsToZeroAtTheEndOfLife) {
  gmParticleManager_Plane plane;
  // The table below relies on this default, since the test sets no peak alpha itself.
  EXPECT_EQ(plane.GetPeakAlpha(), 1.0f);
  SetRiseAndFall(plane);
  plane.BeginPermanentUse(10, 1.0f);
  const struct {
    float age;
    float alpha;
    unsigned int alphaByte;
  } cases[] = {{0.0f, 0.0f, 0}, {0.125f, 0.5f, 127}, {0.25f, 1.0f, 255}, {0.625f, 0.5f, 127}, {1.0f, 0.0f, 0}};
  // Giving the age at creation puts a particle anywhere in its life without an update, so none is
  // retired before the draw, not even the one at age 1.
  for (const auto& c : cases) plane.CreateParticle(c.age, mlVector3D(0, 0, 0), mlVector3D(0, 0, 0), 0);
  RecordingBatcher batcher;
  plane.RenderLoop(&batcher);
  // Two of the five have zero alpha and still produce a strip, so strip i belongs to slot i below.
  ASSERT_EQ(batcher.strips.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].age);
    EXPECT_NEAR(plane.CalculateAlpha(&plane.GetParticle(static_cast<int>(i))), cases[i].alpha, 1e-6f);
    // Alpha is the top byte and is truncated: 0.5 x 255 = 127.5 gives 127.
    for (const Vertex& v : batcher.strips[i]) EXPECT_EQ(v.colour >> 24, cases[i].alphaByte);
  }
}

TEST(PlaneParticles, ASquareLiesFlatAtItsStartHeightGrowsWithAgeAndBlendsItsColours) {
  gmParticleManager_Plane plane;
  plane.SetStartSize(1.0f);
  plane.SetSizeGrowth(2.0f);
  plane.SetStartColour(0xFF000000u);
  // The alphas of the two colours run from 255 to 0 and would blend to 95 at this age. The
  // expected 127 can therefore come from the rise and fall curve, not from the colour blend.
  plane.SetEndColour(0x00FF0000u);
  SetRiseAndFall(plane);
  plane.BeginPermanentUse(10, 2.0f);
  plane.CreateParticle(0.0f, mlVector3D(1, 2, 3), mlVector3D(2, -2, 5), 0);
  // Movement uses seconds and age uses the fraction of life: x goes 1 + 2 x 1.25 = 3.5, while the
  // age is 1.25 / 2 = 0.625. The z velocity of 5 would have lifted the square to 9.25.
  plane.Update(1.25f);  // age 0.625
  const gmParticleBase& p = plane.GetParticle(0);
  EXPECT_EQ(p.z, 3.0f) << "keeps its height";
  EXPECT_FLOAT_EQ(p.x, 3.5f);
  EXPECT_FLOAT_EQ(p.y, -0.5f);
  RecordingBatcher batcher;
  plane.RenderLoop(&batcher);
  ASSERT_EQ(batcher.strips.size(), 1u);
  const std::vector<Vertex>& quad = batcher.strips[0];
  ASSERT_EQ(quad.size(), 4u);
  // Size 1 + 0.625 x 2 = 2.25 on either side, in x (U) and y (V).
  ExpectAt(quad[0], mlVector3D(1.25f, -2.75f, 3));
  ExpectUV(quad[0], 0, 0);
  // The strip steps through V before U, so vertices 1 and 2 are opposite corners and the shared
  // diagonal of the two triangles.
  ExpectAt(quad[1], mlVector3D(1.25f, 1.75f, 3));
  ExpectUV(quad[1], 0, 1);
  ExpectAt(quad[2], mlVector3D(5.75f, -2.75f, 3));
  ExpectUV(quad[2], 1, 0);
  ExpectAt(quad[3], mlVector3D(5.75f, 1.75f, 3));
  ExpectUV(quad[3], 1, 1);
  // Red 0.625 x 255 = 159.4 truncated; the blended alpha is replaced by the fall's 0.5 x 255.
  for (const Vertex& v : quad) EXPECT_EQ(v.colour, 0x7F9F0000u) << std::hex << v.colour;
}

// The plane and suck-in managers draw strips whenever in use, in their block, with clamp 3 for the set.
TEST(StripParticles, RenderDrawsStripsWheneverInUseWithoutLookingAtTheRequest) {
  gmParticleManager_Plane plane;
  gmParticleManager_SuckIn suckIn;
  // Calls go through the base pointer, so the same steps exercise each manager's own Render. The
  // device and batcher are new on each turn, which starts the counts at zero.
  for (gmParticleManager* manager :
       {static_cast<gmParticleManager*>(&plane), static_cast<gmParticleManager*>(&suckIn)}) {
    SCOPED_TRACE(manager == &plane ? "plane" : "suck-in");
    tsRecordingDevice device;
    RecordingBatcher batcher;
    device.primitiveRendererAnswer = &batcher;
    // Only the address of this int matters: Render hands the pointer to the device, and the check
    // below compares the recorded address.
    int block = 0;
    manager->SetRenderStateBlock(&block);
    manager->Render();
    EXPECT_TRUE(device.Calls().empty()) << "out of use";
    manager->BeginPermanentUse(10, 1.0f);
    manager->CreateParticle(0.5f, mlVector3D(0, 0, 1), mlVector3D(1, 0, 0), 0);
    // The device will report clamp mode 1, so a draw has to set 3 and then put 1 back.
    device.renderStateAnswer = 1;
    manager->Render();
    EXPECT_EQ(batcher.stripSets, 1);
    EXPECT_EQ(batcher.stripSetEnds, 1);
    EXPECT_EQ(batcher.spriteSets, 0);
    EXPECT_EQ(batcher.strips.size(), 1u);
    // These lists are checked before the second Render because recorded calls add up until they
    // are cleared.
    EXPECT_EQ(device.CallsNamed("SetRenderState"),
              (std::vector<std::string>{"SetRenderState(6, 3)", "SetRenderState(6, 1)"}));
    EXPECT_EQ(device.CallsNamed("SetStateBlock"),
              (std::vector<std::string>{"SetStateBlock(" + tsRecordingDevice::Pointer(&block) + ")"}));
    manager->SetRenderRequested(true);
    manager->Render();
    // The base manager draws on request and then clears the flag. These two neither need the flag
    // nor reset it.
    EXPECT_TRUE(manager->IsRenderRequested()) << "not cleared";
    EXPECT_EQ(batcher.stripSets, 2);
  }
}

// The first vector given to CreateParticle is used here as the offset and the second as half the
// streak's width. The middle of a streak lies at centre + offset x distance x (1 - age): at age
// 0.5 its z is 1 + 2 x 4 x 0.5 = 5.
TEST(SuckInParticles, AStreakStartsDistanceTimesItsOffsetOutAndReachesTheCentreAtTheEndOfLife) {
  gmParticleManager_SuckIn suckIn;
  EXPECT_EQ(suckIn.GetDistance(), 10.0f);
  suckIn.SetCentre(mlVector3D(1, 1, 1));
  suckIn.SetDistance(4.0f);
  suckIn.BeginPermanentUse(10, 1.0f);
  const mlVector3D offset(0, 0, 2);
  const mlVector3D halfWidth(0.5f, 0, 0);
  for (float age : {0.0f, 0.5f, 1.0f}) suckIn.CreateParticle(age, offset, halfWidth, 0);
  suckIn.Update(0.0f);
  EXPECT_EQ(suckIn.GetParticle(0).z, 2.0f) << "not moved by updates";
  RecordingBatcher batcher;
  suckIn.RenderLoop(&batcher);
  // The particle created at age 1 is still drawn, because retiring starts from the oldest and the
  // two ahead of it are alive.
  ASSERT_EQ(batcher.strips.size(), 3u);
  const mlVector3D centres[] = {mlVector3D(1, 1, 9), mlVector3D(1, 1, 5), mlVector3D(1, 1, 1)};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::vector<Vertex>& s = batcher.strips[i];
    ASSERT_EQ(s.size(), 4u);
    const mlVector3D c = centres[i];
    // A streak reaches one offset to either side of its middle, so it keeps its length of 4 all
    // the way in. At the end of life it lies across the centre, from z 3 to z -1, and has not
    // shrunk to a point. U runs across the width and V along the length.
    ExpectAt(s[0], c + offset + halfWidth);
    ExpectUV(s[0], 0, 0);
    ExpectAt(s[1], c + offset - halfWidth);
    ExpectUV(s[1], 1, 0);
    ExpectAt(s[2], c - offset + halfWidth);
    ExpectUV(s[2], 0, 1);
    ExpectAt(s[3], c - offset - halfWidth);
    ExpectUV(s[3], 1, 1);
  }
}

TEST(SuckInParticles, EveryChannelFadesInUntilTheRampEndsThenHoldsThePeak) {
  gmParticleManager_SuckIn suckIn;
  suckIn.SetColour(gxColor(1.0f, 0.5f, 0.0f, 1.0f));
  suckIn.SetRampEnd(0.5f);
  // The rate times the ramp's end equals the peak, 1.6 x 0.5 = 0.8, so the fade doesn't jump when
  // the ramp stops. Age 0.25 gives 0.25 x 1.6 = 0.4.
  suckIn.SetRampRate(1.6f);
  suckIn.SetPeakAlpha(0.8f);
  suckIn.BeginPermanentUse(10, 1.0f);
  for (float age : {0.0f, 0.25f, 0.75f}) suckIn.CreateParticle(age, mlVector3D(0, 0, 1), mlVector3D(1, 0, 0), 0);
  RecordingBatcher batcher;
  suckIn.RenderLoop(&batcher);
  ASSERT_EQ(batcher.strips.size(), 3u);
  // Fades 0, 0.4 and 0.8: alpha and red 255 x fade, green half of it, blue 0.
  const unsigned int colours[] = {0x00000000u, 0x66663300u, 0xCCCC6600u};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(batcher.strips[i][0].colour, colours[i]) << std::hex << batcher.strips[i][0].colour;
}

// Keys that name their interval in each byte.
void SetKeys(gmParticleManager_Dilate& dilate, float t1, float t2, float t3) {
  // All four bytes of a key are alike, so a blend that treats one channel differently shows up.
  // The last key stops at 0xFE, which keeps it apart from the opaque white returned outside life.
  const unsigned int keys[] = {0x00000000u, 0x40404040u, 0x80808080u, 0xC0C0C0C0u, 0xFEFEFEFEu};
  for (int k = 0; k < 5; ++k) dilate.SetColourKey(k, keys[k]);
  // Just the three inner keys have times. Key 0 belongs to age 0 and key 4 to the end of life.
  dilate.SetKeyTime(0, t1);
  dilate.SetKeyTime(1, t2);
  dilate.SetKeyTime(2, t3);
}

TEST(DilateParticles, AnAgeBlendsTheTwoKeysAroundItAndOutsideLifeIsOpaqueWhite) {
  gmParticleManager_Dilate dilate;
  EXPECT_EQ(dilate.GetKeyTime(0), 0.25f);
  EXPECT_EQ(dilate.GetKeyTime(1), 0.5f);
  EXPECT_EQ(dilate.GetKeyTime(2), 0.7f);
  SetKeys(dilate, 0.25f, 0.5f, 0.7f);
  // A key time belongs to the interval it opens, so age 0.25 gives key 1 exactly. Life is half
  // open: age 0 gives key 0, but age 1 already counts as outside and gives white instead of key 4.
  const struct {
    float age;
    unsigned int colour;
  } cases[] = {
      {-0.01f, 0xFFFFFFFFu},
      {0.0f, 0x00000000u},
      {0.125f, 0x20202020u},  // key 0 to 1, weight 64
      {0.25f, 0x40404040u},
      {0.375f, 0x60606060u},  // key 1 to 2
      {0.5f, 0x80808080u},
      // Key 2 towards key 3 with weight 64: (0x80 x 64 + 0xC0 x 64) >> 7 = 0xA0.
      {0.6f, 0xA0A0A0A0u},
      {0.7f, 0xC0C0C0C0u},
      {0.9f, 0xE9E9E9E9u},  // key 3 to 4, weight trunc(85.3): (0xC0 x 43 + 0xFE x 85) >> 7
      {1.0f, 0xFFFFFFFFu},
  };
  for (const auto& c : cases) EXPECT_EQ(dilate.GetKeyColour(c.age), c.colour) << c.age;
}

// With the first two times equal, the blend from key 1 to key 2 has no width and a division by it
// would be by zero. The colour climbs towards key 1 and then jumps to key 2 at 0.5.
TEST(DilateParticles, EqualKeyTimesSkipTheEmptyBlendWithoutDividingByZero) {
  gmParticleManager_Dilate dilate;
  SetKeys(dilate, 0.5f, 0.5f, 0.7f);
  EXPECT_EQ(dilate.GetKeyColour(0.25f), 0x20202020u) << "start towards key 1";
  EXPECT_EQ(dilate.GetKeyColour(0.5f), 0x80808080u) << "key 2 from T2 on";
  EXPECT_EQ(dilate.GetKeyColour(0.6f), 0xA0A0A0A0u);
  // Here the first, second and last intervals are all empty, so the whole life is the blend from
  // key 2 to key 3.
  SetKeys(dilate, 0.0f, 0.0f, 1.0f);
  EXPECT_EQ(dilate.GetKeyColour(0.0f), 0x80808080u);
  EXPECT_EQ(dilate.GetKeyColour(0.5f), 0xA0A0A0A0u);
}

TEST(DilateParticles, SpritesGrowFromTheStartSizeInTheKeyColourOfTheirAge) {
  gmParticleManager_Dilate dilate;
  EXPECT_EQ(dilate.GetStartSize(), 0.2f);
  EXPECT_EQ(dilate.GetSizeGrowth(), 0.8f);
  SetKeys(dilate, 0.25f, 0.5f, 0.7f);
  dilate.BeginPermanentUse(10, 1.0f);
  // The colour passed here has no effect on the drawn sprite, whose colour comes from the keys.
  dilate.CreateParticle(0.0f, mlVector3D(0, 0, 0), mlVector3D(0, 0, 2), 0x12345678);
  dilate.Update(0.6f);
  RecordingBatcher batcher;
  dilate.RenderLoop(&batcher);
  ASSERT_EQ(batcher.sprites.size(), 1u);
  EXPECT_FLOAT_EQ(batcher.sprites[0].size, 0.2f + 0.6f * 0.8f);
  EXPECT_EQ(batcher.sprites[0].colour, 0xA0A0A0A0u);
  EXPECT_FLOAT_EQ(batcher.sprites[0].z, 1.2f) << "moved as the base moves";
}

// Interpolated particles under a screen mapping whose depth grows with x: (y, z) on the screen, depth
// 1 - 1/x, and any point with x below 0 behind the camera.
class InterpolatedParticles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Applied to a row vector (x, y, z, 1) this gives (y, z, x - 1, x). Dividing by the last value
    // yields depth (x - 1) / x, so x = 5 is at 0.8 and x = 10 at 0.9, and a negative x makes the
    // divisor negative, which is behind the camera.
    view.info->SetWorldToScreen(
        mlMatrix4x4(mlVector4D(0, 0, 1, 1), mlVector4D(1, 0, 0, 0), mlVector4D(0, 1, 0, 0), mlVector4D(0, 0, -1, 0)));
    dilate.BeginPermanentUse(10, 1.0f);
  }
  // The particle n at (x, n, 0), age 0.5, travelling (0, 0, 1).
  void Create(float x, int n) {
    // The y coordinate carries the name n. The velocity is along z, so travel leaves that name
    // intact for Order to read back.
    dilate.CreateParticle(0.5f, mlVector3D(x, static_cast<float>(n), 0), mlVector3D(0, 0, 1), 0);
  }
  std::vector<int> Order() {
    RecordingBatcher batcher;
    dilate.RenderLoop(&batcher);
    std::vector<int> order;
    for (const Vertex& v : batcher.sprites) order.push_back(static_cast<int>(v.y));
    return order;
  }

  // Members are built in this order and destroyed in reverse, so the device and view exist before
  // the manager and outlast it.
  tsSprites::StripDevice device;
  tsSprites::View view;
  gmParticleManager_InterpolatedDilate dilate;
};

// The last row has equal depths like the second, yet the walk turns round. That shows the head's
// being in front of the camera is a condition of its own, apart from the depth comparison.
TEST_F(InterpolatedParticles, TheWalkIsOldestFirstOnlyWhenTheHeadIsSeenAndNoDeeperThanTheNewest) {
  const struct {
    float headX, newestX;
    bool oldestFirst;
  } cases[] = {
      {5.0f, 10.0f, true},   // head nearer
      {5.0f, 5.0f, true},    // as deep
      {10.0f, 5.0f, false},  // head deeper
      {-5.0f, 5.0f, false},  // head behind the camera
      {5.0f, -5.0f, true},   // newest behind the camera
      {-5.0f, -5.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.headX << " " << c.newestX);
    dilate.BeginPermanentUse(10, 1.0f);
    Create(c.headX, 0);
    // The middle particle plays no part in the choice. Just the two ends are compared and the ring
    // is walked one way or the other, so this is not a full sort.
    Create(7.0f, 1);
    Create(c.newestX, 2);
    EXPECT_EQ(Order(), c.oldestFirst ? (std::vector<int>{0, 1, 2}) : (std::vector<int>{2, 1, 0}));
  }
}

TEST_F(InterpolatedParticles, AWrappedRingIsWalkedNewestFirstDownThroughSlotZero) {
  for (int n = 0; n < 8; ++n) Create(n < 6 ? 1.0f : 5.0f, n);
  // Ageing these by hand makes the next update take them to 1.01 and retire them, while 6 and 7
  // only reach 0.52. That moves the head without filling the ring.
  for (int k = 0; k < 6; ++k) dilate.GetParticle(k).age = 0.99f;
  dilate.Update(0.02f);
  ASSERT_EQ(dilate.GetHead(), 6);
  Create(6.0f, 8);
  Create(6.0f, 9);
  Create(-1.0f, 10);  // slot 0: the newest, behind the camera
  ASSERT_EQ(dilate.GetTail(), 1);
  EXPECT_EQ(Order(), (std::vector<int>{6, 7, 8, 9, 10}));
  // Nothing but the head's place changes, which is enough to reverse the walk. It then has to step
  // from slot 0 back to slot 9.
  dilate.GetParticle(6).x = -1.0f;  // now the head is behind it
  EXPECT_EQ(Order(), (std::vector<int>{10, 9, 8, 7, 6}));
}

TEST_F(InterpolatedParticles, ParticlesAreNotMovedByUpdatesButAgeAndRetireAsTheBaseDoes) {
  dilate.CreateParticle(0.0f, mlVector3D(1, 2, 3), mlVector3D(4, 0, 0), 0);
  dilate.CreateParticle(0.5f, mlVector3D(1, 2, 3), mlVector3D(4, 0, 0), 0);
  dilate.Update(0.6f);
  EXPECT_EQ(dilate.GetParticle(0).x, 1.0f);
  EXPECT_FLOAT_EQ(dilate.GetParticle(0).age, 0.6f);
  EXPECT_EQ(dilate.GetParticle(1).age, 1.0f) << "held behind the older one";
  // The stored position stays the start point, so the current one is worked out from the age on
  // demand. Life is 1 here, which makes age and seconds the same number.
  const mlVector3D p = dilate.CalculateCurrentPosition(dilate.GetParticle(0));
  EXPECT_FLOAT_EQ(p.x, 1.0f + 4.0f * 0.6f);
  dilate.Update(0.5f);
  EXPECT_TRUE(dilate.IsEmpty());
}

TEST_F(InterpolatedParticles, ASpriteIsDrawnAtItsStartPlusTwiceItsTravelAndASpreadSeededByThePreviousSlot) {
  const mlVector3D jitter(0.5f, 1.0f, 2.0f);
  dilate.SetJitter(jitter);
  // Slots 0-2 at depth 5: oldest first.
  for (int n = 0; n < 3; ++n)
    dilate.CreateParticle(0.5f, mlVector3D(5, static_cast<float>(n), 0), mlVector3D(0, 0, 1), 0);
  const auto spread = [&](unsigned int slot) {
    // Seeding with the slot on each call gives the same spread every time, so sprites don't
    // shimmer between frames. The draws run z, y, x in separate statements; another order would
    // hand the same numbers to other axes.
    mlRandomGeneratorRange random(slot);
    const float z = random.GetFloat(-jitter.z, jitter.z);
    const float y = random.GetFloat(-jitter.y, jitter.y);
    const float x = random.GetFloat(-jitter.x, jitter.x);
    return mlVector3D(x, y, z);
  };
  // Drawn at start + (2 x travel + spread) x age; the first drawn is seeded by its own slot.
  const unsigned int seeds[] = {0, 0, 1};
  // The second frame repeats the draw with no update between, so a spread that depended on earlier
  // draws would fail here.
  for (int frame = 0; frame < 2; ++frame) {
    RecordingBatcher batcher;
    dilate.RenderLoop(&batcher);
    ASSERT_EQ(batcher.sprites.size(), 3u);
    for (int n = 0; n < 3; ++n) {
      SCOPED_TRACE(n);
      const mlVector3D s = spread(seeds[n]);
      // The spread is scaled by age, so a particle starts exactly at its start point and drifts
      // apart as it gets older. At age 0.5 half the spread is added.
      ExpectAt(batcher.sprites[n], mlVector3D(5 + s.x * 0.5f, n + s.y * 0.5f, (2.0f + s.z) * 0.5f));
      EXPECT_FLOAT_EQ(batcher.sprites[n].size, 0.2f + 0.5f * 0.8f);
    }
  }
  // Newest first (the head behind the camera): slot 2 seeds itself and slot 1, slot 1 seeds slot 0.
  dilate.GetParticle(0).x = -5.0f;
  RecordingBatcher batcher;
  dilate.RenderLoop(&batcher);
  ASSERT_EQ(batcher.sprites.size(), 3u);
  // The first two sprites share the spread of slot 2, because the walk's first particle serves as
  // its own predecessor and then as that of slot 1.
  EXPECT_FLOAT_EQ(batcher.sprites[0].x, 5 + spread(2).x * 0.5f);
  EXPECT_FLOAT_EQ(batcher.sprites[1].x, 5 + spread(2).x * 0.5f);
  EXPECT_FLOAT_EQ(batcher.sprites[2].x, -5 + spread(1).x * 0.5f);
}

TEST_F(InterpolatedParticles, RenderParticlesGivesBackThePlaceColourAndSize) {
  SetKeys(dilate, 0.25f, 0.5f, 0.7f);
  dilate.CreateParticle(0.5f, mlVector3D(1, 2, 3), mlVector3D(2, 0, 0), 0);
  RecordingBatcher batcher;
  mlVector3D position;
  gxColor colour;
  float size = 0.0f;
  gmParticleBase& p = dilate.GetParticle(0);
  // Passing the particle as its own predecessor is what the walk does for its first sprite. The
  // last three arguments are filled in by the call.
  dilate.RenderParticles(&batcher, p, p, position, colour, size);
  ASSERT_EQ(batcher.sprites.size(), 1u);
  EXPECT_FLOAT_EQ(position.x, 2.0f);
  // The place handed back is start + travel x age = 2, while the sprite is drawn with twice the
  // travel, 1 + 2 x 2 x 0.5 = 3. Callers must not take the returned position for the drawn one.
  EXPECT_FLOAT_EQ(batcher.sprites[0].x, 3.0f);
  EXPECT_EQ(colour, gxColorFromPacked(0x80808080u));
  EXPECT_FLOAT_EQ(size, 0.6f);
}

TEST_F(InterpolatedParticles, AnEmptyRingOrOneOutOfUseDrawsNothing) {
  EXPECT_TRUE(Order().empty());
  // This one has no particle array at all, unlike the fixture's manager, whose array exists but is
  // empty.
  gmParticleManager_InterpolatedDilate idle;
  RecordingBatcher batcher;
  idle.RenderLoop(&batcher);
  EXPECT_TRUE(batcher.sprites.empty());
}

}  // namespace particle_shapes
