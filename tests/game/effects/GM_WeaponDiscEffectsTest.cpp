// The sample disc's weapon effects (data/effects/*.fxt), read in their text form with the actual lists the
// weapon families ask for them with: every one loads, and each of its components sits at the caller's "Position"
// (an unbound position would draw it at the world's origin); the rocket's smoke ribbon is laid along the rocket's
// own curve points; the explosion's ball is as big as the blast is now and fades as it reaches its end; the EMP
// ring spans the blast and fades as it spreads.
#include "game/effects/datadriven/GM_DataDrivenEffect.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "tests/game/effects/TS_DiscEffectFile.h"
#include "tests/game/effects/TS_ParticleComponents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The quads' formal slots: "Position", "Orientation", "Offset", "USize", "VSize", then "Color" ("Quad") or the
// three turns and "Color" ("RotatedQuad With Euler Angles").
constexpr int kUSize = 3;
constexpr int kVSize = 4;
int ColourSlot(const gmDataDrivenEffectComponent& c) { return std::strcmp(c.GetTypeName(), "Quad") == 0 ? 5 : 8; }

class WeaponDiscEffects : public ::testing::Test {
 protected:
  static void Resolve(gmDataDrivenEffectComponent& c, gmParameterSlot* block, float t = 0.0f) {
    c.ResolveParameters_Internal(ParameterTime_Component, t, block);
  }
  tsParticleComponents::ParticlePools pools;
  gmTextureArchive textures;
};

TEST_F(WeaponDiscEffects, EachLoadsWithItsCallersListAndEveryComponentSitsAtTheCallersPosition) {
  static const gmParameterDescription positionOnly[] = {{ParameterType_Vector3D, "Position", nullptr},
                                                        {ParameterType_None, nullptr, nullptr}};
  const struct {
    const char* name;
    const gmParameterDescription* actual;
  } cases[] = {
      {"AssaultBlaster1Muzzle", s_ChargingFireEffectParametersDescription},
      {"AssaultBlaster1Bullet", s_ChargingProjectileEffectParametersDescription},
      {"AssaultBlaster1Impact", s_ChargingWeaponImpactEffectParametersDescription},
      {"AssaultBlaster2Bullet", s_ChargingProjectileEffectParametersDescription},
      {"AssaultBlaster3Bullet", s_ChargingProjectileEffectParametersDescription},
      {"AssaultBlaster3MuzzleChargeUp", s_ChargingFireEffectParametersDescription},
      {"AssaultBlaster1SBullet", s_ChargingProjectileEffectParametersDescription},
      {"UltimatePImpact", s_ChargingWeaponImpactEffectParametersDescription},
      {"LaserLGMuzzle", s_FireEffectParametersDescription},
      {"LaserLGBullet", s_ProjectileEffectParametersDescription},
      {"LaserMGImpact", s_WeaponImpactEffectParametersDescription},
      {"LaserTURRBullet", s_ProjectileEffectParametersDescription},
      {"TestWeapon", positionOnly},
      {"RocketLauncher1", s_RocketProjectileEffectParametersDescription},
      {"RocketLauncher1Impact", s_WeaponImpactEffectParametersDescription},
      {"ExplosionBlast", s_EMPBlastParametersDescription},
      {"EMPBlast", s_EMPBlastParametersDescription},
      {"BadBotExplosion", s_DismemberEffectParametersDescription},
      {"BadBotLimbDetach", s_LimbEffectParametersDescription},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    tsDiscEffectFile disc((std::string(k.name) + ".fxt").c_str(), k.name, k.actual);
    ASSERT_FALSE(disc.components.empty());
    for (gmDataDrivenEffectComponent* c : disc.components) {
      SCOPED_TRACE(c->GetTypeName());
      EXPECT_EQ(c->GetParameterMetaType(0), MetaType_ActualParameter);
      EXPECT_EQ(c->GetParameterMapping(0), 0) << "the caller's \"Position\"";
    }
  }
}

