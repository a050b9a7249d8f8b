// The disc's band effects, converted with the game's own types (the particle pipelines running) and read back
// as the game reads them: the glider's contrail keyed at the wing tip along the flight with its trail of puffs
// as dense as the contrail, the melee swing's strip coloured by the blow's character and companion, and the
// electro-field's arcs wrapped round the point struck.
#include "foundation/maths/ML_Quaternion.h"
#include "game/effects/datadriven/GM_DataDrivenEffect.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "graphics/device/GX_Texture.h"
#include "tests/game/effects/TS_EffectFixture.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tools/effects/TL_EffectFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

class BandEffectFiles : public ::testing::Test {
 protected:
  void SetUp() override { system.StartupPhase1(); }
  void TearDown() override { system.Shutdown(); }

  // The disc's effect read back through its binary form; its components.
  const std::vector<gmDataDrivenEffectComponent*>& Read(const char* file, const char* name,
                                                        const gmParameterDescription* actual) {
    const char* root = std::getenv("ROBOTS_SOURCE_DIR");
    EXPECT_NE(root, nullptr);
    std::ifstream in(std::string(root != nullptr ? root : ".") + "/data/effects/" + file, std::ios::binary);
    EXPECT_TRUE(in) << file;
    std::ostringstream text;
    text << in.rdbuf();
    std::string binary, error;
    EXPECT_TRUE(tlEffectFiles::ConvertTextToBinary(text.str(), binary, error)) << error;
    effect = std::make_unique<gmDataDrivenEffect>(name, actual, false);
    ts::SerialiserReader reader(binary, true);
    effect->SerialiseCurrentConfig(*reader);
    static const std::vector<gmDataDrivenEffectComponent*> none;
    return effect->GetCurrentComponentList() != nullptr ? *effect->GetCurrentComponentList() : none;
  }
  static const mlVector3D& Vector(const gmDataDrivenEffectComponent& c, const char* name) {
    return *static_cast<const mlVector3D*>(c.GetSlot(c.FindFormalIndex(name)).p);
  }
  static const char* TextureName(const gmDataDrivenEffectComponent& c) {
    const auto* texture = static_cast<const gxTexture*>(c.GetSlot(c.FindFormalIndex("Texture")).p);
    return texture != nullptr ? texture->GetName().c_str() : "";
  }

  tlEffectFiles::ParticlePipelines pipelines;
  gmDataDrivenEffectSystem system;
  gmTextureArchive textures;
  std::unique_ptr<gmDataDrivenEffect> effect;
};

TEST_F(BandEffectFiles, TheContrailKeysARibbonBehindTheWingTipAlongTheFlight) {
  const auto& components = Read("GlideContrail.fxt", "Glide Contrail", s_GlideContrailsEffectParametersDescription);
  ASSERT_EQ(components.size(), 2u) << "the ribbon and the trail of puffs";
  gmDataDrivenEffectComponent& ribbon = *components[0];
  EXPECT_STREQ(ribbon.GetTypeName(), "Ribbon");
  EXPECT_TRUE(ribbon.m_looping) << "it runs for as long as the glide";
  EXPECT_STREQ(TextureName(ribbon), "FX_Trail");
  for (const auto& [name, value] : {std::pair{"ValidUpdate", 1}, {"Step Count", 2}, {"MaxPointCount", 100}})
    EXPECT_EQ(ribbon.GetSlot(ribbon.FindFormalIndex(name)).i, value) << name;
  // Flying along +y with the tip at (1, 2, 3): the key lies 0.2 behind it, its direction along the flight.
  mlVector3D tip(1, 2, 3), centre(0, 0, 0), zero(0, 0, 0);
  mlQuaternion along = mlLookAtUnconstrained(mlVector3D(0, 1, 0));
  gmParameterSlot block[7] = {gmPointerSlot(&tip),  gmPointerSlot(&centre), gmFloatSlot(0.5f),    gmPointerSlot(&zero),
                              gmPointerSlot(&zero), gmPointerSlot(&zero),   gmPointerSlot(&along)};
  ribbon.ResolveParameters_Internal(ParameterTime_Component, 0.3f, block);
  const mlVector3D& key = Vector(ribbon, "New Curve Point Position");
  const mlVector3D& direction = Vector(ribbon, "New Curve Point Direction");
  EXPECT_NEAR(key.x, 1.0f, 1e-5f);
  EXPECT_NEAR(key.y, 1.8f, 1e-5f);
  EXPECT_NEAR(key.z, 3.0f, 1e-5f);
  EXPECT_NEAR(direction.x, 0.0f, 1e-5f);
  EXPECT_NEAR(direction.y, 1.0f, 1e-5f);
  EXPECT_NEAR(direction.z, 0.0f, 1e-5f);
}

