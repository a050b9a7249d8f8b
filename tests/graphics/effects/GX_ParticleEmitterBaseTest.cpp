/*
 * Drives the particle emitter and its ballistic variant through release, ageing, drawing,
 * serialisation and cloning. An emitter keeps its particles in a ring of fixed capacity: Update
 * releases into the slot at the cursor and ages the ring, and Render draws the slots whose age has
 * not passed 1. The time step, random seed and root-level flag are static and shared by all
 * emitters, so the fixture sets them up or resets them around a test. Drawing tests fill the ring
 * by hand and inspect what reached a capturing device or a recorded sprite path. Block tests write
 * an emitter, read the bytes into a fresh one and compare.
 */
#include "graphics/effects/GX_ParticleEmitterBase.h"

#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/device/GX_MicrocodePrimitive.h"
#include "graphics/effects/GX_EffectFactory.h"
#include "graphics/effects/GX_EffectManager.h"
#include "graphics/effects/GX_ParticleEmitterBallistic.h"
#include "tests/support/TS_EffectBlock.h"
#include "tests/support/TS_VertexCaptureDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

using Particle = gxxParticleEmitterBase::ParticleBase;

// The sprite path of the device, recorded: one entry per sprite between a start and an end.
class RecordingSpriteSet : public gxMicrocodePrimitive {
 public:
  struct Sprite {
    float x, y, z;
    unsigned int colour;
    float size;
  };
  // Starts and ends are counted apart from the sprites, so a test can tell an unopened set from an
  // empty one and check that each start was closed.
  void PrimitiveStartSpriteSet() override { ++sets; }
  void PrimitiveEndSpriteSet() override { ++ends; }
  void PrimitiveAddSpriteVertex(float x, float y, float z, unsigned int colour, float size) override {
    sprites.push_back({x, y, z, colour, size});
  }
  void PrimitiveStartTriStripSet() override {}

  int sets = 0;
  int ends = 0;
  std::vector<Sprite> sprites;
};

// The emitter's data that the interface does not set, for writing blocks a reader must refuse.
class OpenEmitter : public gxxParticleEmitterBase {
 public:
  using gxxParticleEmitterBase::m_colorFunctionIndex;
  using gxxParticleEmitterBase::m_particleCapacity;
  using gxxParticleEmitterBase::m_radiusFunctionIndex;
  using gxxParticleEmitterBase::m_vertexFunctionIndex;
};

// Rows: viewing direction +z, side +x, up +y, from `position`.
mlMatrix3x4 CameraLookingAlongZ(const mlVector3D& position = mlVector3D(0.0f, 0.0f, -10.0f)) {
  // By default the eye stands ten units behind the origin, so particles near the origin lie in
  // front of it.
  return mlMatrix3x4(mlVectorZ, mlVectorX, mlVectorY, position);
}

class ParticleEmitter : public ::testing::Test {
 protected:
  // The manager must be running before an emitter is constructed, since construction enters it in
  // the update list. Seed 0 makes the random draws of a test repeatable.
  void SetUp() override {
    gxxEffectManager::Startup();
    gxxEffectBase::s_isRootLevel = true;
    gxxParticleEmitterBase::SetRandomSeed(0);
  }
  // The time step is static and would otherwise carry over into the next test.
  void TearDown() override {
    gxxEffectManager::Shutdown();
    gxxParticleEmitterBase::SetTimeStep(0.0f);
  }

  // Living particles (age at most 1) in slot order.
  static std::vector<int> LivingSlots(const gxxParticleEmitterBase& e) {
    std::vector<int> slots;
    for (int i = 0; i < e.GetParticleCount(); ++i) {
      // Slots that have not been released yet hold age 2, so the same comparison leaves them out
      // along with the expired ones.
      if (e.GetParticles()[i].age <= 1.0f) slots.push_back(i);
    }
    return slots;
  }
};

TEST_F(ParticleEmitter, JoinsTheUpdateListForItsLifetime) {
  const auto listed = [](const gxxEffectBase* e) {
    const auto& list = gxxEffectManager::GetUpdateList();
    return std::find(list.begin(), list.end(), e) != list.end();
  };
  auto emitter = std::make_unique<gxxParticleEmitterBase>();
  gxxParticleEmitterBase* raw = emitter.get();
  EXPECT_TRUE(listed(raw));
  // Passing false keeps the emitter out of the update list, so the manager does not update it.
  gxxParticleEmitterBase unlisted(false);
  EXPECT_FALSE(listed(&unlisted));
  emitter.reset();
  // The object is gone by now; raw serves as an address to compare and is not dereferenced.
  EXPECT_FALSE(listed(raw));
}

