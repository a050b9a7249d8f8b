// The CPU particle components: their registration in table order, formal lists and initial values; the
// components that launch their emitter (dilate, interpolated dilate, gravity): timed emission, the key times
// put in order, the end of emission before the span ends, the launch bounds and offset; and who keeps a
// borrowed particle buffer and when it goes back to the effect system's pool.
#include "game/effects/components/GM_Component_ParticleDilate.h"
#include "game/effects/components/GM_Component_ParticleDilateInstance.h"
#include "game/effects/components/GM_Component_ParticleGravityInstance.h"
#include "game/effects/components/GM_Component_ParticleInterpolatedDilateInstance.h"
#include "game/effects/components/GM_Component_ParticlePlaneInstance.h"
#include "game/effects/components/GM_Component_ParticleSpritesInstance.h"
#include "game/effects/components/GM_Component_ParticleSuckInInstance.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "tests/game/effects/TS_ParticleComponents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace tsParticleComponents;

const char* const kParticleTypes[] = {"Particle Suck In", "Particle Dilate",  "Particle Interpolated Dilate",
                                      "Particle Gravity", "Particle Sprites", "Particle Plane"};

gmParticleManager& ManagerOf(gmDataDrivenEffectComponentInstance& instance) {
  if (auto* i = dynamic_cast<gmComponent_ParticleDilateInstance*>(&instance)) return *i->m_manager;
  if (auto* i = dynamic_cast<gmComponent_ParticleInterpolatedDilateInstance*>(&instance)) return *i->m_manager;
  if (auto* i = dynamic_cast<gmComponent_ParticleGravityInstance*>(&instance)) return *i->m_manager;
  if (auto* i = dynamic_cast<gmComponent_ParticlePlaneInstance*>(&instance)) return *i->m_manager;
  if (auto* i = dynamic_cast<gmComponent_ParticleSpritesInstance*>(&instance)) return *i->m_manager;
  return *dynamic_cast<gmComponent_ParticleSuckInInstance&>(instance).m_manager;
}

// The newest particle of the ring.
const gmParticleBase& Newest(const gmParticleManager& m) {
  return m.GetParticle((m.GetTail() + m.GetCapacity() - 1) % m.GetCapacity());
}

// Emission at the rate for the components that have one; the suck-in's one a update needs an axis.
void SetRate(gmDataDrivenEffectComponent& c, float rate) {
  const std::string type = c.GetTypeName();
  if (type == "Particle Suck In") {
    SetV(c, "Out Axis", mlVector3D(0.0f, 0.0f, 1.0f));
  } else {
    SetF(c, type == "Particle Sprites" ? "Emmision Rate" : "Emission Rate", rate);
  }
}

class ParticleComponents : public ::testing::Test {
 protected:
  ParticlePools pools;
};