TEST_F(WeaponDiscEffects, TheRocketsSmokeIsLaidAlongItsCurvePointsBehindItsFlame) {
  tsDiscEffectFile disc("RocketLauncher1.fxt", "RocketLauncher1", s_RocketProjectileEffectParametersDescription);
  int ribbons = 0;
  for (gmDataDrivenEffectComponent* c : disc.components) {
    EXPECT_TRUE(c->m_looping) << "the rocket's effects run until it ends them";
    if (std::strcmp(c->GetTypeName(), "Ribbon") != 0) continue;
    ++ribbons;
    // "New Curve Point Position" and "New Curve Point Direction" (formal 1, 2) are the rocket's (actual 3, 4).
    for (const int formal : {1, 2}) {
      EXPECT_EQ(c->GetParameterMetaType(formal), MetaType_ActualParameter);
      EXPECT_EQ(c->GetParameterMapping(formal), formal + 2);
    }
  }
  EXPECT_EQ(ribbons, 1);
}

// The blast block: "Position", "Size3D", "Size", "InvLife".
struct Blast {
  mlVector3D position{1.0f, 2.0f, 0.0f};
  mlVector3D size3D{0.0f, 0.0f, 0.0f};
  gmParameterSlot block[4] = {gmPointerSlot(&position), gmPointerSlot(&size3D), gmFloatSlot(0.0f), gmFloatSlot(0.0f)};
  void Set(float size, float invLife) {
    block[2] = gmFloatSlot(size);
    block[3] = gmFloatSlot(invLife);
  }
};

TEST_F(WeaponDiscEffects, TheExplosionsBallIsAsBigAsTheBlastAndFadesAsItReachesItsEnd) {
  tsDiscEffectFile disc("ExplosionBlast.fxt", "ExplosionBlast", s_EMPBlastParametersDescription);
  ASSERT_NE(disc.component, nullptr);
  gmDataDrivenEffectComponent& ball = *disc.component;
  Blast blast;
  const struct {
    float size, invLife;
    float across;
    unsigned int alpha;
  } cases[] = {{0.5f, 0.0f, 0.5f, 255u}, {3.0f, 0.5f, 3.0f, 153u}, {6.0f, 1.0f, 6.0f, 51u}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.size);
    blast.Set(k.size, k.invLife);
    Resolve(ball, blast.block);
    EXPECT_NEAR(ball.GetSlot(kUSize).f, k.across, 1e-4f);
    EXPECT_NEAR(ball.GetSlot(kVSize).f, k.across, 1e-4f);
    const unsigned int colour = static_cast<unsigned int>(ball.GetSlot(ColourSlot(ball)).i);
    EXPECT_NEAR(static_cast<double>(colour >> 24), static_cast<double>(k.alpha), 1.0);
    EXPECT_EQ(colour & 0xFFFFFFu, 0xFF9020u) << "orange";
  }
}

TEST_F(WeaponDiscEffects, TheEMPRingSpansTheBlastAndFadesAsItSpreads) {
  tsDiscEffectFile disc("EMPBlast.fxt", "EMPBlast", s_EMPBlastParametersDescription);
  gmDataDrivenEffectComponent* ring = nullptr;
  for (gmDataDrivenEffectComponent* c : disc.components)
    if (std::strcmp(c->GetTypeName(), "Quad") == 0 && ring == nullptr) ring = c;
  ASSERT_NE(ring, nullptr);
  Blast blast;
  // "InvLife" runs from 1 at the start to 0 at the end radius; the ring's alpha follows it.
  const struct {
    float radius, invLife;
    unsigned int alpha;
  } cases[] = {{1.0f, 1.0f, 255u}, {20.0f, 0.5f, 128u}, {40.0f, 0.0f, 0u}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.radius);
    blast.Set(k.radius, k.invLife);
    Resolve(*ring, blast.block);
    EXPECT_NEAR(ring->GetSlot(kUSize).f, 2.0f * k.radius, 1e-3f) << "the whole blast across";
    EXPECT_NEAR(ring->GetSlot(kVSize).f, 2.0f * k.radius, 1e-3f);
    EXPECT_NEAR(static_cast<double>(static_cast<unsigned int>(ring->GetSlot(ColourSlot(*ring)).i) >> 24),
                static_cast<double>(k.alpha), 1.0);
  }
}

}  // namespace
