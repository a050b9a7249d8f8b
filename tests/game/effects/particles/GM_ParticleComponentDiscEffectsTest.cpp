// The sample disc's particle effects (data/effects/*.fxt) read in their text form through the game's own
// classes: each names its particle component, and the parameters the game feeds steer it: the car's chunks take
// their colour from "Surface Type" and their rate from "Power", its dust cloud its rate from "Power", and the
// exhaust's flames their size from "Power".
#include "game/effects/components/GM_Component_ParticleDilateInstance.h"
#include "game/effects/components/GM_Component_ParticleGravityInstance.h"
#include "game/effects/components/GM_Component_ParticleSpritesInstance.h"
#include "game/effects/datadriven/GM_DataDrivenEffect.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "tests/game/effects/TS_DiscEffectFile.h"
#include "tests/game/effects/TS_ParticleComponents.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tsParticleComponents;

// The disc's effect read from its text form; its one component.
struct DiscEffect : tsDiscEffectFile {
  DiscEffect(const char* file, const char* name, const gmParameterDescription* actual)
      : tsDiscEffectFile(file, name, actual) {
    EXPECT_EQ(components.size(), 1u) << file;
  }
};

class DiscParticleEffects : public ::testing::Test {
 protected:
  // Resolves the component's parameters against the block, as the scene node does before an update.
  static void Resolve(gmDataDrivenEffectComponent& c, gmParameterSlot* block, float t = 0.0f) {
    c.ResolveParameters_Internal(ParameterTime_Component, t, block);
  }
  ParticlePools pools;
  gmTextureArchive textures;
};

TEST_F(DiscParticleEffects, EachEffectNamesItsParticleComponentAndLoops) {
  static const gmParameterDescription positionOnly[] = {{ParameterType_Vector3D, "Position", nullptr},
                                                        {ParameterType_None, nullptr, nullptr}};
  static const gmParameterDescription positionAxis[] = {{ParameterType_Vector3D, "Position", nullptr},
                                                        {ParameterType_Vector3D, "Out Axis", nullptr},
                                                        {ParameterType_None, nullptr, nullptr}};
  const struct {
    const char* file;
    const char* name;
    const gmParameterDescription* actual;
    const char* type;
  } cases[] = {
      {"CarKickupCloudEffect.fxt", "Car Kickup Cloud Effect", s_KickupCloudEffectParametersDescription,
       "Particle Dilate"},
      {"CarKickupChunkEffect.fxt", "Car Kickup Chunk Effect", s_KickupChunkEffectParametersDescription,
       "Particle Gravity"},
      {"ValcorExhaustEffect.fxt", "Valcor Exhaust Effect", s_PositionPowerEffectParametersDescription,
       "Particle Sprites"},
      {"SmokeTrailEffect.fxt", "Smoke Trail Effect", positionOnly, "Particle Interpolated Dilate"},
      {"GroundDustEffect.fxt", "Ground Dust Effect", positionOnly, "Particle Plane"},
      {"ChargeGatherEffect.fxt", "Charge Gather Effect", positionAxis, "Particle Suck In"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.file);
    DiscEffect disc(k.file, k.name, k.actual);
    ASSERT_NE(disc.component, nullptr);
    EXPECT_STREQ(disc.component->GetTypeName(), k.type);
    EXPECT_TRUE(disc.component->m_looping);
    EXPECT_EQ(disc.component->GetParameterMetaType(0), MetaType_ActualParameter) << "placed at the caller's position";
  }
}

// The chunks: "Surface Type" 0 to 4 (dirt, grass, the two sands, snow) pick their colours; "Power" 0 throws
// nothing, 100 throws 45 a second.
TEST_F(DiscParticleEffects, CarChunksTakeTheSurfacesColourAndThePowersRate) {
  DiscEffect disc("CarKickupChunkEffect.fxt", "Car Kickup Chunk Effect", s_KickupChunkEffectParametersDescription);
  ASSERT_NE(disc.component, nullptr);
  gmDataDrivenEffectComponent& c = *disc.component;
  mlVector3D position(1.0f, 2.0f, 3.0f), velocity(0.0f, -3.0f, 7.0f);
  gmParameterSlot block[4] = {gmPointerSlot(&position), gmPointerSlot(&velocity), gmFloatSlot(100.0f), gmIntSlot(0)};
  const unsigned int colours[] = {0xFF6A4A2Cu, 0xFF4C7A2Cu, 0xFFD8C294u, 0xFFC8A872u, 0xFFF0F4F8u};
  for (int surface = 0; surface < 5; ++surface) {
    SCOPED_TRACE(surface);
    block[3] = gmIntSlot(surface);
    Instance instance = MakeInstance(c, block);
    Resolve(c, block);
    c.BeginComponent(instance.get());
    const gmParticleManager& m = *static_cast<gmComponent_ParticleGravityInstance&>(*instance).m_manager;
    Step(c, *instance, 0.0f, 0.2f, 1);
    EXPECT_EQ(m.GetParticleCount(), 9) << "45 a second";
    EXPECT_EQ(m.GetParticle(m.GetHead()).colour, colours[surface]);
    // Thrown with the wheel's velocity and a spread of 1 up or down, less 0.2 s of 0.6 x gravity.
    EXPECT_NEAR(m.GetParticle(m.GetHead()).vz, 7.0f - 9.8f * 0.6f * 0.2f, 1.001f);
    block[2] = gmFloatSlot(0.0f);
    Step(c, *instance, 0.2f, 0.01f, 5);
    EXPECT_EQ(m.GetParticleCount(), 9) << "no power, no chunks";
    block[2] = gmFloatSlot(100.0f);
    c.EndComponent(instance.get());
  }
}

