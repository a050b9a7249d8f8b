// The simple CPU particle emitters: the plane's carried emission and its alpha shape, and its fatal rate; the
// sprites' emission clock, their per-particle opacity, size and colour; the suck-in's streaks on a cone of at
// least 5 degrees around "Out Axis".
#include "foundation/maths/ML_Scalar.h"
#include "game/effects/components/GM_Component_ParticleEmitterRandom.h"
#include "game/effects/components/GM_Component_ParticlePlaneInstance.h"
#include "game/effects/components/GM_Component_ParticleSpritesInstance.h"
#include "game/effects/components/GM_Component_ParticleSuckInInstance.h"
#include "graphics/device/GX_Color.h"
#include "tests/game/effects/TS_ParticleComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace tsParticleComponents;

class ParticleEmitters : public ::testing::Test {
 protected:
  ParticlePools pools;
};

// 20 a second with dt 0.03: the carry runs 0.6, 1.2 (one, 0.2 left), 0.8, 1.4 (one).
TEST_F(ParticleEmitters, ThePlaneCarriesTheFractionOfAParticleOwed) {
  Component c = Make("Particle Plane");
  SetF(*c, "Emission Rate", 20.0f);
  SetF(*c, "Life Time", 10.0f);
  Instance instance = MakeInstance(*c);
  c->BeginComponent(instance.get());
  auto& plane = static_cast<gmComponent_ParticlePlaneInstance&>(*instance);
  std::vector<int> made;
  std::vector<float> carries;
  for (int i = 0; i < 5; ++i) {
    const int before = plane.m_manager->GetParticleCount();
    c->UpdateComponent(0.03f, 0.03f * static_cast<float>(i), instance.get());
    made.push_back(plane.m_manager->GetParticleCount() - before);
    carries.push_back(plane.m_emissionCarry);
  }
  EXPECT_EQ(made, (std::vector<int>{0, 1, 0, 1, 0}));
  const float expected[] = {0.6f, 0.2f, 0.8f, 0.4f, 1.0f};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(carries[i], expected[i], 1e-5f) << i;
  // A new run starts owing nothing; a rate from -0.01 to 0 emits nothing.
  c->EndComponent(instance.get());
  EXPECT_EQ(plane.m_emissionCarry, 0.0f);
  c->BeginComponent(instance.get());
  SetF(*c, "Emission Rate", -0.005f);
  for (int i = 0; i < 10; ++i) c->UpdateComponent(0.5f, 0.0f, instance.get());
  EXPECT_EQ(plane.m_manager->GetParticleCount(), 0);
  // The most the ring holds: 15000 a second for a second still only fills its 49 free slots.
  SetF(*c, "Emission Rate", 15000.0f);
  c->UpdateComponent(1.0f, 0.0f, instance.get());
  EXPECT_EQ(plane.m_manager->GetParticleCount(), 49);
  c->EndComponent(instance.get());
}

// The plane's alpha peaks at "Max Alpha Time" as a fraction of "Life Time" at the start colour's alpha, rising
// from 0 before and falling to 0 at the end of life.
TEST_F(ParticleEmitters, ThePlaneShapesItsAlphaFromTheStartColourAndTheMaxAlphaTime) {
  struct Case {
    float maxAlphaTime, life;
    unsigned int startColour;
    float peakTime, peakAlpha;
  };
  for (const Case k :
       {Case{0.25f, 1.0f, 0xFF102030u, 0.25f, 1.0f}, Case{0.5f, 2.0f, 0x80FFFFFFu, 0.25f, 128.0f / 255.0f},
        Case{1.5f, 2.0f, 0x33000000u, 0.75f, 0.2f}}) {
    SCOPED_TRACE(k.maxAlphaTime);
    Component c = Make("Particle Plane");
    SetF(*c, "Max Alpha Time", k.maxAlphaTime);
    SetF(*c, "Life Time", k.life);
    SetF(*c, "Start Size", 0.5f);
    SetF(*c, "End Size", 3.0f);
    SetI(*c, "Start Color", static_cast<int>(k.startColour));
    SetI(*c, "End Color", 0x0000FF00);
    Instance instance = MakeInstance(*c);
    c->BeginComponent(instance.get());
    const gmParticleManager_Plane& m = *static_cast<gmComponent_ParticlePlaneInstance&>(*instance).m_manager;
    EXPECT_FLOAT_EQ(m.GetPeakTime(), k.peakTime);
    EXPECT_FLOAT_EQ(m.GetPeakAlpha(), k.peakAlpha);
    EXPECT_FLOAT_EQ(m.GetRiseRate(), k.peakAlpha / k.peakTime);
    EXPECT_FLOAT_EQ(m.GetFallRate(), k.peakAlpha / (1.0f - k.peakTime));
    EXPECT_EQ(m.GetStartSize(), 0.5f);
    EXPECT_EQ(m.GetSizeGrowth(), 2.5f);
    EXPECT_EQ(m.GetStartColour(), k.startColour);
    EXPECT_EQ(m.GetEndColour(), 0x0000FF00u);
    c->EndComponent(instance.get());
  }
}