// The band types, then the shadow spot's "Shadow", then the six.
TEST_F(ParticleComponents, TheSixFollowTheBandTypesInTableOrderWithTheirFormalLists) {
  const auto& types = gmDataDrivenEffectSystem::GetInstance()->GetComponentTypes();
  ASSERT_GE(types.size(), 23u);
  EXPECT_STREQ(types[15]->GetName(), "Motion Strip Interpolated");
  EXPECT_STREQ(types[16]->GetName(), "Shadow");
  for (int i = 0; i < 6; ++i) EXPECT_STREQ(types[17 + i]->GetName(), kParticleTypes[i]) << i;

  const std::vector<std::string> tail = {"Texture",
                                         "Texture Palette Index",
                                         "Pixel Blend Mode",
                                         "Texture Blend Mode",
                                         "Texture Clamp Mode",
                                         "Texture Filter Mode",
                                         "Depth Comparison",
                                         "Depth Write"};
  const std::vector<std::string> phys = {"Phys Initial Velocity", "Phys Random Velocity", "Phys Acceleration",
                                         "Phys Min Velocity",     "Phys Max Velocity",    "Phys Time"};
  const std::vector<std::string> dilateHead = {"Position",
                                               "Initial Velocity",
                                               "Spread",
                                               "Life Time",
                                               "Max Alpha Time",
                                               "Emission Rate",
                                               "Start Size",
                                               "End Size",
                                               "Start Color",
                                               "Intermediate Color1",
                                               "Intermediate Color2",
                                               "Intermediate Color3",
                                               "End Color",
                                               "Intermediate Color Time1",
                                               "Intermediate Color Time2",
                                               "Intermediate Color Time3",
                                               "Particle Buffer Size"};
  std::vector<std::string> interpolatedHead = dilateHead;
  interpolatedHead[8] = "Initial Color";
  interpolatedHead[12] = "Final Color";
  interpolatedHead[16] = "ParticlesPerMeter";
  const auto join = [](std::vector<std::string> a, const std::vector<std::string>& b,
                       const std::vector<std::string>& c = {}) {
    a.insert(a.end(), b.begin(), b.end());
    a.insert(a.end(), c.begin(), c.end());
    return a;
  };
  struct Case {
    const char* type;
    std::vector<std::string> names;
    // The indices of the constant-only entries and of the per-particle ones.
    std::vector<int> constantOnly, perParticle;
  };
  const Case cases[] = {
      {"Particle Suck In",
       join({"Position", "Out Axis", "Spread", "Spread Size", "Life Time", "Size", "Color"}, tail),
       {7, 8, 9, 10, 11, 12, 13, 14},
       {}},
      {"Particle Dilate", join(dilateHead, tail, phys), {16, 17, 18, 19, 20, 21, 22, 23, 24}, {}},
      {"Particle Interpolated Dilate", join(interpolatedHead, tail, phys), {17, 18, 19, 20, 21, 22, 23, 24}, {}},
      {"Particle Gravity",
       join({"Position", "Initial Velocity", "Position Spread", "Spread", "Color", "Life Time", "Buoyancy", "Radius",
             "Emission Rate", "Particle Buffer Size"},
            tail, phys),
       {9, 10, 11, 12, 13, 14, 15, 16, 17},
       {}},
      {"Particle Sprites",
       {"Position", "Initial Velocity", "Position Jitter", "Velocity Jitter", "Acceleration", "Emmision Rate",
        "Life Time", "Texture", "Pixel Blend Mode", "Particle Opacity", "Particle Size", "Particle Color"},
       {7, 8},
       {9, 10, 11}},
      {"Particle Plane",
       join({"Position", "Plane Normal", "Initial Velocity", "Spread", "Life Time", "Max Alpha Time", "Start Size",
             "End Size", "Start Color", "End Color"},
            tail, {"Emission Rate"}),
       {10, 11, 12, 13, 14, 15, 16, 17},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Component component = Make(c.type);
    ASSERT_NE(component, nullptr);
    EXPECT_STREQ(component->GetTypeName(), c.type);
    ASSERT_EQ(component->GetFormalCount(), static_cast<int>(c.names.size()));
    const gmParameterDescriptionFormal* formal = component->GetFormalList();
    for (int i = 0; i < static_cast<int>(c.names.size()); ++i) {
      EXPECT_EQ(formal[i].name, c.names[i]) << i;
      int group = ParameterTime_Component;
      for (int k : c.constantOnly) group = k == i ? ParameterTime_ConstantOnly : group;
      for (int k : c.perParticle) group = k == i ? ParameterTime_Particle : group;
      EXPECT_EQ(formal[i].time, group) << c.names[i];
    }
    EXPECT_TRUE(component->DoUpdate());
    EXPECT_EQ(component->GetCullRadius(0.0f, nullptr), -1.0f) << "never culled by view";
  }
}

TEST_F(ParticleComponents, NewComponentsStartWithTheirInitialValues) {
  struct Value {
    const char* name;
    float f;
  };
  const struct Case {
    const char* type;
    std::vector<Value> floats;
    std::vector<std::pair<const char*, int>> ints;
  } cases[] = {
      {"Particle Dilate",
       {{"Emission Rate", 30.0f}, {"Phys Min Velocity", 0.0f}, {"Phys Max Velocity", 0.0f}, {"Phys Time", 0.0f}},
       {{"Particle Buffer Size", 2},
        {"Pixel Blend Mode", 0},
        {"Texture Blend Mode", 2},
        {"Texture Filter Mode", 1},
        {"Depth Comparison", 1},
        {"Depth Write", 0}}},
      {"Particle Interpolated Dilate",
       {{"Emission Rate", 30.0f}, {"Phys Max Velocity", 0.0f}},
       {{"Texture Blend Mode", 2}}},
      {"Particle Gravity", {{"Emission Rate", 30.0f}, {"Phys Time", 0.0f}}, {{"Particle Buffer Size", 2}}},
      {"Particle Sprites",
       {{"Position Jitter", 0.0f},
        {"Velocity Jitter", 0.0f},
        {"Emmision Rate", 30.0f},
        {"Life Time", 1.0f},
        {"Particle Opacity", 1.0f},
        {"Particle Size", 1.0f}},
       {{"Pixel Blend Mode", 2}, {"Particle Color", -1}}},
      {"Particle Plane", {}, {{"Texture Blend Mode", 2}, {"Depth Comparison", 1}}},
      {"Particle Suck In", {}, {{"Texture Filter Mode", 1}, {"Depth Write", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Component component = Make(c.type);
    for (const Value& v : c.floats) EXPECT_EQ(component->GetSlot(Index(*component, v.name)).f, v.f) << v.name;
    for (const auto& [name, value] : c.ints) EXPECT_EQ(component->GetSlot(Index(*component, name)).i, value) << name;
  }
  // The sprites' position follows the effect's own; the gravity's position spread and the dilate's launch
  // vectors start at rest.
  Context context;
  Component sprites = Make("Particle Sprites", 1.0f, &context);
  EXPECT_EQ(sprites->GetParameterMetaType(0), MetaType_ActualParameter);
  EXPECT_EQ(sprites->GetParameterMapping(0), 0);
  Component gravity = Make("Particle Gravity");
  const gmParameterSlot spread = gravity->GetSlot(Index(*gravity, "Position Spread"));
  ASSERT_NE(spread.p, nullptr);
  EXPECT_EQ(static_cast<const float*>(spread.p)[2], 0.0f);
  // Read from a file rather than made new, the rate and buffer size still start at 30 and 2.
  gmDataDrivenEffectComponentType* type = gmDataDrivenEffectSystem::GetInstance()->GetComponentType("Particle Dilate");
  Component read(type->CreateComponent(nullptr, false));
  EXPECT_EQ(read->GetSlot(Index(*read, "Emission Rate")).f, 30.0f);
  EXPECT_EQ(read->GetSlot(Index(*read, "Particle Buffer Size")).i, 2);
}

// trunc(rate x (t + dt)) - trunc(rate x t): at 30 a second with dt 0.05, one particle from 0, two from 0.05
// (1.5 -> 3.0), one from 0.1 (3.0 -> 4.5); the same for the gravity component.
TEST_F(ParticleComponents, TimedEmissionCountsWholeParticlesOfTheRateBetweenLocalTimes) {
  for (const char* type : {"Particle Dilate", "Particle Gravity"}) {
    SCOPED_TRACE(type);
    Component c = Make(type);
    SetF(*c, "Life Time", 1.0f);
    Instance instance = MakeInstance(*c);
    c->BeginComponent(instance.get());
    gmParticleManager& m = ManagerOf(*instance);
    ASSERT_TRUE(m.IsInUse());
    std::vector<int> counts;
    for (int i = 0; i < 4; ++i) {
      const int before = m.GetParticleCount();
      c->UpdateComponent(0.05f, 0.05f * static_cast<float>(i), instance.get());
      counts.push_back(m.GetParticleCount() - before);
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 2}));
    // A rate of 10 over one update of 0.05 from 0 owes nothing; a negative rate never emits.
    for (const float rate : {10.0f, -30.0f}) {
      SetF(*c, "Emission Rate", rate);
      const int before = m.GetParticleCount();
      c->UpdateComponent(0.05f, 0.0f, instance.get());
      EXPECT_EQ(m.GetParticleCount(), before) << rate;
    }
    c->EndComponent(instance.get());
  }
}

// A rate far beyond what the ring holds emits only into its free slots (and ends), and one that is not a
// number emits nothing.
TEST_F(ParticleComponents, EmissionStopsAtTheRingsFreeSlots) {
  for (const char* type : {"Particle Dilate", "Particle Gravity"}) {
    SCOPED_TRACE(type);
    Component c = Make(type);
    SetF(*c, "Life Time", 100.0f);
    Instance instance = MakeInstance(*c);
    c->BeginComponent(instance.get());
    gmParticleManager& m = ManagerOf(*instance);
    SetF(*c, "Emission Rate", NAN);
    c->UpdateComponent(0.05f, 0.0f, instance.get());
    EXPECT_EQ(m.GetParticleCount(), 0);
    SetF(*c, "Emission Rate", 1e30f);
    c->UpdateComponent(0.05f, 0.0f, instance.get());
    EXPECT_EQ(m.GetParticleCount(), 49) << "a 50-particle buffer holds 49";
    c->UpdateComponent(0.05f, 0.05f, instance.get());
    EXPECT_EQ(m.GetParticleCount(), 49);
    c->EndComponent(instance.get());
  }
}

TEST_F(ParticleComponents, KeyTimesArePutInOrderAtBegin) {
  struct Case {
    float in[3];
    float out[3];
  };
  const Case cases[] = {
      {{0.5f, 0.25f, 0.7f}, {0.0f, 0.25f, 0.7f}},  // T1 beyond T2 goes to 0
      {{0.25f, 0.5f, 1.5f}, {0.25f, 0.5f, 0.5f}},  // T3 beyond 1 takes T2
      {{-0.1f, 0.2f, 0.3f}, {0.0f, 0.2f, 0.3f}},   // T1 below 0 goes to 0
      {{0.2f, 0.9f, 0.5f}, {0.2f, 0.2f, 0.5f}},    // T2 beyond T3 takes T1
      {{0.3f, 0.2f, 0.1f}, {0.0f, 0.0f, 0.1f}},    // each test sees the times corrected before it
      {{0.1f, 0.05f, -1.0f}, {0.0f, 0.0f, 0.0f}},  // T3 below T2 takes T2
      {{NAN, NAN, NAN}, {0.0f, 0.0f, 0.0f}},       // times that are not numbers
      {{0.25f, 0.5f, 0.7f}, {0.25f, 0.5f, 0.7f}},  // in order: kept
  };
  for (const char* type : {"Particle Dilate", "Particle Interpolated Dilate"}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(type) + " " + std::to_string(k.in[0]) + " " + std::to_string(k.in[1]) + " " +
                   std::to_string(k.in[2]));
      Component c = Make(type);
      for (int i = 0; i < 3; ++i) SetF(*c, ("Intermediate Color Time" + std::to_string(i + 1)).c_str(), k.in[i]);
      Instance instance = MakeInstance(*c);
      c->BeginComponent(instance.get());
      const auto& m = static_cast<gmParticleManager_Dilate&>(ManagerOf(*instance));
      for (int i = 0; i < 3; ++i) EXPECT_EQ(m.GetKeyTime(i), k.out[i]) << "T" << i + 1;
      c->EndComponent(instance.get());
    }
  }
}