TEST_F(BandEffectFiles, TheContrailsTrailLaysPuffsAtTheWingTipAsDenseAsTheContrail) {
  const auto& components = Read("GlideContrail.fxt", "Glide Contrail", s_GlideContrailsEffectParametersDescription);
  ASSERT_EQ(components.size(), 2u);
  gmDataDrivenEffectComponent& trail = *components[1];
  EXPECT_STREQ(trail.GetTypeName(), "PP-BufferColorTableQuad");
  EXPECT_TRUE(trail.m_looping) << "it runs for as long as the glide";
  EXPECT_TRUE(trail.GetFadesOnKill());
  EXPECT_STREQ(TextureName(trail), "FX_Puff");
  // The whole ring of points drawn: the pipeline's own count (100) would leave most of the trail out.
  EXPECT_EQ(trail.GetSlot(trail.FindFormalIndex("Active Particle Count")).i, 1000);
  EXPECT_EQ(trail.GetSlot(trail.FindFormalIndex("Pixel Blend Mode")).i, 2) << "blended by alpha";
  // The puffs lie at the wing tip itself; none is laid while the contrail has no density, and a glide at full
  // density lays 120 a metre (the points a frame are the whole ones of the metres flown times this).
  mlVector3D tip(1, 2, 3), centre(0, 0, 0), zero(0, 0, 0);
  mlQuaternion along = mlLookAtUnconstrained(mlVector3D(0, 1, 0));
  const int perMetre = trail.FindFormalIndex("Particles Per Meter");
  for (const auto& [density, points] : {std::pair{0.0f, 0.0f}, {0.1f, 12.0f}, {1.0f, 120.0f}, {2.0f, 120.0f}}) {
    gmParameterSlot block[7] = {gmPointerSlot(&tip),  gmPointerSlot(&centre), gmFloatSlot(density),
                                gmPointerSlot(&zero), gmPointerSlot(&zero),   gmPointerSlot(&zero),
                                gmPointerSlot(&along)};
    trail.ResolveParameters_Internal(ParameterTime_Component, 0.3f, block);
    EXPECT_NEAR(trail.GetSlot(perMetre).f, points, 1e-4f) << density;
    EXPECT_EQ(trail.GetSlot(0).p, &tip);
  }
  // Over a puff's life its pale blue fades out from 0.8.
  gmParameterSlot block[7] = {gmPointerSlot(&tip),  gmPointerSlot(&centre), gmFloatSlot(1.0f),    gmPointerSlot(&zero),
                              gmPointerSlot(&zero), gmPointerSlot(&zero),   gmPointerSlot(&along)};
  const int colour = trail.FindFormalIndex("Color");
  for (const auto& [t, word] : {std::pair{0.0f, 0xCC60A8FFu}, {1.0f, 0x0060A8FFu}}) {
    trail.ResolveParameters_Internal(ParameterTime_Particle, t, block);
    EXPECT_EQ(static_cast<unsigned int>(trail.GetSlot(colour).i), word) << t;
  }
}

TEST_F(BandEffectFiles, TheMeleeSwingColoursItsStripByTheBlowsCharacterAndCompanion) {
  const auto& components =
      Read("MeleeSwingEffect.fxt", "Melee Swing Effect", s_MeleeMotionTrailEffectParametersDescription);
  ASSERT_EQ(components.size(), 1u);
  gmDataDrivenEffectComponent& strip = *components[0];
  EXPECT_STREQ(strip.GetTypeName(), "Motion Strip Interpolated");
  EXPECT_STREQ(TextureName(strip), "FX_Trail");
  const unsigned int colours[6] = {0xC0FFFFFFu, 0xC0FF7000u, 0xC060C0FFu, 0xC080FF60u, 0xC0FF4040u, 0xC0FFE040u};
  mlVector3D fist(1, 0, 1), elbow(0, 0, 1);
  for (int type = 0; type < 6; ++type) {
    gmParameterSlot block[3] = {gmPointerSlot(&fist), gmPointerSlot(&elbow), gmIntSlot(type)};
    strip.ResolveParameters_Internal(ParameterTime_Component, 0.1f, block);
    EXPECT_EQ(static_cast<unsigned int>(strip.GetSlot(strip.FindFormalIndex("Color")).i), colours[type]) << type;
    EXPECT_EQ(&Vector(strip, "New Position 1"), &fist);
    EXPECT_EQ(&Vector(strip, "New Position 2"), &elbow);
  }
}

TEST_F(BandEffectFiles, TheElectroFieldsArcsRunOutFromThePointStruckRoundIt) {
  const auto& components =
      Read("ElectroFieldImpact.fxt", "ElectroField Impact", s_WeaponImpactEffectParametersDescription);
  ASSERT_EQ(components.size(), 3u);
  mlVector3D struck(4, 5, 6), normal(0, 0, 1);
  mlQuaternion facing = mlQuaternionIdentity;
  gmParameterSlot block[3] = {gmPointerSlot(&struck), gmPointerSlot(&normal), gmPointerSlot(&facing)};
  for (gmDataDrivenEffectComponent* arc : components) {
    SCOPED_TRACE(arc->m_name.c_str());
    EXPECT_STREQ(arc->GetTypeName(), "Zap Sphere Eject");
    EXPECT_STREQ(TextureName(*arc), "FX_Arc");
    arc->ResolveParameters_Internal(ParameterTime_Component, 0.25f, block);
    EXPECT_EQ(&Vector(*arc, "Position"), &struck);
    EXPECT_EQ(&Vector(*arc, "Sphere Centre"), &struck);
    const mlVector3D reach = Vector(*arc, "End Position") - struck;
    EXPECT_GT(reach.Magnitude(), 0.4f) << "ends beyond the sphere the arcs wrap round";
    // Fading out over the span.
    EXPECT_EQ(static_cast<unsigned int>(arc->GetSlot(arc->FindFormalIndex("Color")).i) >> 24, 0x7Fu);
  }
}

}  // namespace