// The plane's particles start at "Position" and slide with "Initial Velocity" plus a "Spread" draw; their
// height never changes.
TEST_F(ParticleEmitters, PlaneSquaresSlideFromThePositionAndKeepTheirHeight) {
  Component c = Make("Particle Plane");
  SetF(*c, "Emission Rate", 10.0f);
  SetF(*c, "Life Time", 10.0f);
  SetV(*c, "Position", mlVector3D(5.0f, 6.0f, 7.0f));
  SetV(*c, "Initial Velocity", mlVector3D(1.0f, 0.0f, 5.0f));
  SetV(*c, "Spread", mlVector3D(0.0f, 0.5f, 0.0f));
  Instance instance = MakeInstance(*c);
  c->BeginComponent(instance.get());
  const gmParticleManager_Plane& m = *static_cast<gmComponent_ParticlePlaneInstance&>(*instance).m_manager;
  c->UpdateComponent(0.1f, 0.0f, instance.get());
  ASSERT_EQ(m.GetParticleCount(), 1);
  const gmParticleBase& p = m.GetParticle(m.GetHead());
  EXPECT_FLOAT_EQ(p.vx, 1.0f);
  EXPECT_LE(std::fabs(p.vy), 0.5f);
  EXPECT_FLOAT_EQ(p.vz, 5.0f);
  EXPECT_FLOAT_EQ(p.x, 5.1f);
  EXPECT_FLOAT_EQ(p.z, 7.0f);
  Step(*c, *instance, 0.1f, 0.1f, 5);
  EXPECT_FLOAT_EQ(m.GetParticle(m.GetHead()).z, 7.0f);
  c->EndComponent(instance.get());
}

// A plane rate outside -0.01 to 15000 (or not a number) cannot be emitted: the program stops on the fatal path
// after a line naming the effect, the component and the rate.
TEST_F(ParticleEmitters, APlaneRateOutsideItsBoundsIsFatal) {
  for (const float rate : {20000.0f, -0.5f, NAN}) {
    SCOPED_TRACE(rate);
    Context context("Ground Dust Effect");
    Component c = Make("Particle Plane", 1000.0f, &context);
    c->m_name = "Rings";
    SetF(*c, "Emission Rate", rate);
    Instance instance = MakeInstance(*c);
    c->BeginComponent(instance.get());
    const std::string number = std::isnan(rate) ? "nan" : rate > 0 ? "20000" : "-0.5";
    EXPECT_EXIT(c->UpdateComponent(0.03f, 0.0f, instance.get()), ::testing::ExitedWithCode(1),
                "Effect \"Ground Dust Effect\": component \"Rings\" \\(Particle Plane\\): \"Emission Rate\" " + number +
                    " outside(.|\n)*Generic fatal error");
    c->EndComponent(instance.get());
  }
}

// The sprites' clock: one particle an update while the rate is below one an update (30 a second at 60 updates
// a second gives 60 a second), about rate x dt above it; a rate of 0 emits once and stops the clock for the
// run; a negative one emits nothing.
TEST_F(ParticleEmitters, TheSpritesClockEmitsAtLeastOneAnUpdate) {
  struct Case {
    float rate, dt;
    int updates;
    int expected;
  };
  const Case cases[] = {
      {30.0f, 1.0f / 60.0f, 10, 10},  // one every update
      {30.0f, 1.0f / 30.0f, 6, 6},    // one every update
      {120.0f, 1.0f / 60.0f, 6, 12},  // two an update
      {0.0f, 1.0f / 60.0f, 6, 1},     // once, then never in this run
      {-30.0f, 1.0f / 60.0f, 6, 0},   // never
      {NAN, 1.0f / 60.0f, 6, 0},      // never
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.rate);
    Component c = Make("Particle Sprites");
    SetF(*c, "Emmision Rate", k.rate);
    SetF(*c, "Life Time", 100.0f);
    Instance instance = MakeInstance(*c);
    c->BeginComponent(instance.get());
    auto& sprites = static_cast<gmComponent_ParticleSpritesInstance&>(*instance);
    std::vector<int> perUpdate;
    for (int i = 0; i < k.updates; ++i) {
      const int before = sprites.m_manager->GetParticleCount();
      c->UpdateComponent(k.dt, k.dt * static_cast<float>(i), instance.get());
      perUpdate.push_back(sprites.m_manager->GetParticleCount() - before);
    }
    // Above one an update the clock's sums may owe one more or less.
    EXPECT_NEAR(sprites.m_manager->GetParticleCount(), k.expected, k.rate > 60.0f ? 1 : 0);
    if (k.rate == 30.0f) EXPECT_EQ(perUpdate, std::vector<int>(k.updates, 1));
    // A new run starts its clock at 0 again.
    c->EndComponent(instance.get());
    c->BeginComponent(instance.get());
    EXPECT_EQ(sprites.m_emissionClock, 0.0f);
  }
}