TEST_F(ParticleComponents, DilateSizesAndColourKeysFollowTheirParametersWhenTheyVary) {
  Component c = Make("Particle Dilate");
  SetF(*c, "Start Size", 0.5f);
  SetF(*c, "End Size", 2.0f);
  const char* const colours[] = {"Start Color", "Intermediate Color1", "Intermediate Color2", "Intermediate Color3",
                                 "End Color"};
  for (int k = 0; k < 5; ++k) SetI(*c, colours[k], 0x10203040 + k);
  // "End Color" follows the effect's actual parameter 0 from here on.
  gmParameterSlot actual[1] = {gmIntSlot(static_cast<int>(0xFF00FF00u))};
  c->SetParameterMapping(Index(*c, "End Color"), 0);
  Instance instance = MakeInstance(*c, actual);
  c->ResolveParameters_Internal(ParameterTime_Component, 0.0f, actual);
  c->BeginComponent(instance.get());
  auto& m = static_cast<gmParticleManager_Dilate&>(ManagerOf(*instance));
  EXPECT_EQ(m.GetStartSize(), 0.5f);
  EXPECT_EQ(m.GetSizeGrowth(), 1.5f);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(m.GetColourKey(k), 0x10203040u + k);
  EXPECT_EQ(m.GetColourKey(4), 0xFF00FF00u);
  // The varying colour is taken again at every update; the constant sizes are not.
  actual[0] = gmIntSlot(0x12345678);
  SetF(*c, "End Size", 9.0f);
  Step(*c, *instance, 0.0f, 0.05f, 1);
  EXPECT_EQ(m.GetColourKey(4), 0x12345678u);
  EXPECT_EQ(m.GetSizeGrowth(), 1.5f);
  c->EndComponent(instance.get());
}