TEST_F(ParticleEmitter, ReleasesAtItsRateAndAdvancesEachByItsShareOfTheFrame) {
  struct Case {
    const char* name;
    // Frame length in seconds.
    float frame;
    std::vector<float> ages;  // by slot after one frame; above 1: never released
  };
  // Four releases a second, a life of 10 s (0.1 of age per second), velocity 1 along x.
  const Case cases[] = {
      {"rate equal to the frame rate", 0.25f, {0.05f, 2.0f, 2.0f, 2.0f}},
      // Three per frame: the one released first has moved furthest.
      {"three times the frame rate", 0.75f, {0.15f, 0.125f, 0.1f, 2.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gxxParticleEmitterBase e;
    e.SetParticleCapacity(4);
    e.SetReleaseRate(4.0f);
    e.SetParticleLife(10.0f);
    e.SetReleaseVelocity(mlVector3D(1.0f, 0.0f, 0.0f));
    gxxParticleEmitterBase::SetTimeStep(c.frame);
    e.Update();
    for (int i = 0; i < 4; ++i) {
      const float age = c.ages[static_cast<std::size_t>(i)];
      if (age > 1.0f) {
        EXPECT_GT(e.GetParticles()[i].age, 1.0f) << "slot " << i;
        // An unreleased slot has no meaningful position, so the checks below are skipped for it.
        continue;
      }
      EXPECT_FLOAT_EQ(e.GetParticles()[i].age, age) << "slot " << i;
      // At velocity 1 the distance equals the seconds lived, which is the age times the 10 s life.
      EXPECT_FLOAT_EQ(e.GetParticles()[i].position.x, age * 10.0f) << "slot " << i;
    }
  }
}

TEST_F(ParticleEmitter, TheRingKeepsTheNewestReleasesAndWrapsTheCursor) {
  gxxParticleEmitterBase e;
  e.SetParticleCapacity(3);
  e.SetReleaseRate(1.0f);
  e.SetParticleLife(100.0f);
  gxxParticleEmitterBase::SetTimeStep(1.0f);
  for (int frame = 0; frame < 4; ++frame) e.Update();
  // Four releases into three slots: the fourth overwrote slot 0, the oldest.
  EXPECT_EQ(e.GetReleaseCursor(), 1);
  // The newest release has lived its share of 1 s plus the full frame of 1 s, 2 s out of 100.
  // Slots 2 and 1 are one and two frames older.
  EXPECT_FLOAT_EQ(e.GetParticles()[0].age, 0.02f);
  EXPECT_FLOAT_EQ(e.GetParticles()[1].age, 0.04f);
  EXPECT_FLOAT_EQ(e.GetParticles()[2].age, 0.03f);
}

TEST_F(ParticleEmitter, ReleasesNothingWithoutParticlesOrWithANegativeRate) {
  gxxParticleEmitterBase::SetTimeStep(0.5f);
  gxxParticleEmitterBase empty;
  empty.SetParticleCapacity(0);
  empty.SetReleaseRate(10.0f);
  empty.Update();
  // With no slots the cursor has nowhere to go and stays at 0.
  EXPECT_EQ(empty.GetReleaseCursor(), 0);

  gxxParticleEmitterBase backwards;
  backwards.SetParticleCapacity(2);
  backwards.SetReleaseRate(-10.0f);
  for (int frame = 0; frame < 3; ++frame) backwards.Update();
  // A negative rate must not run the release clock backwards into a release, however many frames
  // pass.
  EXPECT_TRUE(LivingSlots(backwards).empty());

  // An emitter that never read its data has no particle storage at all.
  gxxParticleEmitterBase unread;
  unread.Update();
  EXPECT_EQ(unread.GetParticles(), nullptr);
}

TEST_F(ParticleEmitter, OneUpdateReleasesAtMostOneRing) {
  gxxParticleEmitterBase e;
  e.SetParticleCapacity(4);
  // This rate asks for about 1.7e28 releases in one frame, so without a bound by the ring's
  // capacity the update would practically not return.
  e.SetReleaseRate(1.0e30f);
  e.SetParticleLife(1.0f);
  gxxParticleEmitterBase::SetTimeStep(1.0f / 60.0f);
  e.Update();
  // All four slots hold releases from the very end of the frame; the cursor went once round.
  EXPECT_EQ(LivingSlots(e), (std::vector<int>{0, 1, 2, 3}));
  // The share of the frame is close to zero here, so what remains is the whole-frame step with a
  // life of 1 s.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(e.GetParticles()[i].age, 1.0f / 60.0f, 1e-6f) << i;
  EXPECT_EQ(e.GetReleaseCursor(), 0);
}

TEST_F(ParticleEmitter, SwitchingReleaseOffLetsTheLivingFinish) {
  gxxParticleEmitterBase e;
  e.SetParticleCapacity(4);
  e.SetReleaseRate(1.0f);
  e.SetParticleLife(4.0f);
  gxxParticleEmitterBase::SetTimeStep(1.0f);
  // The single release ends this update at age 2 / 4 = 0.5; the two updates after the switch bring
  // it to 0.75 and 1.0.
  e.Update();
  e.EnableRelease(false);
  e.Update();
  e.Update();
  EXPECT_EQ(LivingSlots(e), (std::vector<int>{0}));
  // Age 1 still counts as living, and the next update takes it to 1.25.
  EXPECT_FLOAT_EQ(e.GetParticles()[0].age, 1.0f);
  e.Update();
  EXPECT_TRUE(LivingSlots(e).empty());
}

TEST_F(ParticleEmitter, ReleasesInWorldSpaceOnlyWhenItsSpaceIsNotTheRoot) {
  // Without a scene the group's local-to-world is the identity, so both paths give the same particle; the
  // root-level path copies the emitter's own fields without conversion.
  for (const bool rootLevel : {true, false}) {
    // SetUp puts this static flag back to true for the next test, so the loop may leave it false.
    gxxEffectBase::s_isRootLevel = rootLevel;
    gxxParticleEmitterBase e;
    e.SetParticleCapacity(1);
    e.SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
    e.SetReleaseVelocity(mlVector3D(0.0f, 4.0f, 0.0f));
    e.Release(0);
    const Particle& p = e.GetParticles()[0];
    // Release alone does not advance the particle; the share of the frame is added by Update.
    EXPECT_EQ(p.age, 0.0f);
    EXPECT_EQ(p.position.y, 2.0f);
    EXPECT_EQ(p.velocity.y, 4.0f);
  }
}

TEST_F(ParticleEmitter, BallisticSpreadFollowsTheSharedRandomSequence) {
  gxxParticleEmitterBallistic still;
  still.SetParticleCapacity(1);
  still.SetReleaseVelocity(mlVector3D(1.0f, 1.0f, 1.0f));
  still.Release(0);
  const Particle& p = still.GetParticles()[0];
  EXPECT_EQ(p.velocity.x, 1.0f);
  EXPECT_EQ(p.velocity.y, 1.0f);
  EXPECT_EQ(p.velocity.z, 1.0f);
  // Without a spread no random number is drawn, so the shared seed stays where the fixture put it.
  EXPECT_EQ(gxxParticleEmitterBase::GetRandomSeed(), 0u);

  gxxParticleEmitterBallistic spread;
  spread.SetParticleCapacity(1);
  spread.SetReleaseVelocity(mlVector3D(1.0f, 1.0f, 1.0f));
  spread.SetReleaseVelocitySpread(2.0f);
  spread.Release(0);
  // Seeds 12345, 3554416254, 2802067423 give draws -128, 92, -124.
  const Particle& q = spread.GetParticles()[0];
  // The three draws go to x, y and z in this order, each scaled by spread / 128. A draw equals
  // bits 16 to 23 of its seed minus 128: 3554416254 has 220 there, giving 92 and a velocity of 1 +
  // 2 * 92 / 128 = 2.4375.
  EXPECT_FLOAT_EQ(q.velocity.x, 1.0f - 2.0f);
  EXPECT_FLOAT_EQ(q.velocity.y, 1.0f + 2.0f * 92.0f / 128.0f);
  EXPECT_FLOAT_EQ(q.velocity.z, 1.0f - 2.0f * 124.0f / 128.0f);
  // Exactly three draws were taken. The seed is shared, so an extra draw here would change the
  // spread of later releases.
  EXPECT_EQ(gxxParticleEmitterBase::GetRandomSeed(), 2802067423u);
}

TEST_F(ParticleEmitter, BallisticTickMovesWithTheOldVelocityThenAcceleratesAndDamps) {
  gxxParticleEmitterBallistic e;
  e.SetParticleCapacity(1);
  e.SetParticleLife(4.0f);
  e.SetReleaseVelocity(mlVector3D(2.0f, 0.0f, 0.0f));
  e.SetAcceleration(mlVector3D(0.0f, -10.0f, 0.0f));
  e.SetDamping(0.5f);
  e.Release(0);
  e.Tick(0.5f, 0, 0);
  const Particle& p = e.GetParticles()[0];
  // 0.5 s of a 4 s life.
  EXPECT_FLOAT_EQ(p.age, 0.125f);
  // Position moves before velocity changes: 2 * 0.5 = 1 along x, and y is still 0 although the
  // acceleration has begun to act.
  EXPECT_FLOAT_EQ(p.position.x, 1.0f);
  EXPECT_FLOAT_EQ(p.position.y, 0.0f);
  // (2, -5) after the acceleration, then a quarter removed.
  EXPECT_FLOAT_EQ(p.velocity.x, 1.5f);
  EXPECT_FLOAT_EQ(p.velocity.y, -3.75f);
}

TEST_F(ParticleEmitter, BoundingSpheresCoverTheFlight) {
  gxxParticleEmitterBase plain;
  plain.SetPosition(mlVector3D(1.0f, 0.0f, 0.0f));
  plain.SetParticleLife(2.0f);
  plain.SetReleaseVelocity(mlVector3D(0.0f, 3.0f, 4.0f));
  plain.SetRadiusDelta(0.5f);
  gxBoundingVolume v = plain.GetBoundingVolume();
  // The sphere is centred halfway along the flight: velocity (0, 3, 4) over 2 s covers (0, 6, 8),
  // half of which is (0, 3, 4).
  EXPECT_FLOAT_EQ(v.GetSphereCentre().y, 3.0f);
  EXPECT_FLOAT_EQ(v.GetSphereCentre().z, 4.0f);
  // Half of the 10 units travelled, plus the radius delta of 0.5.
  EXPECT_FLOAT_EQ(v.GetSphereRadius(), 0.5f + 5.0f);

  gxxParticleEmitterBallistic ballistic;
  ballistic.SetPosition(mlVector3D(1.0f, 0.0f, 0.0f));
  ballistic.SetParticleLife(2.0f);
  ballistic.SetReleaseVelocity(mlVector3D(0.0f, 3.0f, 4.0f));
  ballistic.SetRadiusDelta(0.5f);
  ballistic.SetReleaseVelocitySpread(1.0f);
  ballistic.SetAcceleration(mlVector3D(0.0f, -1.0f, 0.0f));
  v = ballistic.GetBoundingVolume();
  // Spread and acceleration can carry particles in any direction, so the sphere stays centred on
  // the emitter and takes the whole flight as its radius.
  EXPECT_FLOAT_EQ(v.GetSphereCentre().x, 1.0f);
  EXPECT_FLOAT_EQ(v.GetSphereCentre().y, 0.0f);
  // Spread and speed act over the life, 2 * (1 + 5) = 12, and the acceleration over its square, 4
  // * 1 = 4; with the delta that makes 16.5.
  EXPECT_FLOAT_EQ(v.GetSphereRadius(), 0.5f + 2.0f * (1.0f + 5.0f) + 4.0f * 1.0f);
}

TEST_F(ParticleEmitter, RadiusAndColourFunctions) {
  gxxParticleEmitterBase e;
  e.SetRadius(2.0f);
  e.SetRadiusDelta(4.0f);
  e.SetColor(gxColor(1.0f, 0.5f, 0.25f, 1.0f));
  Particle p{};
  p.age = 0.5f;
  p.pad = 0x12345678u;
  EXPECT_EQ(gxxParticleEmitterBase::RadiusFunction_Default(e, p), 2.0f);
  // 2 + 4 * 0.5: the radius plus the delta in proportion to the age.
  EXPECT_EQ(gxxParticleEmitterBase::RadiusFunction_LinearGrowth(e, p), 4.0f);

  struct Case {
    float age;
    gxxParticleEmitterBase::ColorFunction function;
    std::uint32_t colour;
  };
  // Colours pack as alpha, red, green, blue from the top byte down, and channels are truncated:
  // 0.5 * 255 = 127.5 gives 0x7F. At age 0.5 the fade to black halves alpha as well, while the
  // black body keeps alpha full. The rainbow has six steps, so age 0.25 is 1.5 steps in, halfway
  // from yellow to green.
  const Case cases[] = {
      {0.5f, gxxParticleEmitterBase::ColorFunction_Default, 0xFFFF7F3Fu},
      {0.5f, gxxParticleEmitterBase::ColorFunction_FadeToBlack, 0x7F7F3F1Fu},
      {0.5f, gxxParticleEmitterBase::ColorFunction_BlackBody, 0xFF7F3F1Fu},
      {0.5f, gxxParticleEmitterBase::ColorFunction_UsePad, 0x12345678u},
      // Rainbow: red to yellow, green, cyan, blue, magenta and back to red over the life.
      {0.0f, gxxParticleEmitterBase::ColorFunction_Rainbow, 0xFFFF0000u},
      {0.25f, gxxParticleEmitterBase::ColorFunction_Rainbow, 0xFF7FFF00u},
      {0.5f, gxxParticleEmitterBase::ColorFunction_Rainbow, 0xFF00FFFFu},
      {0.75f, gxxParticleEmitterBase::ColorFunction_Rainbow, 0xFF7F00FFu},
      {1.0f, gxxParticleEmitterBase::ColorFunction_Rainbow, 0xFFFF0000u},
  };
  for (const Case& c : cases) {
    // The same particle is reused and its pad stays as set above, which is what the pad function
    // returns.
    p.age = c.age;
    EXPECT_EQ(c.function(e, p), c.colour) << std::hex << c.colour;
  }
  // The packing keeps the low byte of each truncated channel; a channel beyond an int's range packs as 0.
  EXPECT_EQ(gxxParticleEmitterBase::Pack(2.0f, 0.0f, 0.0f, 1.0f), 0xFFFE0000u);
  EXPECT_EQ(gxxParticleEmitterBase::Pack(1.0e30f, -1.0e30f, 1.0f, 1.0f), 0xFF0000FFu);
}

TEST_F(ParticleEmitter, VertexFunctionsFillColoursAndTextureCoordinates) {
  gxxParticleEmitterBase e;
  e.SetColor(gxColor(1.0f, 1.0f, 1.0f, 1.0f));
  Particle p{};
  gxPrimitiveVertex v[4] = {};
  // Flattens the four vertices into u, v pairs so that one comparison covers the whole quad.
  const auto uvs = [&v] {
    std::vector<float> out;
    for (const auto& vertex : v) out.insert(out.end(), {vertex.u, vertex.v});
    return out;
  };
  gxxParticleEmitterBase::VertexFunction_Default(v, e, p);
  // Corners run in strip order: top left, top right, bottom left, bottom right in texture space.
  EXPECT_EQ(uvs(), (std::vector<float>{0, 0, 1, 0, 0, 1, 1, 1}));
  EXPECT_EQ(v[3].colour, 0xFFFFFFFFu);

  // Age 1.0 is the ninth frame, just off the texture's right edge.
  for (const auto& [age, u0] : {std::pair{0.0f, 0.0f}, {0.3f, 0.25f}, {1.0f, 1.0f}}) {
    // The frame is the age times 8, truncated: 0.3 * 8 = 2.4 picks frame 2, which starts at 2 / 8
    // = 0.25. Eighths are exact in floating point, so exact comparison works.
    p.age = age;
    gxxParticleEmitterBase::VertexFunction_8FramesInU(v, e, p);
    EXPECT_EQ(uvs(), (std::vector<float>{u0, 0, u0 + 0.125f, 0, u0, 1, u0 + 0.125f, 1})) << age;
  }

  // The spinning vector flips between two mirror images on every call.
  gxxParticleEmitterBase::VertexFunction_Spinning(v, e, p);
  // The orientation persists between calls, so the first result must be saved before the next
  // call; the third call should be back at the first orientation.
  const std::vector<float> first = uvs();
  gxxParticleEmitterBase::VertexFunction_Spinning(v, e, p);
  const std::vector<float> second = uvs();
  gxxParticleEmitterBase::VertexFunction_Spinning(v, e, p);
  EXPECT_NE(first, second);
  // The fast sine and cosine keep the two orientations within their own error.
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_NEAR(uvs()[i], first[i], 2e-3f) << i;
  // Each orientation is a square of half-diagonal 0.5 about the texture's centre.
  EXPECT_NEAR((first[0] - 0.5f) * (first[0] - 0.5f) + (first[1] - 0.5f) * (first[1] - 0.5f), 0.25f, 1e-3f);
}

TEST_F(ParticleEmitter, StripTilingTakesItsColumnFromTheSlotParity) {
  gxxParticleEmitterBase e;
  e.SetParticleCapacity(4);
  struct Case {
    int slot;
    std::uint32_t pad;
    float u;
  };
  const Case cases[] = {{0, 3, 1.0f / 3.0f}, {1, 3, 2.0f / 3.0f}, {2, 1, 1.0f}, {3, 2, 0.0f}};
  for (const Case& c : cases) {
    // The vertex function gets no slot number and depends on where the particle lies in the ring,
    // so p has to refer to the ring's own element and not to a copy.
    Particle& p = e.GetParticles()[c.slot];
    // Pad 3 marks a rib with neighbours on both sides, which takes U 1/3 in an even slot and 2/3
    // in an odd one. With a single neighbour the rib is an end of the strip and takes 1 or 0.
    p.pad = c.pad;
    gxPrimitiveVertex rib[4] = {};
    gxxParticleEmitterBase::VertexFunction_StripTiling(rib, e, p);
    // A rib is one pair of vertices with a common U; V runs across it from 0 to 1.
    EXPECT_FLOAT_EQ(rib[0].u, c.u) << c.slot;
    EXPECT_FLOAT_EQ(rib[1].u, c.u) << c.slot;
    EXPECT_EQ(rib[0].v, 0.0f);
    EXPECT_EQ(rib[1].v, 1.0f);
  }
}

// Emitters drawn on the recording device.
class ParticleEmitterDrawing : public ParticleEmitter {
 protected:
  // The base SetUp starts the manager first. The device then answers a request for its primitive
  // renderer with the recorder, which is how balls get here.
  void SetUp() override {
    ParticleEmitter::SetUp();
    device.primitiveRendererAnswer = &sprites;
  }

  // Slots 0.. of a fresh ring at x = slot, with the given ages; the ring's newest slot is the last.
  static void Place(gxxParticleEmitterBase& e, const std::vector<float>& ages) {
    // Setting the capacity makes a fresh ring with the cursor at 0, so the slot before the cursor,
    // the last one, counts as the newest.
    e.SetParticleCapacity(static_cast<int>(ages.size()));
    for (std::size_t i = 0; i < ages.size(); ++i) {
      Particle& p = e.GetParticles()[i];
      p.age = ages[i];
      p.position = {static_cast<float>(i), 0.0f, 0.0f};
      p.velocity = {0.0f, 0.0f, 0.0f};
    }
    // Drawing a strip moves the newest particle onto the emitter. Putting the emitter at the last
    // slot's x keeps that particle where it was placed. An empty list of ages would put the
    // emitter at -1, so callers pass at least one.
    e.SetPosition(mlVector3D(static_cast<float>(ages.size() - 1), 0.0f, 0.0f));
  }

  // Adds up the quads of every captured primitive and checks on the way that they are quad lists
  // with whole quads, so a test that calls it covers the primitive type too.
  int Quads() const {
    int vertices = 0;
    for (const auto& p : device.primitives) {
      EXPECT_EQ(p.type, gxRenderPrimitiveType_QuadList);
      EXPECT_EQ(p.vertices.size() % 4, 0u);
      vertices += static_cast<int>(p.vertices.size());
    }
    return vertices / 4;
  }

  ts::VertexCaptureDevice device;
  RecordingSpriteSet sprites;
};

TEST_F(ParticleEmitterDrawing, BallsAreTheLivingParticlesThroughTheSpritePath) {
  gxxParticleEmitterBase e;
  Place(e, {0.5f, 1.0f, 1.0001f, 2.0f});
  e.SetRadius(0.25f);
  e.SetColor(gxColor(1.0f, 0.0f, 0.0f, 1.0f));
  e.Render(CameraLookingAlongZ());
  EXPECT_EQ(sprites.sets, 1);
  EXPECT_EQ(sprites.ends, 1);
  // Age 1.0 is still drawn; above it not.
  ASSERT_EQ(sprites.sprites.size(), 2u);
  // Sprites come in slot order, so the second one is slot 1 at x = 1.
  EXPECT_EQ(sprites.sprites[1].x, 1.0f);
  EXPECT_EQ(sprites.sprites[1].colour, 0xFFFF0000u);
  EXPECT_EQ(sprites.sprites[1].size, 0.25f);

  // With a growing radius each ball gets its own size.
  sprites.sprites.clear();
  e.SetRadiusDelta(1.0f);
  // The arguments are the radius, colour and vertex function indices; radius function 1 is the
  // linear growth.
  e.SetFunctions(1, 0, 0);
  e.Render(CameraLookingAlongZ());
  ASSERT_EQ(sprites.sprites.size(), 2u);
  // 0.25 + 1.0 * 0.5; the second ball, at age 1, gets 0.25 + 1.0 * 1.0.
  EXPECT_EQ(sprites.sprites[0].size, 0.75f);
  EXPECT_EQ(sprites.sprites[1].size, 1.25f);
  EXPECT_TRUE(device.primitives.empty());
}

TEST_F(ParticleEmitterDrawing, BallsNeedTheMicrocodeSpritePath) {
  device.primitiveRendererAnswer = nullptr;
  gxxParticleEmitterBase e;
  Place(e, {0.5f});
  e.Render(CameraLookingAlongZ());
  EXPECT_EQ(sprites.sets, 0);
  // The emitter asked the device for the sprite path, got none and drew nothing instead.
  EXPECT_EQ(device.CallsNamed("GetPrimitiveRenderer").size(), 1u);
}

TEST_F(ParticleEmitterDrawing, StreakSpansOneFrameOfTravelAcrossTheLineOfSight) {
  gxxParticleEmitterBase e;
  e.SetRenderStyle(gxxParticleEmitterBase::kRenderStreak);
  e.SetRadius(0.5f);
  Place(e, {0.5f});
  e.GetParticles()[0].position = {0.0f, 0.0f, 10.0f};
  e.GetParticles()[0].velocity = {0.0f, 60.0f, 0.0f};
  // One frame at speed 60 is one unit of travel, which makes the expected numbers easy to follow.
  gxxParticleEmitterBase::SetTimeStep(1.0f / 60.0f);
  e.Render(CameraLookingAlongZ(mlVector3D(0.0f, 0.0f, 0.0f)));
  ASSERT_EQ(device.primitives.size(), 1u);
  const auto& v = device.primitives[0].vertices;
  ASSERT_EQ(v.size(), 4u);
  // a = travel + half-width along it (1.5 up), b = half-width across it (0.5 along x).
  const float expected[4][2] = {{-0.5f, -1.5f}, {-0.5f, 1.5f}, {0.5f, -1.5f}, {0.5f, 1.5f}};
  // Corners come as centre - b - a, centre - b + a, centre + b - a and centre + b + a.
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(v[i].x, expected[i][0], 1e-5f) << i;
    EXPECT_NEAR(v[i].y, expected[i][1], 1e-5f) << i;
    EXPECT_FLOAT_EQ(v[i].z, 10.0f);
  }

  // A particle moving straight at the camera falls back to the camera's side axis.
  device.primitives.clear();
  // The velocity has no part across the line of sight, so it offers no direction to build the quad
  // from.
  e.GetParticles()[0].velocity = {0.0f, 0.0f, -60.0f};
  e.Render(CameraLookingAlongZ(mlVector3D(0.0f, 0.0f, 0.0f)));
  ASSERT_EQ(device.primitives.size(), 1u);
  // The quad still measures twice the half-width 0.5 along the side axis, so it does not collapse
  // to nothing.
  EXPECT_NEAR(device.primitives[0].vertices[3].x - device.primitives[0].vertices[0].x, 1.0f, 1e-5f);
}

TEST_F(ParticleEmitterDrawing, MotionBlurFadesStreaksLongerThanTheRadius) {
  struct Case {
    float speed;  // units per frame across the line of sight
    float alpha;
    std::uint32_t alphaByte;
  };
  // Alpha is the radius divided by the travel once the travel exceeds the radius: 1 / 2 = 0.5
  // packs as 0x7F and 1 / 4 as 0x3F. At a travel of 1, equal to the radius, nothing fades yet.
  const Case cases[] = {{0.5f, 1.0f, 0xFF}, {1.0f, 1.0f, 0xFF}, {2.0f, 0.5f, 0x7F}, {4.0f, 0.25f, 0x3F}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    device.primitives.clear();
    // A new emitter for each case, because rendering writes the faded alpha into the emitter's own
    // colour.
    gxxParticleEmitterBase e;
    e.SetRenderStyle(gxxParticleEmitterBase::kRenderMotionBlur);
    e.SetRadius(1.0f);
    Place(e, {0.5f});
    e.GetParticles()[0].position = {0.0f, 0.0f, 10.0f};
    e.GetParticles()[0].velocity = {c.speed, 0.0f, 0.0f};
    gxxParticleEmitterBase::SetTimeStep(1.0f);
    e.Render(CameraLookingAlongZ(mlVector3D(0.0f, 0.0f, 0.0f)));
    // The fade shows in the emitter's colour after the call, as well as in the vertices.
    EXPECT_FLOAT_EQ(e.GetColor().a, c.alpha);
    ASSERT_EQ(device.primitives.size(), 1u);
    EXPECT_EQ(device.primitives[0].vertices[0].colour >> 24, c.alphaByte);
  }
}

TEST_F(ParticleEmitterDrawing, StreaksGoOutSixteenQuadsAtATime) {
  gxxParticleEmitterBase e;
  e.SetRenderStyle(gxxParticleEmitterBase::kRenderStreak);
  Place(e, std::vector<float>(20, 0.5f));
  gxxParticleEmitterBase::SetTimeStep(1.0f / 60.0f);
  e.Render(CameraLookingAlongZ());
  ASSERT_EQ(device.primitives.size(), 2u);
  // 16 quads of 4 vertices fill the first batch; the remaining 4 quads make 16 vertices.
  EXPECT_EQ(device.primitives[0].vertices.size(), 64u);
  EXPECT_EQ(device.primitives[1].vertices.size(), 16u);
}

TEST_F(ParticleEmitterDrawing, StripQuadsJoinConsecutiveLivingParticles) {
  struct Case {
    const char* name;
    std::vector<float> ages;
    int quads;
  };
  // A run of n living neighbours gives n - 1 quads. In the two ribbons, slots 0 and 1 give one and
  // slots 3 to 5 give two, with the dead slot 2 keeping them apart.
  const Case cases[] = {
      {"one living", {0.5f, 2.0f, 2.0f}, 0},
      {"two living", {0.5f, 0.5f, 2.0f}, 1},
      {"three living", {0.5f, 0.5f, 0.5f}, 2},
      // Age 1.0 is drawn but is nobody's neighbour: no quad reaches it.
      {"middle at the end of its life", {0.5f, 1.0f, 0.5f}, 0},
      {"two ribbons", {0.5f, 0.5f, 2.0f, 0.5f, 0.5f, 0.5f}, 3},
      {"none", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device.primitives.clear();
    gxxParticleEmitterBase e;
    e.SetRenderStyle(gxxParticleEmitterBase::kRenderStrip);
    // Gives the empty case a ring of zero slots; the other cases get their size from Place.
    e.SetParticleCapacity(0);
    if (!c.ages.empty()) Place(e, c.ages);
    e.Render(CameraLookingAlongZ());
    EXPECT_EQ(Quads(), c.quads);
  }
}

TEST_F(ParticleEmitterDrawing, StripRibsAreTiledAndTheHeadFollowsTheEmitter) {
  gxxParticleEmitterBase e;
  e.SetRenderStyle(gxxParticleEmitterBase::kRenderStrip);
  e.SetRadius(0.5f);
  // Vertex function 3 is the strip tiling, which fills the U values checked below.
  e.SetFunctions(0, 0, 3);
  Place(e, {0.5f, 0.5f, 0.5f});
  // Moves the emitter off the newest particle's place so that the pull towards it can be seen.
  e.SetPosition(mlVector3D(2.0f, 1.0f, 0.0f));
  e.Render(CameraLookingAlongZ());
  // Rendering wrote the emitter's position into the newest slot, so drawing a strip changes the
  // ring.
  EXPECT_EQ(e.GetParticles()[2].position.y, 1.0f);
  // The middle particle has a living neighbour on either side, which rendering recorded in its
  // pad.
  EXPECT_EQ(e.GetParticles()[1].pad, 3u);
  const std::vector<gxPrimitiveVertex> v = device.AllVertices();
  // Two quads of four vertices; the rib they share is sent twice, as vertices 2 and 3 and again as
  // 4 and 5.
  ASSERT_EQ(v.size(), 8u);
  // Quad 1 joins rib 0 (even slot, an end: U 1) with rib 1 (odd slot, inside: U 2/3), quad 2 rib 1 with rib 2.
  const float us[8] = {1.0f, 1.0f, 2.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f, 1.0f, 1.0f};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(v[i].u, us[i]) << i;
  // Each rib crosses its particle with half-width 0.5.
  EXPECT_NEAR(v[2].x + v[3].x, 2.0f, 1e-4f);
  // The two ends of a rib add up to twice its particle's position, here (1, 0), so the rib is
  // centred on the particle.
  EXPECT_NEAR(v[2].y + v[3].y, 0.0f, 1e-4f);
  const float dx = v[3].x - v[2].x, dy = v[3].y - v[2].y, dz = v[3].z - v[2].z;
  // The rib is two half-widths of 0.5 long, so its squared length is 1.
  EXPECT_NEAR(dx * dx + dy * dy + dz * dz, 1.0f, 1e-4f);
}

TEST_F(ParticleEmitterDrawing, LongStripsContinueAcrossBatches) {
  gxxParticleEmitterBase e;
  e.SetRenderStyle(gxxParticleEmitterBase::kRenderStrip);
  Place(e, std::vector<float>(40, 0.5f));
  e.Render(CameraLookingAlongZ());
  // Fifteen segments per batch; the rib a batch ends on starts the next one.
  ASSERT_EQ(device.primitives.size(), 3u);
  // Fifteen quads of four vertices.
  EXPECT_EQ(device.primitives[0].vertices.size(), 60u);
  EXPECT_EQ(device.primitives[1].vertices.size(), 60u);
  // 40 particles make 39 segments, sent as 15, 15 and 9.
  EXPECT_EQ(Quads(), 39);
  // Were the shared rib not repeated, the strip would show a gap of one segment at the batch
  // border. The ribbon runs along x, so both ends of a rib have the same x and either may be
  // compared.
  EXPECT_EQ(device.primitives[1].vertices[0].x, device.primitives[0].vertices[59].x);
}

TEST_F(ParticleEmitterDrawing, UnknownRenderStylesDrawNothing) {
  // The values next to the valid range 0 to 3 on either side.
  for (const int style : {-1, 4}) {
    gxxParticleEmitterBase e;
    e.SetRenderStyle(style);
    Place(e, {0.5f, 0.5f});
    e.Render(CameraLookingAlongZ());
  }
  EXPECT_TRUE(device.primitives.empty());
  EXPECT_EQ(sprites.sets, 0);
}

// Blocks.
class EmitterBlock : public ParticleEmitter, public ::testing::WithParamInterface<bool> {};

// The parameter picks the form of the block, text or binary. The field values differ from the
// defaults where the test depends on it and are exact binary fractions, so they survive printing
// as text and can be compared exactly.
TEST_P(EmitterBlock, EmitterRoundTripsEveryField) {
  const bool binary = GetParam();
  gxxParticleEmitterBase written;
  written.SetParticleCapacity(12);
  written.SetReleaseRate(8.0f);
  written.SetParticleLife(0.5f);
  written.SetReleaseVelocity(mlVector3D(1.0f, -2.0f, 3.5f));
  written.SetRadiusDelta(0.25f);
  written.EnableRelease(false);
  written.SetUpdateInWorldSpace(false);
  written.SetRenderStyle(gxxParticleEmitterBase::kRenderStrip);
  written.SetFunctions(1, 4, 3);
  written.SetRadius(3.0f);
  const std::string bytes = ts::WriteEffectBlock(written, binary);

  gxxParticleEmitterBase read;
  ASSERT_TRUE(ts::ReadEffectBlock(bytes, binary, read));
  EXPECT_EQ(read.GetRadius(), 3.0f);
  EXPECT_EQ(read.GetParticleCapacity(), 12);
  // Reading the capacity also allocates the ring, so the count follows it without a separate call.
  EXPECT_EQ(read.GetParticleCount(), 12);
  // The rate and the life are kept as reciprocals: 8 releases a second become a period of 0.125 s
  // and a life of 0.5 s a rate of 2.
  EXPECT_FLOAT_EQ(read.GetReleasePeriod(), 0.125f);
  EXPECT_FLOAT_EQ(read.GetLifeRate(), 2.0f);
  EXPECT_EQ(read.GetReleaseVelocity().z, 3.5f);
  EXPECT_EQ(read.GetRadiusDelta(), 0.25f);
  EXPECT_FALSE(read.IsReleaseEnabled());
  EXPECT_FALSE(read.RenderInWorldSpace());
  EXPECT_EQ(read.GetRenderStyle(), gxxParticleEmitterBase::kRenderStrip);
  EXPECT_EQ(read.GetRadiusFunctionIndex(), 1);
  EXPECT_EQ(read.GetColorFunctionIndex(), 4);
  EXPECT_EQ(read.GetVertexFunctionIndex(), 3);
  // A fresh ring: every slot unused.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(read.GetParticles()[i].age, 2.0f);
  // Writing the copy again must give the same bytes, which also covers fields that have no check
  // of their own above.
  EXPECT_EQ(ts::WriteEffectBlock(read, binary), bytes);
  if (!binary) {
    // Field labels appear in the text form alone, so the binary run skips these.
    EXPECT_NE(bytes.find("Particle count: 12"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("Release velocity: (1 -2 3.5 )"), std::string::npos) << bytes;
  }
}

TEST_P(EmitterBlock, BallisticRoundTripsItsOwnLevel) {
  const bool binary = GetParam();
  gxxParticleEmitterBallistic written;
  written.SetParticleCapacity(3);
  written.SetReleaseVelocitySpread(1.5f);
  written.SetAcceleration(mlVector3D(0.0f, -9.75f, 0.0f));
  written.SetDamping(0.125f);
  const std::string bytes = ts::WriteEffectBlock(written, binary);

  gxxParticleEmitterBallistic read;
  // Checked before reading: the ballistic emitter starts out with streaks, where the base draws
  // balls by default.
  EXPECT_EQ(read.GetRenderStyle(), gxxParticleEmitterBase::kRenderStreak);
  ASSERT_TRUE(ts::ReadEffectBlock(bytes, binary, read));
  EXPECT_EQ(read.GetParticleCapacity(), 3);
  EXPECT_EQ(read.GetReleaseVelocitySpread(), 1.5f);
  EXPECT_EQ(read.GetAcceleration().y, -9.75f);
  EXPECT_EQ(read.GetDamping(), 0.125f);
  // Comparing the bytes covers the inherited levels together with the ballistic one.
  EXPECT_EQ(ts::WriteEffectBlock(read, binary), bytes);
}

TEST_P(EmitterBlock, EmitterLevelOfAnotherVersionKeepsItsDefaultsAndSaysSo) {
  const bool binary = GetParam();
  gxxParticleEmitterBallistic written;
  // The capacity differs from 2 on purpose of the search below, where an integer field equal to 2
  // would be counted as a version.
  written.SetParticleCapacity(3);
  written.SetReleaseRate(8.0f);
  written.SetReleaseVelocitySpread(1.5f);
  written.SetRadius(4.0f);
  std::string bytes = ts::WriteEffectBlock(written, binary);
  // The second version line is the emitter level's.
  if (binary) {
    int version = 2, seen = 0;
    for (std::size_t at = 0; at + 4 <= bytes.size(); ++at) {
      // Tries every byte offset, since the integers need not be aligned within the block.
      // Overwriting the lowest byte turns 2 into 3 because the platform stores that byte first.
      if (std::memcmp(&bytes[at], &version, 4) == 0 && ++seen == 2) {
        bytes[at] = 3;
        break;
      }
    }
    ASSERT_EQ(seen, 2);
  } else {
    const std::size_t first = bytes.find("Version\t2");
    const std::size_t second = bytes.find("Version\t2", first + 1);
    ASSERT_NE(second, std::string::npos);
    // The label and its tab take eight characters, so the digit stands at offset 8.
    bytes[second + 8] = '3';
  }
  gxxParticleEmitterBallistic read;
  testing::internal::CaptureStderr();
  // An unknown version of one level is not a failed read: the message goes to stderr and the call
  // still returns true.
  EXPECT_TRUE(ts::ReadEffectBlock(bytes, binary, read));
  const std::string output = testing::internal::GetCapturedStderr();
  EXPECT_NE(output.find("effect block \"EmitterBallistic\", class level gxxParticleEmitterBase: version 3 where "
                        "version 2 is read"),
            std::string::npos)
      << output;
  // The base level was read; the emitter and ballistic levels kept their defaults.
  EXPECT_EQ(read.GetRadius(), 4.0f);
  // The capacity sits in the level that was not read, so no ring was allocated.
  EXPECT_EQ(read.GetParticles(), nullptr);
  EXPECT_EQ(read.GetReleasePeriod(), 1.0f);
  // The ballistic level comes after the refused one and is left alone too, although its own
  // version matched.
  EXPECT_EQ(read.GetReleaseVelocitySpread(), 0.0f);
  // Both calls must cope with an emitter that has no particle storage; the test passes by getting
  // through them.
  read.Update();
  read.Render(CameraLookingAlongZ());
}

INSTANTIATE_TEST_SUITE_P(Forms, EmitterBlock, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Binary" : "Text"; });

TEST_F(ParticleEmitter, FactoriesMakeBothEmitterTypes) {
  for (const char* name : {"Emitter", "EmitterBallistic"}) {
    std::unique_ptr<gxxEffectBase> e(gxxEffectFactory::Create(name));
    ASSERT_NE(e, nullptr) << name;
    // The type name an emitter reports is the name its factory is registered under, so a written
    // block can be matched to the factory that rebuilds it.
    EXPECT_EQ(e->GetEffectType(), qorString(name));
  }
  std::unique_ptr<gxxEffectBase> ballistic(gxxEffectFactory::Create("EmitterBallistic"));
  EXPECT_NE(dynamic_cast<gxxParticleEmitterBallistic*>(ballistic.get()), nullptr);
  // Factory names are matched with their case.
  EXPECT_EQ(gxxEffectFactory::Create("emitter"), nullptr);
}

TEST_F(ParticleEmitter, CloneCopiesTheRingAndTheFunctions) {
  gxxParticleEmitterBallistic source;
  source.SetParticleCapacity(2);
  source.SetFunctions(1, 2, 1);
  source.SetDamping(0.5f);
  // Marks one slot so that the copy can be told from a fresh ring, whose ages are 2.
  source.GetParticles()[1].age = 0.25f;
  source.SetReleaseRate(4.0f);
  gxxParticleEmitterBallistic copy;
  source.CloneData(copy);
  // The copy owns separate storage; sharing it would let two emitters release into the same slots.
  EXPECT_NE(copy.GetParticles(), source.GetParticles());
  EXPECT_EQ(copy.GetParticleCapacity(), 2);
  EXPECT_EQ(copy.GetParticles()[1].age, 0.25f);
  EXPECT_EQ(copy.GetColorFunctionIndex(), 2);
  EXPECT_EQ(copy.GetReleasePeriod(), 0.25f);
  EXPECT_EQ(copy.GetDamping(), 0.5f);
  // Membership of a group is not cloned, so the copy belongs to none until it is added to one.
  EXPECT_EQ(copy.GetGroup(), nullptr);
}

TEST_F(ParticleEmitter, TransformTurnsTheVelocitiesButNotTheParticles) {
  gxxParticleEmitterBallistic e;
  e.SetParticleCapacity(1);
  e.SetReleaseVelocity(mlVector3D(1.0f, 0.0f, 0.0f));
  e.SetAcceleration(mlVector3D(0.0f, 1.0f, 0.0f));
  // Puts a particle at the origin before the transform, to show afterwards that it stayed there.
  e.Release(0);
  mlTransform turn;
  turn.SetTranslation(mlVector3D(5.0f, 0.0f, 0.0f));
  turn.SetScale(2.0f);
  e.TransformCoordinates(turn);
  // The position takes both scale and translation: 0 * 2 + 5.
  EXPECT_FLOAT_EQ(e.GetPosition().x, 5.0f);
  EXPECT_FLOAT_EQ(e.GetRadius(), 2.0f);
  // Directions take the scale without the translation; with it, x would be 7.
  EXPECT_FLOAT_EQ(e.GetReleaseVelocity().x, 2.0f);
  EXPECT_FLOAT_EQ(e.GetAcceleration().y, 2.0f);
  // Particles already released keep their place; the transform affects later releases.
  EXPECT_EQ(e.GetParticles()[0].position.x, 0.0f);
}

// Bad data: a block the reader must refuse, made by writing fields the interface would not set.
class EmitterBadBlock : public ParticleEmitter {
 protected:
  // The capacity is set through the interface first so that the ring is real, then spoil
  // overwrites a single field behind it. That changes the number written, not the storage. Taking
  // a plain function pointer limits the callers to lambdas without captures.
  static std::string Block(void (*spoil)(OpenEmitter&)) {
    OpenEmitter e;
    e.SetParticleCapacity(2);
    spoil(e);
    return ts::WriteEffectBlock(e, false);
  }
  // The result is ignored because a fatal error ends the process before ReadEffectBlock returns.
  static void Read(const std::string& bytes) {
    gxxParticleEmitterBase e;
    ts::ReadEffectBlock(bytes, false, e);
  }
};

TEST_F(EmitterBadBlock, FunctionIndexOutsideItsTableIsFatal) {
  // The vertex functions have indices 0 to 3, so 4 is the first one past the table. This pattern
  // also checks that the message names the source and the offset; the later ones look at the field
  // alone.
  EXPECT_EXIT(Read(Block([](OpenEmitter& e) { e.m_vertexFunctionIndex = 4; })), ::testing::ExitedWithCode(1),
              "Bad data in .* at offset [0-9]+: Emitter block: VertexFunction 4");
  EXPECT_EXIT(Read(Block([](OpenEmitter& e) { e.m_colorFunctionIndex = -1; })), ::testing::ExitedWithCode(1),
              "Emitter block: ColorFunction -1");
}

TEST_F(EmitterBadBlock, NegativeOrOversizedParticleCountIsFatal) {
  // A negative count would turn into a huge size if it reached the allocation, so it has to be
  // refused before that.
  EXPECT_EXIT(Read(Block([](OpenEmitter& e) { e.m_particleCapacity = -1; })), ::testing::ExitedWithCode(1),
              "Emitter block: Particle count -1");
  EXPECT_EXIT(Read(Block([](OpenEmitter& e) { e.m_particleCapacity = 0x7FFFFFFF; })), ::testing::ExitedWithCode(1),
              "Emitter block: Particle count 2147483647");
  // More than the console's whole main memory could hold: a ring this big is never real data.
  EXPECT_EXIT(Read(Block([](OpenEmitter& e) { e.m_particleCapacity = 11900000; })), ::testing::ExitedWithCode(1),
              "Emitter block: Particle count 11900000");
}

TEST_F(ParticleEmitter, ZeroParticleCountReadsAsAnEmitterThatDrawsNothing) {
  // This test uses the plain fixture, so it sets up its own device and recorder to catch output of
  // any style.
  ts::VertexCaptureDevice device;
  RecordingSpriteSet sprites;
  device.primitiveRendererAnswer = &sprites;
  // Covers the four valid styles: balls, streaks, motion blur and strips reach the ring by
  // different routes and all have to handle zero slots.
  for (const int style : {0, 1, 2, 3}) {
    gxxParticleEmitterBase written;
    written.SetParticleCapacity(0);
    written.SetRenderStyle(style);
    gxxParticleEmitterBase read;
    ASSERT_TRUE(ts::ReadEffectBlock(ts::WriteEffectBlock(written, true), true, read));
    EXPECT_EQ(read.GetParticleCount(), 0);
    gxxParticleEmitterBase::SetTimeStep(1.0f);
    // With a full second of time step releases would be due, but there is no slot to put them in.
    read.Update();
    read.Render(CameraLookingAlongZ());
  }
  EXPECT_TRUE(device.primitives.empty());
  // Looks at the recorded sprites and not at the set count, so opening and closing an empty set is
  // allowed.
  EXPECT_TRUE(sprites.sprites.empty());
}

}  // namespace