// A rate whose step vanishes against the clock would loop for ever: it fills the ring's free slots and stops.
TEST_F(ParticleEmitters, AHugeSpriteRateFillsTheRingAndEnds) {
  Component c = Make("Particle Sprites");
  SetF(*c, "Emmision Rate", 1e30f);
  SetF(*c, "Life Time", 100.0f);
  Instance instance = MakeInstance(*c);
  c->BeginComponent(instance.get());
  auto& sprites = static_cast<gmComponent_ParticleSpritesInstance&>(*instance);
  c->UpdateComponent(1.0f, 0.0f, instance.get());
  EXPECT_EQ(sprites.m_manager->GetParticleCount(), 24) << "a 25-particle buffer holds 24";
}

// Each draw of the emitters' source: seed x 1103515245 + 12345, bits 16-23 less 128, over 128. Position and
// velocity take "Position Jitter" and "Velocity Jitter" times three draws each, the first to z.
TEST_F(ParticleEmitters, SpriteJitterComesFromTheEmittersOwnSource) {
  Component c = Make("Particle Sprites");
  SetV(*c, "Position", mlVector3D(1.0f, 2.0f, 3.0f));
  SetV(*c, "Initial Velocity", mlVector3D(0.0f, 0.0f, 10.0f));
  SetF(*c, "Position Jitter", 2.0f);
  SetF(*c, "Velocity Jitter", 4.0f);
  SetF(*c, "Life Time", 100.0f);
  Instance instance = MakeInstance(*c);
  c->BeginComponent(instance.get());
  std::uint32_t& seed = gmParticleEmitterRandomSeed();
  seed = 0;
  float u[6];
  for (float& d : u) d = gmParticleEmitterRandom();
  EXPECT_EQ(u[0], -1.0f) << "seed 12345: bits 16-23 are 0";
  seed = 0;
  c->UpdateComponent(1e-6f, 0.0f, instance.get());
  const gmParticleManager& m = *static_cast<gmComponent_ParticleSpritesInstance&>(*instance).m_manager;
  ASSERT_EQ(m.GetParticleCount(), 1);
  const gmParticleBase& p = m.GetParticle(m.GetHead());
  EXPECT_NEAR(p.vx, 4.0f * u[2], 1e-4f);
  EXPECT_NEAR(p.vy, 4.0f * u[1], 1e-4f);
  EXPECT_NEAR(p.vz, 10.0f + 4.0f * u[0], 1e-4f);
  EXPECT_NEAR(p.x, 1.0f + 2.0f * u[5], 1e-3f);
  EXPECT_NEAR(p.y, 2.0f + 2.0f * u[4], 1e-3f);
  EXPECT_NEAR(p.z, 3.0f + 2.0f * u[3], 1e-3f);
  // The acceleration reaches the manager at begin.
  SetV(*c, "Acceleration", mlVector3D(0.0f, 0.0f, -2.0f));
  c->BeginComponent(instance.get());
  EXPECT_EQ(m.GetParticleCount(), 1) << "a restart keeps the particles";
  EXPECT_EQ(static_cast<const gmParticleManager_Sprites&>(m).GetAcceleration().z, -2.0f);
}