// With "Life Time" 0.5 and a span of 2 s, none of these emits at local time 1.55 (fading out), while their
// particles keep ageing; at 1.45 they still emit.
TEST_F(ParticleComponents, EmissionStopsLifeTimeBeforeTheSpanEndsWhileParticlesAge) {
  for (const char* type : {"Particle Dilate", "Particle Interpolated Dilate", "Particle Gravity", "Particle Plane",
                           "Particle Suck In", "Particle Sprites"}) {
    SCOPED_TRACE(type);
    Component c = Make(type, 2.0f);
    SetF(*c, "Life Time", 0.5f);
    SetRate(*c, 40.0f);
    Instance instance = MakeInstance(*c);
    c->BeginComponent(instance.get());
    gmParticleManager& m = ManagerOf(*instance);
    Step(*c, *instance, 1.40f, 0.05f, 2);
    ASSERT_GT(m.GetParticleCount(), 0) << "emits until 0.5 s before the end";
    const int count = m.GetParticleCount();
    const float age = Newest(m).age;
    c->UpdateComponent(0.05f, 1.55f, instance.get());
    EXPECT_EQ(m.GetParticleCount(), count) << "no new particle while fading out";
    EXPECT_NEAR(Newest(m).age, age + 0.1f, 1e-5f) << "the manager still ages them";
    // Looping, the same time does not fade.
    c->SetLooping(true);
    c->UpdateComponent(0.05f, 1.60f, instance.get());
    EXPECT_GT(m.GetParticleCount(), count) << "a looping component never fades by its span";
    c->EndComponent(instance.get());
  }
}