TEST_F(DiscParticleEffects, TheCarsDustRisesWithTheSkid) {
  DiscEffect disc("CarKickupCloudEffect.fxt", "Car Kickup Cloud Effect", s_KickupCloudEffectParametersDescription);
  ASSERT_NE(disc.component, nullptr);
  gmDataDrivenEffectComponent& c = *disc.component;
  mlVector3D position(0.0f, 0.0f, 0.0f);
  gmParameterSlot block[2] = {gmPointerSlot(&position), gmFloatSlot(0.0f)};
  // Made as the car makes it, under the permanent-buffers flag: no pool buffer is taken.
  g_DDE_allocPermanentBuffers = true;
  Instance instance = MakeInstance(c, block);
  g_DDE_allocPermanentBuffers = false;
  Resolve(c, block);
  c.BeginComponent(instance.get());
  EXPECT_EQ(pools.Lent(2), 0);
  struct Phase {
    float skid;
    int made;
  };
  int before = 0;
  for (const Phase p : {Phase{0.0f, 0}, Phase{1.0f, 8}, Phase{0.5f, 4}}) {
    SCOPED_TRACE(p.skid);
    block[1] = gmFloatSlot(p.skid);
    // Local times 0 to 0.2 again each phase: trunc(rate x 0.2) particles.
    Step(c, *instance, 0.0f, 0.2f, 1);
    const gmParticleManager& m = *static_cast<gmComponent_ParticleDilateInstance&>(*instance).m_manager;
    EXPECT_EQ(m.GetParticleCount() - before, p.made);
    before = m.GetParticleCount();
  }
  c.EndComponent(instance.get());
}

// The flames' size is 2 x "Power" / 0.15 up to 2; their opacity falls from 1 to 0 over their life.
TEST_F(DiscParticleEffects, ExhaustFlamesGrowWithThePowerAndFadeWithAge) {
  DiscEffect disc("ValcorExhaustEffect.fxt", "Valcor Exhaust Effect", s_PositionPowerEffectParametersDescription);
  ASSERT_NE(disc.component, nullptr);
  gmDataDrivenEffectComponent& c = *disc.component;
  mlVector3D position(0.0f, 0.0f, 0.0f);
  gmParameterSlot block[2] = {gmPointerSlot(&position), gmFloatSlot(0.0f)};
  Instance instance = MakeInstance(c, block);
  auto& sprites = static_cast<gmComponent_ParticleSpritesInstance&>(*instance);
  struct Case {
    float power, age;
    float size, opacity;
  };
  for (const Case k : {Case{0.0f, 0.0f, 0.0f, 1.0f}, Case{0.075f, 0.5f, 1.0f, 0.5f}, Case{0.15f, 0.25f, 2.0f, 0.75f},
                       Case{0.6f, 1.0f, 2.0f, 0.0f}}) {
    SCOPED_TRACE(k.power);
    block[1] = gmFloatSlot(k.power);
    sprites.DoParticle(k.age);
    EXPECT_NEAR(sprites.m_particleData.size, k.size, 1e-5f);
    EXPECT_NEAR(sprites.m_particleData.opacity, k.opacity, 1e-5f);
  }
  // Yellow when new, red at the end of life.
  sprites.DoParticle(0.0f);
  EXPECT_EQ(sprites.m_particleData.colour & 0xFFFFFFu, 0xFFE070u);
  sprites.DoParticle(1.0f);
  EXPECT_EQ(sprites.m_particleData.colour & 0xFFFFFFu, 0xFF3010u);
}

}  // namespace