// With "Spread" 0 every streak leaves at exactly 5 degrees from "Out Axis", at a random roll around it; the
// streak starts at the direction x "Size" and its half width is square to it.
TEST_F(ParticleEmitters, SuckInStreaksLeaveOnAConeOfAtLeastFiveDegrees) {
  struct Case {
    mlVector3D axis;
    float spread;
  };
  for (const Case k : {Case{{0.0f, 0.0f, 1.0f}, 0.0f}, Case{{1.0f, 0.0f, 0.0f}, 0.0f}, Case{{0.0f, 3.0f, 4.0f}, 0.0f},
                       Case{{0.0f, 0.0f, -2.0f}, 0.01f}, Case{{1.0f, 1.0f, 0.0f}, 0.5f}}) {
    SCOPED_TRACE(std::to_string(k.axis.x) + " " + std::to_string(k.axis.y) + " " + std::to_string(k.axis.z) +
                 " spread " + std::to_string(k.spread));
    Component c = Make("Particle Suck In");
    SetV(*c, "Out Axis", k.axis);
    SetF(*c, "Spread", k.spread);
    SetF(*c, "Size", 2.0f);
    SetF(*c, "Life Time", 100.0f);
    SetV(*c, "Position", mlVector3D(7.0f, 8.0f, 9.0f));
    Instance instance = MakeInstance(*c);
    c->BeginComponent(instance.get());
    const gmParticleManager_SuckIn& m = *static_cast<gmComponent_ParticleSuckInInstance&>(*instance).m_manager;
    mlVector3D unit = k.axis;
    unit.Normalise();
    float smallest = 10.0f, largest = 0.0f;
    std::vector<mlVector3D> starts;
    for (int i = 0; i < 20; ++i) {
      c->UpdateComponent(0.01f, 0.01f * static_cast<float>(i), instance.get());
      const gmParticleBase& p = m.GetParticle((m.GetTail() + m.GetCapacity() - 1) % m.GetCapacity());
      const mlVector3D offset = p.GetPosition();
      // The turns' quaternions come from the fast sine and cosine, good to a few parts in 10,000.
      EXPECT_NEAR(offset.Magnitude(), 2.0f * k.axis.Magnitude(), 5e-4f * 2.0f * k.axis.Magnitude())
          << "the axis turned, times the size";
      const float angle = std::acos(std::clamp(offset * unit / offset.Magnitude(), -1.0f, 1.0f));
      smallest = std::min(smallest, angle);
      largest = std::max(largest, angle);
      EXPECT_NEAR(p.GetVelocity().Magnitude(), 2.0f, 1e-3f) << "half width: a unit side times the size";
      EXPECT_NEAR(p.GetVelocity() * offset, 0.0f, 1e-3f);
      starts.push_back(offset);
    }
    EXPECT_GE(smallest, 0.0872665f - 2e-3f);
    if (k.spread == 0.0f) EXPECT_LE(largest, 0.0872665f + 2e-3f) << "exactly 5 degrees";
    if (k.spread == 0.5f) EXPECT_GT(largest, 0.3f) << "a wide cone";
    bool rolled = false;
    for (const mlVector3D& start : starts) rolled = rolled || (start - starts.front()).Magnitude() > 1e-3f;
    EXPECT_TRUE(rolled) << "the roll varies";
    EXPECT_EQ(m.GetCentre().x, 7.0f);
    c->EndComponent(instance.get());
  }
}

TEST_F(ParticleEmitters, SuckInWithoutAnAxisEmitsNothingAndTakesItsLookAtBegin) {
  Component c = Make("Particle Suck In");
  SetV(*c, "Out Axis", mlVector3D(0.0f, 0.0f, 0.0f));
  SetF(*c, "Size", 0.5f);
  SetF(*c, "Life Time", 2.0f);
  SetI(*c, "Color", static_cast<int>(0x80FF4000u));
  Instance instance = MakeInstance(*c);
  c->BeginComponent(instance.get());
  const gmParticleManager_SuckIn& m = *static_cast<gmComponent_ParticleSuckInInstance&>(*instance).m_manager;
  Step(*c, *instance, 0.0f, 0.05f, 5);
  EXPECT_EQ(m.GetParticleCount(), 0);
  EXPECT_FLOAT_EQ(m.GetDistance(), 5.0f);
  EXPECT_FLOAT_EQ(m.GetRampEnd(), 1.0f) << "the fade-in lasts the whole life";
  EXPECT_FLOAT_EQ(m.GetPeakAlpha(), 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(m.GetRampRate(), 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(m.GetColour().r, 1.0f);
  EXPECT_FLOAT_EQ(m.GetColour().g, 64.0f / 255.0f);
  EXPECT_FLOAT_EQ(m.GetColour().a, 128.0f / 255.0f);
  c->EndComponent(instance.get());
}

}  // namespace