// The launch speed is raised to "Phys Min Velocity" and lowered to "Phys Max Velocity"; the emitter then sits
// at launch x T + "Phys Acceleration" x T x T from "Position", T = "Phys Time".
TEST_F(ParticleComponents, TheLaunchIsBoundedAndOffsetsTheEmitter) {
  struct Case {
    mlVector3D launch;
    float min, max;
    mlVector3D expected;
  };
  const Case cases[] = {
      {{1.0f, 0.0f, 0.0f}, 2.0f, 10.0f, {2.0f, 0.0f, 0.0f}},    // speed 1 raised to 2
      {{0.0f, 20.0f, 0.0f}, 2.0f, 10.0f, {0.0f, 10.0f, 0.0f}},  // speed 20 lowered to 10
      {{0.0f, 3.0f, 4.0f}, 2.0f, 10.0f, {0.0f, 3.0f, 4.0f}},    // speed 5 kept
      {{0.0f, 0.0f, 0.0f}, 2.0f, 10.0f, {0.0f, 0.0f, 0.0f}},    // no direction to raise
      {{3.0f, 0.0f, 0.0f}, 0.0f, 0.0f, {0.0f, 0.0f, 0.0f}},     // both bounds 0: the launch comes to rest
  };
  for (const char* type : {"Particle Dilate", "Particle Interpolated Dilate", "Particle Gravity"}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(type) + " launch " + std::to_string(k.launch.Magnitude()));
      Component c = Make(type);
      SetV(*c, "Position", mlVector3D(100.0f, 200.0f, 300.0f));
      SetV(*c, "Phys Initial Velocity", k.launch);
      SetF(*c, "Phys Min Velocity", k.min);
      SetF(*c, "Phys Max Velocity", k.max);
      SetF(*c, "Phys Time", 2.0f);
      SetV(*c, "Phys Acceleration", mlVector3D(0.0f, 0.0f, 1.0f));
      SetV(*c, "Initial Velocity", mlVector3D(0.0f, 0.0f, 0.0f));
      SetV(*c, "Spread", mlVector3D(0.0f, 0.0f, 0.0f));
      Instance instance = MakeInstance(*c);
      c->BeginComponent(instance.get());
      c->UpdateComponent(0.05f, 0.0f, instance.get());
      gmParticleManager& m = ManagerOf(*instance);
      ASSERT_EQ(m.GetParticleCount(), 1);
      // Launch x 2 + (0, 0, 1) x 4; the particle has no velocity of its own (a gravity particle moves by its
      // velocity before the update's fall).
      const gmParticleBase& p = m.GetParticle(m.GetHead());
      const mlVector3D start = mlVector3D(100.0f, 200.0f, 300.0f) + k.expected * 2.0f + mlVector3D(0.0f, 0.0f, 4.0f);
      EXPECT_NEAR(p.x, start.x, 1e-3f);
      EXPECT_NEAR(p.y, start.y, 1e-3f);
      EXPECT_NEAR(p.z, start.z, 1e-3f);
      c->EndComponent(instance.get());
    }
  }
}

// The particle's start and its velocity: "Initial Velocity" plus a "Spread" draw in [-S, S] per axis; the
// gravity particle also has "Color" and a position drawn in "Position Spread".
TEST_F(ParticleComponents, ParticlesStartAtThePositionWithTheInitialVelocityInsideTheSpread) {
  for (const char* type : {"Particle Dilate", "Particle Interpolated Dilate", "Particle Gravity"}) {
    SCOPED_TRACE(type);
    Component c = Make(type);
    const bool gravity = std::string(type) == "Particle Gravity";
    SetV(*c, "Position", mlVector3D(1.0f, 2.0f, 3.0f));
    SetV(*c, "Initial Velocity", mlVector3D(10.0f, 0.0f, 5.0f));
    SetV(*c, "Spread", mlVector3D(1.0f, 0.0f, 2.0f));
    SetF(*c, "Life Time", 100.0f);
    if (gravity) {
      SetV(*c, "Position Spread", mlVector3D(0.0f, 0.5f, 0.0f));
      SetI(*c, "Color", 0x11223344);
      SetF(*c, "Buoyancy", 0.0f);
    }
    SetF(*c, "Emission Rate", 4.0f);
    Instance instance = MakeInstance(*c);
    c->BeginComponent(instance.get());
    gmParticleManager& m = ManagerOf(*instance);
    bool xVaries = false;
    float firstX = 0.0f;
    // Updates of a quarter of a second at 4 a second: one particle each, moved by its velocity for one update
    // (the interpolated dilate's stay where they start).
    const float moved = std::string(type) == "Particle Interpolated Dilate" ? 0.0f : 0.25f;
    for (int i = 0; i < 20; ++i) {
      c->UpdateComponent(0.25f, 0.25f * static_cast<float>(i), instance.get());
      ASSERT_EQ(m.GetParticleCount(), i + 1);
      const gmParticleBase& p = Newest(m);
      EXPECT_NEAR(p.vx, 10.0f, 1.0001f);
      EXPECT_EQ(p.vy, 0.0f);
      EXPECT_NEAR(p.vz, 5.0f, 2.0001f);
      EXPECT_NEAR(p.x - moved * p.vx, 1.0f, 1e-3f);
      EXPECT_NEAR(p.y, 2.0f, gravity ? 0.5001f : 1e-3f);
      EXPECT_NEAR(p.z - moved * p.vz, 3.0f, 1e-3f);
      if (gravity) EXPECT_EQ(p.colour, 0x11223344u);
      if (i == 0) firstX = p.vx;
      xVaries = xVaries || p.vx != firstX;
    }
    EXPECT_TRUE(xVaries) << "each particle draws its own spread";
    c->EndComponent(instance.get());
  }
}

TEST_F(ParticleComponents, GravitySetsItsManagersBuoyancyAndSize) {
  Component c = Make("Particle Gravity");
  SetF(*c, "Buoyancy", -0.5f);
  SetF(*c, "Radius", 0.75f);
  Instance instance = MakeInstance(*c);
  c->BeginComponent(instance.get());
  auto& m = static_cast<gmParticleManager_Gravity&>(ManagerOf(*instance));
  EXPECT_EQ(m.GetBouyancy(), -0.5f);
  EXPECT_EQ(m.GetSize(), 0.75f);
  c->EndComponent(instance.get());
}

TEST_F(ParticleComponents, InterpolatedDilateEmitsOneAnUpdateAndCopiesItsSpreadToTheJitter) {
  Component c = Make("Particle Interpolated Dilate");
  SetV(*c, "Spread", mlVector3D(0.5f, 0.25f, 2.0f));
  SetF(*c, "Emission Rate", 1000.0f);
  Instance instance = MakeInstance(*c);
  c->BeginComponent(instance.get());
  auto& m = static_cast<gmParticleManager_InterpolatedDilate&>(ManagerOf(*instance));
  EXPECT_EQ(m.GetCapacity(), 200);
  EXPECT_EQ(m.GetJitter().y, 0.25f);
  Step(*c, *instance, 0.0f, 0.05f, 3);
  EXPECT_EQ(m.GetParticleCount(), 3) << "one an update whatever the rate";
}

// Buffers: the dilate, gravity, plane and suck-in components borrow at every begin and give back at every end;
// the interpolated dilate and the sprites keep theirs (and their particles) over runs and give it back with
// their instance. Any instance deleted during a run gives its buffer back.
TEST_F(ParticleComponents, BorrowedBuffersGoBackAtEndOrWithTheInstance) {
  struct Case {
    const char* type;
    int bufferType;
    bool keptOverRuns;
  };
  const Case cases[] = {{"Particle Dilate", 2, false}, {"Particle Gravity", 2, false},
                        {"Particle Plane", 2, false},  {"Particle Suck In", 2, false},
                        {"Particle Sprites", 1, true}, {"Particle Interpolated Dilate", 4, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.type);
    Component c = Make(k.type);
    SetRate(*c, 40.0f);
    SetF(*c, "Life Time", 10.0f);
    Instance instance = MakeInstance(*c);
    c->BeginComponent(instance.get());
    EXPECT_EQ(pools.Lent(k.bufferType), 1);
    Step(*c, *instance, 0.0f, 0.05f, 4);
    gmParticleManager& m = ManagerOf(*instance);
    const int alive = m.GetParticleCount();
    ASSERT_GT(alive, 0);
    c->EndComponent(instance.get());
    EXPECT_EQ(pools.Lent(k.bufferType), k.keptOverRuns ? 1 : 0) << "after the end of the run";
    // A second run: the keepers go on with their particles and borrow nothing more.
    c->BeginComponent(instance.get());
    EXPECT_EQ(pools.Lent(k.bufferType), 1);
    if (k.keptOverRuns) EXPECT_EQ(m.GetParticleCount(), alive);
    Step(*c, *instance, 0.0f, 0.05f, 1);
    // Deleted during the run (as deleting or rebuilding its effect instance does): the buffer goes back.
    instance.reset();
    EXPECT_EQ(pools.Lent(k.bufferType), 0) << "after the instance went";
  }
}

// Without a free buffer the component emits and draws nothing; the next begin tries again.
TEST_F(ParticleComponents, WithThePoolEmptyNothingIsEmittedUntilABufferIsFree) {
  std::vector<gmEffectSystemParticleBuffer*> taken;
  while (gmEffectSystemParticleBuffer* b = pools.system.AllocateDynamicParticleBuffer(2)) taken.push_back(b);
  Component c = Make("Particle Dilate");
  Instance instance = MakeInstance(*c);
  c->BeginComponent(instance.get());
  gmParticleManager& m = ManagerOf(*instance);
  EXPECT_FALSE(m.IsInUse());
  Step(*c, *instance, 0.0f, 0.05f, 4);
  EXPECT_EQ(m.GetParticleCount(), 0);
  c->EndComponent(instance.get());
  pools.system.FreeDynamicParticleBuffer(taken.back());
  c->BeginComponent(instance.get());
  EXPECT_TRUE(m.IsInUse());
  c->EndComponent(instance.get());
  for (gmEffectSystemParticleBuffer* b : taken) pools.system.FreeDynamicParticleBuffer(b);
}

// Made while the effect-wide flag is set, a dilate instance owns an array of its buffer size and never borrows;
// a buffer size outside the five classes gets no array.
TEST_F(ParticleComponents, ADilateMadeUnderThePermanentFlagOwnsItsArray) {
  struct Case {
    int bufferSize;
    int capacity;
  };
  for (const Case k : {Case{0, 10}, Case{3, 100}, Case{7, 0}, Case{-1, 0}}) {
    SCOPED_TRACE(k.bufferSize);
    Component c = Make("Particle Dilate");
    SetI(*c, "Particle Buffer Size", k.bufferSize);
    g_DDE_allocPermanentBuffers = true;
    Instance instance = MakeInstance(*c);
    g_DDE_allocPermanentBuffers = false;
    gmParticleManager& m = ManagerOf(*instance);
    EXPECT_EQ(m.OwnsPermanentStorage(), k.capacity > 0);
    EXPECT_EQ(m.GetCapacity(), k.capacity);
    c->BeginComponent(instance.get());
    for (int type = 0; type < 5; ++type) EXPECT_EQ(pools.Lent(type), 0) << type;
    Step(*c, *instance, 0.0f, 0.05f, 2);
    EXPECT_EQ(m.GetParticleCount(), k.capacity > 0 ? 3 : 0);
    c->EndComponent(instance.get());
    EXPECT_EQ(m.OwnsPermanentStorage(), k.capacity > 0) << "kept over the end";
  }
  // The gravity component is never given its own array.
  Component gravity = Make("Particle Gravity");
  g_DDE_allocPermanentBuffers = true;
  Instance instance = MakeInstance(*gravity);
  g_DDE_allocPermanentBuffers = false;
  EXPECT_FALSE(ManagerOf(*instance).OwnsPermanentStorage());
}

TEST_F(ParticleComponents, KillingFadesForLifeTimeOrWhatIsLeftOfTheSpan) {
  for (const char* type : kParticleTypes) {
    SCOPED_TRACE(type);
    Component c = Make(type, 2.0f);
    SetF(*c, "Life Time", 0.5f);
    Instance instance = MakeInstance(*c);
    EXPECT_FLOAT_EQ(c->KillComponent(0.2f, instance.get()), 0.5f);
    EXPECT_FLOAT_EQ(c->KillComponent(1.8f, instance.get()), 0.2f);
  }
}

}  // namespace
