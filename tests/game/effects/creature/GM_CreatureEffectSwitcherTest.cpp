// The creature effect switcher: its requests and timed effects at the fixed step, the entries it files into the
// creature-effects list, the shader values of its looks, the shade lighting and the energy-sensor fade, the warp
// tunnel's passes and the teleport; and the stealth-suit defaults the creature-effects manager fills.
#include "game/effects/creature/GM_CreatureEffectSwitcher.h"

#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Sphere.h"
#include "foundation/util/UT_Localisation.h"
#include "game/actors/creatures/GM_CreatureWarpGate.h"
#include "game/effects/creature/GM_EcoPlayerShadowVisitor.h"
#include "game/effects/creature/GM_EcoShadowVisitor.h"
#include "game/effects/creature/GM_StealthSuitParameters.h"
#include "game/environment/eco/ECO_Collection.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/render/GM_CreatureEffectsManager.h"
#include "game/render/GM_RenderingInfo.h"
#include "game/render/displaylists/GM_DisplayListMemoryManager.h"
#include "game/render/displaylists/GM_DisplayList_CreatureEffects.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderLighting.h"
#include "game/render/shadows/GM_CompressedShadowMap.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"
#include "tests/support/TS_EcoForest.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace creatureEffectSwitcherTest {

using Entry = std::pair<int, int>;
using Entries = std::vector<Entry>;

// The length of one fixed update in seconds. Expected counts such as ceil(1.0 / Step()) are
// derived from it, so they follow the step in force.
float Step() {
  return utLocalisation::GetTimeStep();
}

// Updates until the current effect differs from `effect` (at most `limit` updates); the number taken.
int UpdatesUntilLeaving(gmCreatureEffectSwitcher& switcher, int effect, int limit = 2000) {
  // The limit keeps an effect that is still requested, and so may not end, from looping for ever.
  // A result equal to the limit means that the effect had not left by then.
  int n = 0;
  while (switcher.GetCurrentEffect() == effect && n < limit) {
    switcher.Update();
    ++n;
  }
  return n;
}

// A switcher that notes each entry it is called for, and the list's code and alpha once its own PreRender ran.
class NotingSwitcher : public gmCreatureEffectSwitcher {
 public:
  using gmCreatureEffectSwitcher::gmCreatureEffectSwitcher;
  // The base runs first so that the render mode read here is the one it has just written. Without
  // a capture list an entry is noted but no code, so the two vectors need not have the same
  // length.
  void PreRender(int phase, int index) override {
    gmCreatureEffectSwitcher::PreRender(phase, index);
    entries.emplace_back(phase, index);
    if (GetCaptureList() != nullptr) codes.push_back(GetCaptureList()->GetRenderMode());
  }
  Entries entries;
  std::vector<int> codes;
};

// A recording device whose state blocks are distinct objects, so that the manager's blocks can be told apart.
class BlockDevice : public tsRecordingDevice {
 public:
  // Each block is the address of its own heap byte. When the vector grows it moves the owning
  // pointers and not the bytes, so addresses already handed out stay valid and distinct.
  void* CreateStateBlock() override {
    m_blocks.push_back(std::make_unique<char>(0));
    return m_blocks.back().get();
  }
  void DeleteStateBlock(void*) override {}

 private:
  std::vector<std::unique_ptr<char>> m_blocks;
};

// Shared ground for the switcher tests. The switcher works through process-wide state (the
// traversal info, the display-list memory, the light state and static switches), so SetUp puts
// this in a known state and TearDown puts it back. A test that changes a static not covered there
// must restore it itself.
class Switcher : public ::testing::Test {
 protected:
  void SetUp() override {
    // The memory manager has to be up before the list is created, and TearDown goes the other way:
    // the list is released before the manager shuts down.
    gmDisplayListMemoryManager::Startup(307200);
    m_wasDrawing = gxPerformanceManager::GetSwitch(gxPerformanceSwitch_DisplayListRender);
    gxPerformanceManager::SetSwitch(gxPerformanceSwitch_DisplayListRender, true);
    list = std::make_unique<gmDisplayList_CreatureEffects>(64);
    // The cull hands this array to the traversal info, and the switcher finds its list in slot 4.
    lists[4] = list.get();
    // Both default sets are refilled for each test because a stealth test changes one of them in
    // place, through revealAmount.
    gmStealthSuitParameters::SetDefaultStealthSuitParameters(g_defaultStealthSuitParameters);
    gmStealthSuitParameters::SetDefaultPlayerStealthSuitParameters(g_defaultPlayerStealthSuitParameters);
    gmShaderLighting::Reset();
    gmShaderContextSource::ResetDefaults();
    g_lightState = gxPS2Internal_LightState{};
  }
  void TearDown() override {
    gmCreatureEffectSwitcher::s_vitrionSensorOverride = false;
    gmCreatureEffectSwitcher::s_effectsEnabled = true;
    gmCreatureWarpGate::s_activeWarpGate = nullptr;
    gmCreatureWarpGate::s_renderWarpGateEffect = false;
    ecoCollection::s_instance = nullptr;
    gxSceneTraversalInfo::SetTraversalInfo(nullptr);
    list.reset();
    gmCreatureEffectsManager::Shutdown();
    gmShaderLighting::Reset();
    gmShaderContextSource::ResetDefaults();
    g_lightState = gxPS2Internal_LightState{};
    gxPerformanceManager::SetSwitch(gxPerformanceSwitch_DisplayListRender, m_wasDrawing);
    gmDisplayListMemoryManager::Shutdown();
  }

  // One cull of the creature: the switcher opens its sub-list, `nodes` of the creature's nodes are caught in
  // it, and closing it files the entries.
  void Cull(gmCreatureEffectSwitcher& switcher, int nodes) {
    // The order matters: the traversal info must be set before PreTreeCullCount, the nodes must be
    // added between the two calls to land in the sub-list, and PostTreeCullCount decides from what
    // was caught which entries to file. The walk is a local, so its pointer is cleared before it
    // goes.
    list->Clear();
    gxSceneTraversalInfo walk(lists, 32, viewport, 0u, 0u, camera);
    *walk.PushMatrix() = mlMatrix3x4Identity;
    gxSceneTraversalInfo::SetTraversalInfo(&walk);
    switcher.PreTreeCullCount();
    for (int i = 0; i < nodes; ++i) list->Add(creatureNodes[i], mlMatrix3x4Identity, 0);
    switcher.PostTreeCullCount();
    gxSceneTraversalInfo::SetTraversalInfo(nullptr);
  }
  // Draws every phase and returns the entries the switcher was called for, in phase order.
  Entries Draw(NotingSwitcher& switcher) {
    // Cleared first, so the result holds just this drawing; the filed entries themselves stay in
    // the list and can be drawn again without a new cull.
    switcher.entries.clear();
    switcher.codes.clear();
    for (int phase = 0; phase < gmDisplayList_CreatureEffects::c_phaseCount; ++phase) list->RenderPhase(phase);
    return switcher.entries;
  }
  Entries CullAndDraw(NotingSwitcher& switcher, int nodes = 3) {
    Cull(switcher, nodes);
    return Draw(switcher);
  }

  BlockDevice device;
  std::unique_ptr<gmDisplayList_CreatureEffects> list;
  gxDisplayList* lists[32] = {};
  gxCamera camera;
  gxViewport viewport{gxDeviceRect(0, 0, 640, 448)};
  // Cull takes its nodes from here, so a test may ask for at most four.
  gxSceneNode creatureNodes[4];
  bool m_wasDrawing = false;
};

// Requests and timed effects.

TEST_F(Switcher, StealthFadesOutForItsFadeOutFramesPlusOneThenFollowsAndComesBackAtOnce) {
  gmCreatureEffectSwitcher switcher;
  switcher.SetEffect(CreatureEffect_StealthSuit);
  EXPECT_EQ(switcher.GetCurrentEffect(), CreatureEffect_StealthSuit) << "switches at once";
  // A switch sets the counter to -1 and the first update brings it to 0, so 40 updates give 39.
  EXPECT_EQ(switcher.GetFrameCounter(), -1);
  for (int i = 0; i < 40; ++i) switcher.Update();
  EXPECT_EQ(switcher.GetFrameCounter(), 39);
  switcher.SetEffect(CreatureEffect_None);
  EXPECT_EQ(switcher.GetCurrentEffect(), CreatureEffect_StealthSuit);
  // The end of the request sets the counter to fadeOutFrames + 1 = 16 and updates count it down.
  // It reaches 0 after 16 updates with the suit still current, and the 17th update switches.
  EXPECT_EQ(UpdatesUntilLeaving(switcher, CreatureEffect_StealthSuit), 17) << "16 updates kept, the 17th switches";
  EXPECT_EQ(switcher.GetCurrentEffect(), CreatureEffect_None);

  // Mid fade-out, stealth again starts its fade-in from the beginning.
  gmCreatureEffectSwitcher again;
  again.SetEffect(CreatureEffect_StealthSuit);
  for (int i = 0; i < 40; ++i) again.Update();
  again.SetEffect(CreatureEffect_None);
  for (int i = 0; i < 5; ++i) again.Update();
  EXPECT_EQ(again.GetFrameCounter(), 11);
  again.SetEffect(CreatureEffect_StealthSuit);
  EXPECT_EQ(again.GetCurrentEffect(), CreatureEffect_StealthSuit);
  EXPECT_EQ(again.GetFrameCounter(), -1);
}

// Each timed effect keeps running after the request goes back to 0, until its time is out; an immediate
// effect follows the request at once.
TEST_F(Switcher, TimedEffectsRunDownAfterTheRequestEndsAndImmediateOnesSwitchAtOnce) {
  struct Case {
    int effect;
    float duration;  // 0: immediate
  };
  const Case cases[] = {{CreatureEffect_Shock, 2.0f},     {CreatureEffect_ShockHeavy, 2.0f},
                        {CreatureEffect_Ragdoll, 5.0f},   {CreatureEffect_BossHit, 1.0f},
                        {CreatureEffect_BossSlap, 8.0f},  {CreatureEffect_MotionBlur, 0.0f},
                        {CreatureEffect_ExtraPass, 0.0f}, {CreatureEffect_Teleport, 0.0f}};
  for (const Case& c : cases) {
    gmCreatureEffectSwitcher switcher;
    switcher.SetEffect(c.effect);
    switcher.Update();
    switcher.SetEffect(CreatureEffect_None);
    if (c.duration == 0.0f) {
      EXPECT_EQ(switcher.GetCurrentEffect(), CreatureEffect_None) << c.effect;
      continue;
    }
    EXPECT_EQ(switcher.GetCurrentEffect(), c.effect);
    // One update already ran while requested (only effect 20 counts down then).
    const int ticks = static_cast<int>(std::ceil(c.duration / Step() - 1e-3f));
    const int taken = UpdatesUntilLeaving(switcher, c.effect);
    // One more than the ticks, because an effect stays current in the update in which its time
    // runs out and leaves in the next. The tolerance of 1 takes up rounding in the running time.
    EXPECT_NEAR(taken, ticks + 1, 1) << c.effect;
    EXPECT_EQ(switcher.GetCurrentEffect(), CreatureEffect_None) << c.effect;
  }
}

TEST_F(Switcher, TheTimedShockRunsDownWhileRequestedAndStaysCurrentRunDown) {
  gmCreatureEffectSwitcher switcher;
  switcher.SetEffect(CreatureEffect_ShockTimed);
  EXPECT_FLOAT_EQ(switcher.GetStateA().remaining, 2.0f);
  switcher.Update();
  EXPECT_NEAR(switcher.GetStateA().remaining, 2.0f - Step(), 1e-5f) << "counts down while requested";
  // 400 updates outlast the 2 s at any step above 0.005 s. The request is still on, so the effect
  // stays current with its time used up and its intensity at 0.
  for (int i = 0; i < 400; ++i) switcher.Update();
  EXPECT_LE(switcher.GetStateA().remaining, 0.0f);
  EXPECT_EQ(switcher.GetCurrentEffect(), CreatureEffect_ShockTimed);
  EXPECT_FLOAT_EQ(switcher.GetStateA().intensity, 0.0f);

  gmCreatureEffectSwitcher plain;
  plain.SetEffect(CreatureEffect_Shock);
  plain.Update();
  EXPECT_FLOAT_EQ(plain.GetStateA().remaining, 2.0f) << "effect 4 waits while it is requested";
}

TEST_F(Switcher, TheSlapWaitsForARunningHitAndTakesOverWhenItEnds) {
  gmCreatureEffectSwitcher switcher;
  switcher.SetEffect(CreatureEffect_BossHit);
  switcher.Update();
  switcher.SetEffect(CreatureEffect_BossSlap);
  EXPECT_EQ(switcher.GetCurrentEffect(), CreatureEffect_BossHit);
  // The request fills the slap's time at once although the hit is still shown; the hit then runs
  // out its own time before the slap becomes current.
  EXPECT_FLOAT_EQ(switcher.GetStateF().remaining, 8.0f) << "primed all the same";
  const int taken = UpdatesUntilLeaving(switcher, CreatureEffect_BossHit);
  EXPECT_NEAR(taken, static_cast<int>(std::ceil(1.0f / Step())) + 1, 1);
  EXPECT_EQ(switcher.GetCurrentEffect(), CreatureEffect_BossSlap);

  // Once the hit's time is out (still current until the next update) the slap switches at once.
  gmCreatureEffectSwitcher late;
  late.SetEffect(CreatureEffect_BossHit);
  late.SetEffect(CreatureEffect_None);
  while (late.GetStateE().remaining > 0.0f) late.Update();
  ASSERT_EQ(late.GetCurrentEffect(), CreatureEffect_BossHit);
  // The hit has no time left but is still current, as it would leave only in the next update. The
  // new request does not wait for that update, and the counter of -1 marks a fresh switch.
  late.SetEffect(CreatureEffect_BossSlap);
  EXPECT_EQ(late.GetCurrentEffect(), CreatureEffect_BossSlap);
  EXPECT_EQ(late.GetFrameCounter(), -1);
}

// The electro field's strength t is timer / fade-in while fading in and timer / fade-out while fading out: a
// change of request mid-fade rescales the timer so that t carries over.
TEST_F(Switcher, TheElectroFieldTurnsRoundMidFadeAtTheSameStrength) {
  // The fade-in takes 0.2 s and the fade-out 0.8 s. At half strength the timer reads 0.1 while
  // fading in and 0.4 while fading out, so turning round has to multiply or divide it by 4.
  gmCreatureEffectSwitcher switcher;
  switcher.SetEffect(CreatureEffect_ElectroField);
  EXPECT_EQ(switcher.GetStateC().phase, gmCreatureEffectSwitcher::FieldState::FadingIn);
  // Five updates must end inside the 0.2 s fade-in. With a step of 0.02 s the timer is at 0.1 and
  // the strength at 0.5.
  for (int i = 0; i < 5; ++i) switcher.Update();
  ASSERT_EQ(switcher.GetStateC().phase, gmCreatureEffectSwitcher::FieldState::FadingIn);
  const float in = switcher.GetStateC().timer / 0.2f;
  EXPECT_GT(in, 0.2f);
  EXPECT_LT(in, 1.0f);
  switcher.SetEffect(CreatureEffect_None);
  EXPECT_EQ(switcher.GetCurrentEffect(), CreatureEffect_ElectroField);
  EXPECT_EQ(switcher.GetStateC().phase, gmCreatureEffectSwitcher::FieldState::FadingOut);
  EXPECT_NEAR(switcher.GetStateC().timer / 0.8f, in, 1e-5f);
  // And back: fading out turns into fading in at the same strength.
  switcher.Update();
  const float out = switcher.GetStateC().timer / 0.8f;
  switcher.SetEffect(CreatureEffect_ElectroField);
  EXPECT_EQ(switcher.GetStateC().phase, gmCreatureEffectSwitcher::FieldState::FadingIn);
  EXPECT_NEAR(switcher.GetStateC().timer / 0.2f, out, 1e-5f);
  // Fully on, a stop fades out over the whole 0.8 s.
  for (int i = 0; i < 30; ++i) switcher.Update();
  EXPECT_EQ(switcher.GetStateC().phase, gmCreatureEffectSwitcher::FieldState::On);
  switcher.SetEffect(CreatureEffect_None);
  EXPECT_FLOAT_EQ(switcher.GetStateC().timer, 0.8f);
  const int taken = UpdatesUntilLeaving(switcher, CreatureEffect_ElectroField);
  EXPECT_NEAR(taken, static_cast<int>(std::ceil(0.8f / Step())), 1);
  EXPECT_EQ(switcher.GetStateC().phase, gmCreatureEffectSwitcher::FieldState::Off);
}

// The shock's intensity flickers with the shared random generator: 2 x remaining / duration - 2r / 65535,
// within 0 to 1; its texture offsets wrap instead of growing.
TEST_F(Switcher, TheShockIntensityFollowsTheSharedRandomGeneratorWithinZeroAndOne) {
  // Static because the lambda captures nothing and the generator goes on using the address it
  // returns; the lambda is taken away again at the end of the test.
  static std::uint32_t word = 0;
  SetRandomSeedWord([]() { return &word; });
  gmCreatureEffectSwitcher switcher;
  switcher.SetEffect(CreatureEffect_ShockHeavy);
  switcher.Update();
  switcher.SetEffect(CreatureEffect_None);
  for (std::uint32_t seed : {0u, 12345u, 0x80000000u, 0xFFFFFFFFu, 777u}) {
    word = seed;
    // The expected generator step, in 32-bit arithmetic that wraps; the upper 16 bits are the
    // random number. Seed 0 gives 1013904223 and r = 15470, which takes about 0.47 off. With
    // nearly 2 s left the result is still above 1, so the intensity is clamped to 1.
    const std::uint32_t next = seed * 1664525u + 1013904223u;
    const float r = static_cast<float>(next >> 16);
    // Read before the update and lowered by one step, because the update counts down first and
    // then works out the intensity.
    const float remaining = switcher.GetStateD().remaining - Step();
    switcher.Update();
    const float expected = std::fmin(std::fmax(2.0f * remaining / 2.0f - 2.0f * r / 65535.0f, 0.0f), 1.0f);
    EXPECT_NEAR(switcher.GetStateD().intensity, expected, 1e-5f) << seed;
  }
  for (int i = 0; i < 200 && switcher.GetCurrentEffect() == CreatureEffect_ShockHeavy; ++i) {
    switcher.Update();
    EXPECT_GE(switcher.GetStateD().intensity, 0.0f);
    EXPECT_LE(switcher.GetStateD().intensity, 1.0f);
    EXPECT_LT(std::fabs(switcher.GetStateD().offsetU), 2.0f);
    EXPECT_LT(std::fabs(switcher.GetStateD().offsetV), 2.0f);
  }
  SetRandomSeedWord(nullptr);
}

// Entries in the creature-effects list.

TEST_F(Switcher, EachEffectFilesItsSubListIntoItsPhases) {
  struct Case {
    int effect;
    Entries entries;
  };
  // Each entry is a phase and an index. The phase sets when it is drawn, the index tells the
  // switcher which of the effect's passes it is.
  const Case cases[] = {
      {CreatureEffect_None, {{1, 0}}},
      {CreatureEffect_StealthSuit, {{6, 0}}},
      {CreatureEffect_ExtraPass, {{1, 0}, {5, 0}}},
      {CreatureEffect_Fade, {{5, 0}, {5, 1}}},
      {CreatureEffect_Shock, {{1, 0}, {6, 1}}},
      {CreatureEffect_MotionBlur, {{1, 0}, {6, 1}}},
      {CreatureEffect_ElectroField, {{1, 0}, {6, 1}}},
      {CreatureEffect_ShockHeavy, {{1, 0}, {6, 1}}},
      {CreatureEffect_Ragdoll, {{1, 0}, {6, 1}}},
      {CreatureEffect_BossHit, {{1, 0}, {6, 1}}},
      {CreatureEffect_BossSlap, {{1, 0}, {6, 1}}},
      {CreatureEffect_ShockTimed, {{1, 0}, {1, 1}}},
      {CreatureEffect_Teleport, {{5, 0}, {5, 1}, {5, 2}, {5, 3}}},
      {7, {{1, 0}}},
  };
  for (const Case& c : cases) {
    NotingSwitcher switcher(&creatureNodes[0]);
    switcher.SetEffect(c.effect);
    switcher.Update();
    const Entries drawn = CullAndDraw(switcher);
    // The teleport's spheres have no model here: their empty rings are filed but draw nothing.
    Entries expected = c.entries;
    // Indices 0 and 2 are the sphere rings and draw nothing without a model, while 1 and 3 draw
    // the creature itself. The node count of 4 below shows that all four were filed.
    if (c.effect == CreatureEffect_Teleport) expected = {{5, 1}, {5, 3}};
    EXPECT_EQ(drawn, expected) << c.effect;
    if (c.effect == CreatureEffect_Teleport) {
      EXPECT_EQ(list->GetPhaseNodeCount(5), 4);
    }
  }
}

TEST_F(Switcher, OtherEffectsTakeThePhaseOfTheirDisplayListWhenAsked) {
  // Pairs of display-list index and expected phase. The name hides the fixture's array in this
  // body; Cull goes on using the fixture's.
  const std::pair<int, int> lists[] = {{9, 4}, {8, 3}, {7, 2}, {4, 1}};
  for (const auto& [index, phase] : lists) {
    NotingSwitcher switcher(&creatureNodes[0]);
    switcher.SetDisplayListIndex(index);
    EXPECT_EQ(CullAndDraw(switcher), (Entries{{1, 0}})) << "flag clear: " << index;
    switcher.SetPhaseByDisplayList(true);
    EXPECT_EQ(CullAndDraw(switcher), (Entries{{phase, 0}})) << index;
    switcher.SetEffect(CreatureEffect_StealthSuit);
    EXPECT_EQ(CullAndDraw(switcher), (Entries{{6, 0}})) << "named effects keep their phases";
  }
}

TEST_F(Switcher, ACreatureWithFewerThanThreeNodesIsNotDrawnUnlessItIsThePlayer) {
  for (int nodes : {0, 1, 2, 3, 4}) {
    NotingSwitcher creature(&creatureNodes[0]);
    // Below three nodes a creature files no entry. The player is filed even with 0 nodes, but an
    // empty sub-list leads to no call, hence nothing is drawn at 0.
    EXPECT_EQ(CullAndDraw(creature, nodes).size(), nodes >= 3 ? 1u : 0u) << nodes;
    EXPECT_EQ(list->GetPhaseNodeCount(1), nodes >= 3 ? 1 : 0) << "no entry at all: " << nodes;
    NotingSwitcher player(&creatureNodes[0]);
    player.SetPlayer(true);
    EXPECT_EQ(CullAndDraw(player, nodes).size(), nodes >= 1 ? 1u : 0u) << "player, " << nodes;
    EXPECT_EQ(list->GetPhaseNodeCount(1), 1) << "the player is always filed";
  }
  NotingSwitcher creature(&creatureNodes[0]);
  // This static lifts the lower limit on nodes. TearDown does not reset it, so it has to be set
  // back here.
  gmCreatureEffectSwitcher::skipEmptyStuff = false;
  EXPECT_EQ(CullAndDraw(creature, 2).size(), 1u);
  gmCreatureEffectSwitcher::skipEmptyStuff = true;
  gmCreatureEffectSwitcher::s_effectsEnabled = false;
  Cull(creature, 3);
  // With effects off the switcher opens no sub-list, so the three nodes go straight into phase 1,
  // where a sub-list would have counted as one entry.
  EXPECT_EQ(list->GetSubListCount(), 0) << "effects off: no sub-list";
  EXPECT_EQ(list->GetPhaseNodeCount(1), 3) << "the nodes land in phase 1 as they are";
}

// Looks.

TEST_F(Switcher, TheSensorViewFilesOnePhaseFiveEntryAndWritesCodeSixWithoutLighting) {
  NotingSwitcher switcher(&creatureNodes[0]);
  switcher.SetEffect(CreatureEffect_Shock);
  gmCreatureEffectSwitcher::s_vitrionSensorOverride = true;
  g_lightState.ambientScale = 0.25f;
  EXPECT_EQ(CullAndDraw(switcher), (Entries{{5, 0}}));
  EXPECT_EQ(switcher.codes, (std::vector<int>{6}));
  EXPECT_EQ(list->GetRenderMode(), 0) << "cleared after the entry";
  EXPECT_FLOAT_EQ(switcher.GetShadowBlend(), 0.0f);
  EXPECT_FLOAT_EQ(g_lightState.ambientScale, 0.25f) << "no lighting, and no older light state put back";
}

TEST_F(Switcher, TheCodesOfEachEffectsTwoEntries) {
  struct Case {
    int effect;
    int index0;
    int index1;
  };
  const Case cases[] = {
      {CreatureEffect_Shock, 0, 4},         {CreatureEffect_ShockTimed, 0, 20}, {CreatureEffect_ShockHeavy, 0, 15},
      {CreatureEffect_ElectroField, 0, 14}, {CreatureEffect_Ragdoll, 0, 16},    {CreatureEffect_BossHit, 0, 18},
      {CreatureEffect_BossSlap, 0, 19},     {CreatureEffect_MotionBlur, 0, 5},  {CreatureEffect_ExtraPass, 0, 0},
      {CreatureEffect_StealthSuit, 1, 1},   {CreatureEffect_Teleport, 8, 8},    {11, 11, 11}};
  for (const Case& c : cases) {
    NotingSwitcher switcher(&creatureNodes[0]);
    switcher.SetEffect(c.effect);
    // The cull has to come first, since it gives the switcher its capture list; without one no
    // code is noted.
    Cull(switcher, 3);
    // The calls go directly to the switcher with fixed phases, so the index picks the code: the
    // stealth suit, filed in phase 6 alone, gives 1 for both, and the shocks give their own code
    // only at index 1.
    switcher.PreRender(1, 0);
    switcher.PreRender(6, 1);
    EXPECT_EQ(switcher.codes, (std::vector<int>{c.index0, c.index1})) << c.effect;
    switcher.PostRender(6, 1);
    EXPECT_EQ(list->GetRenderMode(), 0);
  }
}

TEST_F(Switcher, TheFadeDrawsDepthThenItsAlphaAndEndsItselfAtOne) {
  NotingSwitcher switcher(&creatureNodes[0]);
  switcher.SetEffect(CreatureEffect_Fade);
  switcher.SetPlayer(true);  // keeps its fade (others are reset to 1 when filed)
  switcher.SetFade(0.4f);
  EXPECT_EQ(CullAndDraw(switcher), (Entries{{5, 0}, {5, 1}}));
  EXPECT_EQ(switcher.codes, (std::vector<int>{12, 3}));
  EXPECT_FLOAT_EQ(list->GetEffectOpacity(), 0.4f);
  switcher.SetFade(1.0f);
  // Drawn again from the last cull, so both entries still reach the switcher. At a fade of 1 the
  // effect ends during this drawing, which leaves code 0 for both.
  Draw(switcher);
  EXPECT_EQ(switcher.GetCurrentEffect(), CreatureEffect_None);
  EXPECT_EQ(switcher.codes, (std::vector<int>{0, 0})) << "no code written, the second entry draws plainly";
}

// The player's crystal: refraction -5.0 at the fade-in's start, -1.2 once on (30 frames), -2.0 at the end of
// the 15-frame fade-out; a full reveal gives -20.0. Others stay at -3.0 when on.
TEST_F(Switcher, TheStealthLookFadesItsRefractionAndColourAndTheRevealOverridesIt) {
  gmCreatureEffectSwitcher player(&creatureNodes[0]);
  // The switcher keeps the pointer, so the changes to revealAmount further down take effect in its
  // next PreRender.
  player.SetStealthParameters(&g_defaultPlayerStealthSuitParameters);
  Cull(player, 3);
  // The values are written by PreRender and stay in the globals after PostRender, so they can be
  // read once the pair is closed.
  const auto refraction = [&] {
    player.PreRender(6, 0);
    player.PostRender(6, 0);
    return g_gmRefractionCoefficient;
  };
  player.SetEffect(CreatureEffect_StealthSuit);
  player.Update();
  EXPECT_FLOAT_EQ(refraction(), -5.0f);
  EXPECT_FLOAT_EQ(g_gmCrystal_MaterialColor.a, 0.75f);
  EXPECT_FLOAT_EQ(g_gmCrystal_MaterialColor.r, 1.5f);
  for (int i = 0; i < 15; ++i) player.Update();
  // Counter 15 of 30 is halfway: -5.0 + 0.5 x 3.8 = -3.1.
  EXPECT_FLOAT_EQ(refraction(), -5.0f + 0.5f * 3.8f);
  for (int i = 0; i < 15; ++i) player.Update();
  EXPECT_FLOAT_EQ(refraction(), -1.2f);
  EXPECT_FLOAT_EQ(g_gmCrystal_MaterialColor.a, 0.25f);
  g_defaultPlayerStealthSuitParameters.revealAmount = 1.0f;
  EXPECT_FLOAT_EQ(refraction(), -20.0f);
  EXPECT_FLOAT_EQ(g_gmCrystal_MaterialColor.b, 1.4f);
  g_defaultPlayerStealthSuitParameters.revealAmount = 0.5f;
  // The reveal blends from the current look: half of the way from -1.2 to -20.0 is -10.6.
  EXPECT_FLOAT_EQ(refraction(), -1.2f + 0.5f * (-20.0f + 1.2f));
  // Set back to 0, or the reveal would be mixed into the fade-out checks.
  g_defaultPlayerStealthSuitParameters.revealAmount = 0.0f;
  player.SetEffect(CreatureEffect_None);
  EXPECT_FLOAT_EQ(refraction(), -1.2f) << "the fade-out starts from the look while on";
  // The fade-out counts from 16 to 0 in 16 updates, so the suit is still current and shows its end
  // value; one more update would switch it off.
  for (int i = 0; i < 16; ++i) player.Update();
  EXPECT_EQ(player.GetCurrentEffect(), CreatureEffect_StealthSuit);
  EXPECT_FLOAT_EQ(refraction(), -2.0f);
  EXPECT_FLOAT_EQ(g_gmCrystal_MaterialColor.a, 0.5f);

  gmCreatureEffectSwitcher other(&creatureNodes[0]);
  Cull(other, 3);
  other.SetEffect(CreatureEffect_StealthSuit);
  for (int i = 0; i < 40; ++i) other.Update();
  other.PreRender(6, 0);
  EXPECT_FLOAT_EQ(g_gmRefractionCoefficient, -3.0f);
  other.PostRender(6, 0);
}

TEST_F(Switcher, TheShadowWeakensToThreeTenthsUnderStealthAndComesBackOverTheFadeOut) {
  gmCreatureEffectSwitcher switcher;
  EXPECT_FLOAT_EQ(switcher.GetShadowIntensity(), 1.0f);
  switcher.SetEffect(CreatureEffect_StealthSuit);
  float last = switcher.GetShadowIntensity();
  EXPECT_FLOAT_EQ(last, 1.0f) << "the frame of the switch";
  for (int i = 0; i < 40; ++i) {
    switcher.Update();
    const float now = switcher.GetShadowIntensity();
    EXPECT_LE(now, last);
    EXPECT_GE(now, 0.3f - 1e-6f);
    last = now;
  }
  EXPECT_FLOAT_EQ(last, 0.3f);
  switcher.SetEffect(CreatureEffect_None);
  EXPECT_FLOAT_EQ(switcher.GetShadowIntensity(), 0.3f) << "the fade-out starts at the suit's shadow";
  // At the end of these 16 updates the shadow is already back at 1 while the suit is still
  // current, so the switch in the next update brings no jump.
  for (int i = 0; i < 16; ++i) {
    switcher.Update();
    const float now = switcher.GetShadowIntensity();
    EXPECT_GE(now, last);
    EXPECT_LE(now, 1.0f);
    last = now;
  }
  EXPECT_FLOAT_EQ(last, 1.0f);
}

TEST_F(Switcher, TheShockLooksWriteTheElectricShockValues) {
  gmCreatureEffectSwitcher switcher(&creatureNodes[0]);
  switcher.SetEffect(CreatureEffect_BossHit);
  Cull(switcher, 3);
  switcher.PreRender(6, 1);
  EXPECT_FLOAT_EQ(g_gmElectricShockExpansion, 0.01f) << "the start of the hit";
  EXPECT_FLOAT_EQ(g_gmElectricShockColor.a, 1.0f);
  EXPECT_FLOAT_EQ(g_gmElectricShockColor.r, 1.0f);
  switcher.PostRender(6, 1);
  switcher.SetEffect(CreatureEffect_None);
  const int half = static_cast<int>(0.5f / Step());
  for (int i = 0; i < half; ++i) switcher.Update();
  // t is the share of the hit's 1 s still left. At t = 0.5 the expansion would be 1.005, green
  // 0.25 and blue 0.125: as the expansion grows, green and blue fall off, blue the faster.
  const float t = switcher.GetStateE().remaining / 1.0f;
  switcher.PreRender(6, 1);
  EXPECT_NEAR(g_gmElectricShockExpansion, 0.01f + (1.0f - t) * 1.99f, 1e-5f);
  EXPECT_FLOAT_EQ(g_gmElectricShockColor.g, t * t);
  EXPECT_FLOAT_EQ(g_gmElectricShockColor.b, t * t * t);
  switcher.PostRender(6, 1);

  gmCreatureEffectSwitcher field(&creatureNodes[0]);
  field.SetEffect(CreatureEffect_ElectroField);
  for (int i = 0; i < 30; ++i) field.Update();
  Cull(field, 3);
  field.PreRender(6, 1);
  EXPECT_FLOAT_EQ(g_gmElectricShockExpansion, 0.3f) << "fully on";
  EXPECT_FLOAT_EQ(g_gmElectricShockOffset[0], field.GetStateC().offsetU);
  field.PostRender(6, 1);
}

TEST_F(Switcher, MotionBlurSendsTheMotionVectorAndTrailOnItsSecondEntry) {
  gmCreatureEffectSwitcher switcher(&creatureNodes[0]);
  switcher.SetEffect(CreatureEffect_MotionBlur);
  switcher.SetMotionVector(mlVector3D(11.0f, -2.0f, 0.5f));
  Cull(switcher, 3);
  s_gmMotionBlur_Vector = mlVector3DZero;
  switcher.PreRender(1, 0);
  EXPECT_EQ(list->GetRenderMode(), 0);
  EXPECT_FLOAT_EQ(s_gmMotionBlur_Vector.x, 0.0f) << "the plain entry sends nothing";
  switcher.PostRender(1, 0);
  switcher.PreRender(6, 1);
  EXPECT_EQ(list->GetRenderMode(), 5);
  EXPECT_FLOAT_EQ(s_gmMotionBlur_Vector.x, 11.0f);
  EXPECT_FLOAT_EQ(s_gmMotionBlur_Vector.y, -2.0f);
  EXPECT_FLOAT_EQ(s_gmMotionBlur_MaxTrailLength, 2.0f);
  EXPECT_EQ(s_gmMotionBlur_StartColor, gxColor(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(s_gmMotionBlur_EndColor, gxColor(1.0f, 1.0f, 1.0f, 0.0f));
  switcher.PostRender(6, 1);
}

// Shade lighting.

class Lighting : public Switcher {
 protected:
  void SetUp() override {
    Switcher::SetUp();
    gmShaderLighting& in = gmShaderLighting::Get();
    in.ambientIntensity = 0.5f;
    in.shadowAmbient = 0.3f;
    in.diffuseIntensity = 1.0f;
    in.shadowDiffuse = 0.2f;
    in.reflectiveAmbientIntensity = 0.6f;
    in.reflectiveShadowAmbient = 0.1f;
    in.reflectiveDiffuseIntensity = 0.9f;
    in.reflectiveShadowDiffuse = 0.4f;
    in.reflectiveIntensity = 0.8f;
    in.shadowReflectiveIntensity = 0.2f;
    in.specularIntensity = 1.5f;
    creature.KeepTransformAllocated();
    MoveTo(mlVector3D(-5.0f, 5.0f, 1.0f));
  }
  void TearDown() override {
    // No call passes the map to the switcher: it counts as the level's map for as long as it
    // exists, so it must go before the next test.
    map.reset();
    Switcher::TearDown();
  }
  void MoveTo(const mlVector3D& p) {
    mlTransform at;
    at.SetTranslation(p);
    creature.SetLocalToParentTransform(at);
  }
  // A map whose every cell shades the box (0, 0, 0)-(10, 10, 10).
  void MakeShadowMap() {
    map = std::make_unique<gmCompressedShadowMap>();
    map->Set(mlVector3D(0.0f, 0.0f, 1.0f), mlxAlignedBox(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(10.0f, 10.0f, 10.0f)),
             16, 16, gmCompressedShadowMap::MakeNodeWord(gmCompressedShadowMap::Kind_Uniform, 0, 255), {}, {});
  }
  // Hides the fixture's Draw and calls the switcher directly. The blend advances in PreRender, so
  // one call stands for one drawing.
  float Draw(gmCreatureEffectSwitcher& switcher) {
    switcher.PreRender(1, 0);
    const float blend = switcher.GetShadowBlend();
    switcher.PostRender(1, 0);
    return blend;
  }

  gxSceneNode creature;
  std::unique_ptr<gmCompressedShadowMap> map;
};

TEST_F(Lighting, WalkingIntoShadeReachesFullShadowAfterSevenDrawingsAndBackOutAgain) {
  MakeShadowMap();
  gmCreatureEffectSwitcher switcher(&creature);
  // A motion other than zero is needed, because a still creature keeps its blend without looking
  // at the shade.
  switcher.SetMotionVector(mlVector3D(1.0f, 0.0f, 0.0f));
  Cull(switcher, 3);
  EXPECT_FLOAT_EQ(Draw(switcher), 0.0f) << "outside the map's box: lit";
  MoveTo(mlVector3D(5.0f, 5.0f, 1.0f));
  // Each drawing moves the blend by 0.15 towards its target and stops there: six give 0.9, and the
  // seventh would give 1.05 and is held at 1.
  const float expected[] = {0.15f, 0.3f, 0.45f, 0.6f, 0.75f, 0.9f, 1.0f, 1.0f};
  for (float blend : expected) EXPECT_NEAR(Draw(switcher), blend, 1e-5f);
  MoveTo(mlVector3D(-5.0f, 5.0f, 1.0f));
  EXPECT_NEAR(Draw(switcher), 0.85f, 1e-5f);
  for (int i = 0; i < 6; ++i) Draw(switcher);
  EXPECT_FLOAT_EQ(Draw(switcher), 0.0f);
}

// The map's lowest level is shade in every cell: a creature standing on the map's floor is lit where its
// column casts no shadow and shaded where it does.
TEST_F(Lighting, ACreatureOnTheMapsFloorIsShadedOnlyWhereItsColumnIsShadowed) {
  // Pairs of level and expected shade, with the creature at height 0, the bottom of the box. Level
  // 0 is the column without a shadow, and level 1 is already enough to shade.
  for (const auto& [level, shaded] : {std::pair<unsigned int, bool>{0, false}, {1, true}, {40, true}}) {
    map = std::make_unique<gmCompressedShadowMap>();
    map->Set(mlVector3D(0.0f, 0.0f, 1.0f), mlxAlignedBox(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(10.0f, 10.0f, 8.0f)),
             16, 16, gmCompressedShadowMap::MakeNodeWord(gmCompressedShadowMap::Kind_Uniform, 0, level), {}, {});
    MoveTo(mlVector3D(5.0f, 5.0f, 0.0f));
    gmCreatureEffectSwitcher switcher(&creature);
    switcher.SetMotionVector(mlVector3D(1.0f, 0.0f, 0.0f));
    Cull(switcher, 3);
    EXPECT_NEAR(Draw(switcher), shaded ? 0.15f : 0.0f, 1e-6f) << level;
  }
}

TEST_F(Lighting, FullShadeWritesTheShadowValuesAndTheDrawingPutsTheMainLightBack) {
  MakeShadowMap();
  MoveTo(mlVector3D(5.0f, 5.0f, 1.0f));
  gmCreatureEffectSwitcher switcher(&creature);
  switcher.SetMotionVector(mlVector3D(1.0f, 0.0f, 0.0f));
  Cull(switcher, 3);
  // Seven drawings bring the blend to 1, so the shadow values set in SetUp apply in full.
  for (int i = 0; i < 7; ++i) Draw(switcher);
  g_lightState.ambient = gxColor(0.4f, 0.4f, 0.4f, 1.0f);
  g_lightState.ambientScale = 0.5f;
  g_lightState.lightScale = 1.0f;
  g_lightState.direction = mlVector4D(0.0f, 0.0f, -1.0f, 0.0f);
  g_gmShader_diffuseLightColor = gxColor(1.0f, 0.9f, 0.8f, 1.0f);
  // A copy taken before PreRender, which overwrites the light state; PostRender must bring it
  // back, or whatever is drawn next would be lit with this creature's shade.
  const gxPS2Internal_LightState before = g_lightState;
  switcher.PreRender(1, 0);
  EXPECT_FLOAT_EQ(g_lightState.lightScale, 0.2f);
  EXPECT_FLOAT_EQ(g_lightState.ambientScale, 0.3f);
  // The main ambient colour is scaled by the shadow ambient: 0.4 x 0.3 = 0.12. The reflective
  // state uses its own factor, 0.4 x 0.1 = 0.04.
  EXPECT_FLOAT_EQ(g_lightState.ambient.r, 0.4f * 0.3f);
  EXPECT_EQ(g_lightState.colour, gxColor(1.0f, 0.9f, 0.8f, 1.0f));
  EXPECT_FLOAT_EQ(g_refl_lightState.lightScale, 0.4f);
  EXPECT_FLOAT_EQ(g_refl_lightState.ambientScale, 0.1f);
  EXPECT_FLOAT_EQ(g_refl_lightState.ambient.g, 0.4f * 0.1f);
  EXPECT_FLOAT_EQ(g_gmShader_currentReflectiveIntensity, 0.2f);
  EXPECT_FLOAT_EQ(g_gmSpecularIntensityFactor, 0.75f);
  switcher.PostRender(1, 0);
  EXPECT_FLOAT_EQ(g_lightState.lightScale, before.lightScale);
  EXPECT_FLOAT_EQ(g_lightState.ambientScale, before.ambientScale);
  EXPECT_EQ(g_lightState.ambient, before.ambient);
  EXPECT_EQ(g_lightState.colour, before.colour);
  EXPECT_FLOAT_EQ(g_lightState.direction.z, -1.0f);
}

TEST_F(Lighting, AStillCreatureKeepsItsBlendAndALevelWithoutAShadowMapLightsFully) {
  MakeShadowMap();
  MoveTo(mlVector3D(5.0f, 5.0f, 1.0f));
  gmCreatureEffectSwitcher switcher(&creature);
  switcher.SetMotionVector(mlVector3D(0.0f, 3.0f, 0.0f));
  Cull(switcher, 3);
  for (int i = 0; i < 3; ++i) Draw(switcher);
  switcher.SetMotionVector(mlVector3DZero);
  // Outside the box the blend would fall, but without motion the switcher does not ask again.
  MoveTo(mlVector3D(-5.0f, 5.0f, 1.0f));
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(Draw(switcher), 0.45f, 1e-5f) << "still: kept";
  map.reset();
  switcher.SetMotionVector(mlVector3D(0.0f, 3.0f, 0.0f));
  // Without a map the blend drops from 0.45 to 0 in one drawing instead of stepping to 0.3.
  EXPECT_FLOAT_EQ(Draw(switcher), 0.0f) << "no map: lit at once";
  ecoCollection trees;
  tsEcoQueriedType(trees, 0);
  trees.GetType(0).shadowScale = 2.0f;
  // The tree stands at the creature's x and y and its type does cast shade, so only the absence of
  // the map explains the lit result.
  tsPlantForest(*trees.GetQuadtree(), {tsEcoTree(mlVector3D(-5.0f, 5.0f, 0.0f), 0, 1.0f)});
  ecoCollection::s_instance = &trees;
  EXPECT_FLOAT_EQ(Draw(switcher), 0.0f) << "no map: lit even under a tree";
}

// Without the level's shade the vegetation is asked: for a creature the first object within 6 decides, for the
// player any object within 30 whose shade (10 x its type's shadow size) reaches it.
TEST_F(Lighting, TreesShadeCreaturesByTheFirstObjectAndThePlayerByTheShadesReach) {
  // The map is needed although the creature stands outside its box: without a map the vegetation
  // would not shade it at all.
  MakeShadowMap();
  ecoCollection trees;
  for (const int type : {0, 1, 2, 3, 9}) tsEcoQueriedType(trees, type);
  // Types 0 and 3 cast no shade. A region's trees are visited type by type, in type order.
  trees.GetType(0).shadowScale = 0.0f;
  trees.GetType(1).shadowScale = 0.5f;
  trees.GetType(2).shadowScale = 0.7f;
  trees.GetType(3).shadowScale = 0.0f;
  ecoCollection::s_instance = &trees;
  const mlVector3D at(-5.0f, 5.0f, 1.0f);

  struct Case {
    const char* name;
    bool player;
    std::vector<tl::EcoTree> objects;
    bool shaded;
  };
  // At 6 away, a shadow size of 0.5 reaches 10 x 0.5 = 5 and falls short, while 0.7 reaches 7. For
  // creatures the lower type number comes first, so type 0 decides over type 1 at the same spot,
  // and type 1 over type 3.
  const Case cases[] = {
      {"creature: a shadowless first object decides", false, {tsEcoTree(at, 0), tsEcoTree(at, 1)}, false},
      {"creature: a shading first object decides", false, {tsEcoTree(at, 1), tsEcoTree(at, 3)}, true},
      {"creature: beyond 6 not asked", false, {tsEcoTree(at + mlVector3D(6.5f, 0.0f, 0.0f), 1)}, false},
      {"player: 6 away, shade reaches 5", true, {tsEcoTree(at + mlVector3D(6.0f, 0.0f, 0.0f), 1)}, false},
      {"player: 6 away, shade reaches 7", true, {tsEcoTree(at + mlVector3D(6.0f, 0.0f, 0.0f), 2)}, true},
      {"player: any object that reaches",
       true,
       {tsEcoTree(at + mlVector3D(6.0f, 0.0f, 0.0f), 1), tsEcoTree(at + mlVector3D(0.0f, 6.0f, 0.0f), 2)},
       true},
      {"player: beyond 30 not asked", true, {tsEcoTree(at + mlVector3D(31.0f, 0.0f, 0.0f), 9)}, false},
  };
  // A reach of 10 x 10 = 100 covers the 31, so this case can only be lit because of the limit of
  // 30.
  trees.GetType(9).shadowScale = 10.0f;
  for (const Case& c : cases) {
    tsPlantForest(*trees.GetQuadtree(), c.objects);
    gmCreatureEffectSwitcher switcher(&creature);
    switcher.SetPlayer(c.player);
    switcher.SetMotionVector(mlVector3D(1.0f, 0.0f, 0.0f));
    Cull(switcher, 3);
    EXPECT_NEAR(Draw(switcher), c.shaded ? 0.15f : 0.0f, 1e-6f) << c.name;
    EXPECT_EQ(switcher.IsInShadow(), c.shaded) << c.name;
  }
  EXPECT_EQ(gmEcoPlayerShadowVisitor::s_playerSphere, nullptr) << "the sphere lives only during the query";
}

// Energy-sensor fade.

class SensorFade : public Switcher {
 protected:
  // The fade needs a camera to measure from. It reaches the switcher through the rendering info,
  // which is built from the display once the viewport and camera are set, and is released before
  // the base fixture is taken down.
  void SetUp() override {
    Switcher::SetUp();
    device.displayModeInfo.width = 640;
    device.displayModeInfo.height = 448;
    device.displayModeInfo.pixelAspectRatio = 1.0f;
    sceneCamera = new gxCamera;
    sceneCamera->SetParent(&scene, gxSceneNode::kLastChild);
    sceneCamera->SetFieldOfView(90.0f);
    sceneCamera->SetClipRange(1.0f, 1000.0f);
    display.SetViewport(&viewport);
    display.SetCamera(sceneCamera);
    info = std::make_unique<gmRenderingInfo>(display, nullptr, 0);
    creature.SetBoundingVolumeTree(gxBoundingVolume(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f));
    creature.KeepTransformAllocated();
  }
  void TearDown() override {
    info.reset();
    Switcher::TearDown();
  }
  // Places the creature on the X axis by its squared distance, the measure in which the limits are
  // given: 30000 is about 173 away.
  void PlaceAtSquaredDistance(float d2) {
    mlTransform at;
    at.SetTranslation(mlVector3D(std::sqrt(d2), 0.0f, 0.0f));
    creature.SetLocalToParentTransform(at);
  }

  gxScene scene;
  gxCamera* sceneCamera = nullptr;
  gxSceneDisplay display;
  std::unique_ptr<gmRenderingInfo> info;
  gxSceneNode creature;
};

TEST_F(SensorFade, WithTheSensorOnCreaturesFadeFromTenThousandAndVanishBeyond49600) {
  gmCreatureEffectSwitcher::s_vitrionSensorOverride = true;
  struct Case {
    float d2;
    bool drawn;
    float fade;
  };
  // For a radius of 1 the expected fades fit (50000 - d2) / 40000, at most 1: 30000 gives 0.5 and
  // 49000 gives 0.025. The creature is dropped beyond 49600, shortly before that line reaches 0.
  const Case cases[] = {{100.0f, true, 1.0f},     {10000.0f, true, 1.0f},  {30000.0f, true, 0.5f},
                        {49000.0f, true, 0.025f}, {49700.0f, false, 0.0f}, {90000.0f, false, 0.0f}};
  for (const Case& c : cases) {
    PlaceAtSquaredDistance(c.d2);
    gmCreatureEffectSwitcher switcher(&creature);
    EXPECT_EQ(switcher.AdjustEffectsForFade(), c.drawn) << c.d2;
    if (c.drawn) {
      EXPECT_NEAR(switcher.GetFade(), c.fade, 1e-3f) << c.d2;
    }
    NotingSwitcher noting(&creature);
    EXPECT_EQ(CullAndDraw(noting).size(), c.drawn ? 1u : 0u) << c.d2;
  }
  // A bigger creature starts fading further away.
  creature.SetBoundingVolumeTree(gxBoundingVolume(mlVector3D(0.0f, 0.0f, 0.0f), 3.0f));
  // With a radius of 1 this distance would give (50000 - 29000) / 40000 = 0.525; with 3 the fade
  // has not begun.
  PlaceAtSquaredDistance(29000.0f);
  gmCreatureEffectSwitcher big(&creature);
  EXPECT_TRUE(big.AdjustEffectsForFade());
  EXPECT_FLOAT_EQ(big.GetFade(), 1.0f);
}

TEST_F(SensorFade, ThePlayerNeverFadesAndNoCreatureFadesWithTheSensorOff) {
  PlaceAtSquaredDistance(1.0e6f);
  gmCreatureEffectSwitcher creatureSwitcher(&creature);
  EXPECT_TRUE(creatureSwitcher.AdjustEffectsForFade());
  EXPECT_FLOAT_EQ(creatureSwitcher.GetFade(), 1.0f);
  gmCreatureEffectSwitcher::s_vitrionSensorOverride = true;
  gmCreatureEffectSwitcher player(&creature);
  player.SetPlayer(true);
  EXPECT_TRUE(player.AdjustEffectsForFade());
  // 0.5 is the value a new switcher starts with: for the player the call returns true and leaves
  // the fade alone, while the other creature's was set to 1.
  EXPECT_FLOAT_EQ(player.GetFade(), 0.5f) << "untouched";
}

// Warp tunnel and teleport.

TEST(WarpTunnel, TheTunnelTurnsTowardsTheCamerasSideAndACameraInTheGatesPlaneTakesTheNegativeTurn) {
  const mlVector3D gate(10.0f, 0.0f, 0.0f);
  struct Case {
    mlVector3D camera;
    bool positive;
  };
  // The gate faces along Y: the camera's side is its Y relative to the tunnel's centre.
  const Case cases[] = {{mlVector3D(10.0f, -20.0f, 7.0f), true},
                        {mlVector3D(10.0f, 20.0f, 7.0f), false},
                        {mlVector3D(-40.0f, 0.0f, 3.0f), false}};
  for (const Case& c : cases) {
    // All three cameras give height 7 for a gate at 0, so the centre's height does not follow the
    // camera. The last argument drives the size: 0.5 gives 0.4 here and 1.0 gives 0.75 below.
    const auto placement = gmCreatureEffectSwitcher::PlaceTunnel(gate, mlQuaternionIdentity, c.camera, 0.5f);
    EXPECT_EQ(placement.positiveTurn, c.positive) << c.camera.y;
    EXPECT_FLOAT_EQ(placement.position.z, 7.0f);
    EXPECT_FLOAT_EQ(placement.ringOffset.y, c.positive ? 0.01f : -0.01f);
    EXPECT_FLOAT_EQ(placement.scale, 0.4f);
    const mlQuaternion expected(mlAxis::Z, c.positive ? 1.5708f : -1.5708f);
    EXPECT_NEAR(placement.rotation.z, expected.z, 1e-6f);
    EXPECT_NEAR(placement.rotation.w, expected.w, 1e-6f);
  }
  // A gate turned a quarter about Z: the side follows its own Y, which lies along world X.
  const mlQuaternion turned(mlAxis::Z, mlPi / 2.0f);
  const auto turn = [&](const mlVector3D& camera) {
    return gmCreatureEffectSwitcher::PlaceTunnel(gate, turned, camera, 0.0f).positiveTurn;
  };
  // At x = 40 and x = -20 the cameras stand 30 to either side of the gate at x = 10, so the turns
  // must differ. Moving along the gate's plane or in height, as in the next check, must not change
  // the turn.
  EXPECT_NE(turn(mlVector3D(40.0f, 0.0f, 7.0f)), turn(mlVector3D(-20.0f, 0.0f, 7.0f)));
  EXPECT_EQ(turn(mlVector3D(40.0f, 0.0f, 7.0f)), turn(mlVector3D(40.0f, 25.0f, -3.0f)));
  EXPECT_FLOAT_EQ(gmCreatureEffectSwitcher::PlaceTunnel(gate, turned, mlVector3DZero, 1.0f).scale, 0.75f);
}

TEST_F(Switcher, TheTunnelIsFiledAroundThePlayerOnlyWhileTheGateIsDrawn) {
  gmCreatureWarpGate gate(nullptr);
  struct Case {
    bool render;
    bool inTunnel;
    bool duringWarp;
    int phase0;  // entries in phase 0
    int phase1;
    int phase6;
    Entries drawn;
  };
  // The tunnel models are not loaded here: their sub-lists are filed but empty, so only the player's entries
  // draw.
  const Case cases[] = {
      {true, true, false, 5, 0, 1, {{0, -94}}}, {true, false, false, 4, 0, 1, {}},
      {true, false, true, 4, 1, 1, {{1, 0}}},   {false, true, false, 0, 0, 0, {}},
      {false, false, true, 0, 1, 0, {{1, 0}}},
  };
  gmCreatureWarpGate::s_activeWarpGate = &gate;
  for (const Case& c : cases) {
    gmCreatureWarpGate::s_renderWarpGateEffect = c.render;
    NotingSwitcher player(&creatureNodes[0]);
    player.SetPlayer(true);
    player.SetDrawInTunnel(c.inTunnel);
    player.SetDrawDuringWarp(c.duringWarp);
    const Entries drawn = CullAndDraw(player);
    // A drawn gate files four entries in phase 0 and one in phase 6. Being in the tunnel adds the
    // player as a fifth in phase 0 with index -94, and drawing during the warp adds the usual
    // entry in phase 1. That last one is filed even when the gate is not drawn.
    EXPECT_EQ(list->GetPhaseNodeCount(0), c.phase0);
    EXPECT_EQ(list->GetPhaseNodeCount(1), c.phase1);
    EXPECT_EQ(list->GetPhaseNodeCount(6), c.phase6);
    EXPECT_EQ(drawn, c.drawn);
    if (!c.drawn.empty() && c.drawn[0].second == -94) {
      EXPECT_EQ(player.codes, (std::vector<int>{0}));
    }
  }
  // Another creature at the gate is drawn as ever.
  gmCreatureWarpGate::s_renderWarpGateEffect = true;
  NotingSwitcher creature(&creatureNodes[0]);
  EXPECT_EQ(CullAndDraw(creature), (Entries{{1, 0}}));
  EXPECT_EQ(list->GetPhaseNodeCount(0), 0);
}

TEST_F(Switcher, TheTunnelPassesSetTheirCodeTextureAndScrollAndMinus95ClearsDepth) {
  // The manager must exist and have compiled its state blocks before the passes can be compared
  // with them; TearDown shuts it down.
  gmCreatureEffectsManager::Startup();
  gmCreatureEffectsManager::s_instance->CompileStateBlocks();
  gmCreatureEffectSwitcher player(&creatureNodes[0]);
  player.SetPlayer(true);
  // The shock makes a fall-through visible: its code 4 shows up at an index that is not a tunnel
  // pass.
  player.SetEffect(CreatureEffect_Shock);
  Cull(player, 3);
  struct Case {
    int index;
    int code;
    float u;
    float v;
    int textureBlock;  // the manager's state block the pass draws with (0: none)
  };
  // The game clock is not running here: the scroll is at 0.
  const Case cases[] = {{-90, 13, 0.0f, 0.0f, 9}, {-91, 13, 0.0f, 0.0f, 10}, {-92, 13, 0.0f, 0.05f, 11},
                        {-94, 0, 0.0f, 0.0f, 0},  {-95, 12, 0.0f, 0.0f, 0},  {-96, 13, 0.0f, 0.0f, 0}};
  const gmCreatureEffectsManager& manager = *gmCreatureEffectsManager::s_instance;
  // If blocks 9 and 10 were the same object, the comparisons below could not tell those passes
  // apart; the test device returns distinct ones.
  ASSERT_NE(manager.GetStateBlockOrNull(9), manager.GetStateBlockOrNull(10));
  for (const Case& c : cases) {
    device.ClearCalls();
    g_textureTransform = mlMatrix4x4Identity;
    // A scroll of 9 that none of the cases expects, so a 0 afterwards was written by the pass.
    g_textureTransform.row3 = mlVector4D(9.0f, 9.0f, 0.0f, 1.0f);
    // The pass runs twice, once directly and once inside PreRender. That is why -95 shows two
    // ClearViewport calls.
    EXPECT_TRUE(player.PreRender_WarpTunnel(0, c.index)) << c.index;
    player.PreRender(0, c.index);
    EXPECT_EQ(list->GetRenderMode(), c.code) << c.index;
    EXPECT_EQ(list->GetTextureTransformStateBlock(),
              c.textureBlock != 0 ? manager.GetStateBlockOrNull(c.textureBlock) : nullptr)
        << c.index;
    if (c.code == 13) {
      EXPECT_FLOAT_EQ(g_textureTransform.row3.x, c.u) << c.index;
      EXPECT_FLOAT_EQ(g_textureTransform.row3.y, c.v) << c.index;
    }
    EXPECT_EQ(device.CallsNamed("ClearViewport").size(), c.index == -95 ? 2u : 0u) << c.index;
    player.PostRender(0, c.index);
    EXPECT_EQ(list->GetRenderMode(), 0);
    EXPECT_EQ(list->GetTextureTransformStateBlock(), nullptr);
  }
  EXPECT_FALSE(player.PreRender_WarpTunnel(0, -93));
  player.PreRender(1, 1);
  EXPECT_EQ(list->GetRenderMode(), 4) << "-93 is no pass: the entry takes the effect's look";
  player.PostRender(1, 1);
  gmCreatureEffectSwitcher creature(&creatureNodes[0]);
  creature.SetEffect(CreatureEffect_Shock);
  Cull(creature, 3);
  creature.PreRender(0, -95);
  EXPECT_EQ(list->GetRenderMode(), 4) << "only the player has tunnel passes";
  creature.PostRender(0, -95);
}

TEST(Teleport, TheSpheresGrowToHalfAtTheMiddleAndSevenTenthsAtTheEnd) {
  // Up to the middle the scale equals p; after it the rest grows at 0.4 of that rate, so 0.75
  // gives 0.5 + 0.25 x 0.4 = 0.6. The last case is p in the frame of the switch, counter -1 over
  // 80 frames, held at 0.
  const std::pair<float, float> cases[] = {{0.0f, 0.0f},  {0.25f, 0.25f}, {0.5f, 0.5f},
                                           {0.75f, 0.6f}, {1.0f, 0.7f},   {-1.0f / 80.0f, 0.0f}};
  for (const auto& [p, scale] : cases) EXPECT_FLOAT_EQ(gmCreatureEffectSwitcher::TeleportSphereScale(p), scale) << p;
  // Each sphere of a ring stays within the ring's amplitude of the centre on every axis.
  const mlVector3D centre(3.0f, -2.0f, 1.0f);
  for (float a : {-0.2f, 0.1f, 0.5f, 0.8f}) {
    // At a = -0.2 the amplitude is 0.2 - 0.36 = -0.16, hence the absolute value in the bounds.
    const float amplitude = 0.2f + 1.8f * a;
    for (int i = 0; i < gmCreatureEffectSwitcher::c_sphereCount; ++i) {
      const mlVector3D s = gmCreatureEffectSwitcher::TeleportSpherePosition(centre, a, i);
      EXPECT_LE(std::fabs(s.x - centre.x), std::fabs(amplitude) + 1e-3f);
      EXPECT_LE(std::fabs(s.y - centre.y), std::fabs(amplitude) + 1e-3f);
      EXPECT_LE(std::fabs(s.z - centre.z), std::fabs(amplitude) + 1e-3f);
    }
  }
}

TEST_F(Switcher, TheTeleportShowsForEightyFramesThenNothingUntilTheEffectChanges) {
  NotingSwitcher switcher(&creatureNodes[0]);
  switcher.SetEffect(CreatureEffect_Teleport);
  Cull(switcher, 3);
  EXPECT_EQ(list->GetPhaseNodeCount(5), 4) << "filed in the frame of the switch (counter -1)";
  // The counter starts at -1, so 81 updates bring it to 80 and p = 80 / 80 = 1, the last frame
  // that is drawn.
  for (int i = 0; i < 81; ++i) switcher.Update();
  EXPECT_EQ(switcher.GetFrameCounter(), 80);
  Draw(switcher);
  CullAndDraw(switcher);
  EXPECT_EQ(list->GetPhaseNodeCount(5), 4) << "p = 1";
  EXPECT_EQ(switcher.codes, (std::vector<int>{8, 8}));
  // One update more gives 81 / 80. The effect is still current, but nothing is filed until another
  // effect is set.
  switcher.Update();
  EXPECT_TRUE(CullAndDraw(switcher).empty()) << "p > 1";
  EXPECT_EQ(list->GetNodeCount(), 3) << "only the caught nodes, no entry";
  switcher.SetEffect(CreatureEffect_None);
  EXPECT_EQ(CullAndDraw(switcher), (Entries{{1, 0}}));
}

// Stealth-suit defaults.

TEST_F(Switcher, TheCreatureEffectsManagerFillsBothStealthSuitDefaults) {
  // SetUp has already filled both sets, so they are emptied first; otherwise the checks could pass
  // without Startup doing anything.
  g_defaultStealthSuitParameters = gmStealthSuitParameters();
  g_defaultPlayerStealthSuitParameters = gmStealthSuitParameters();
  gmCreatureEffectsManager::Startup();
  struct Case {
    const gmStealthSuitParameters* p;
    float on;
    float outEnd;
    gxColor fadeInStart;
    gxColor colourOn;
  };
  const Case cases[] = {
      {&g_defaultStealthSuitParameters, -3.0f, -5.0f, gxColor(1.8f, 1.6f, 1.6f, 0.75f),
       gxColor(1.5f, 1.4f, 1.4f, 0.35f)},
      {&g_defaultPlayerStealthSuitParameters, -1.2f, -2.0f, gxColor(1.5f, 1.4f, 1.4f, 0.75f),
       gxColor(1.0f, 1.0f, 1.0f, 0.25f)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.p->fadeInFrames, 30);
    EXPECT_EQ(c.p->fadeOutFrames, 15);
    EXPECT_FLOAT_EQ(c.p->refractionFadeInStart, -5.0f);
    EXPECT_FLOAT_EQ(c.p->refractionOn, c.on);
    EXPECT_FLOAT_EQ(c.p->refractionFadeOutEnd, c.outEnd);
    EXPECT_FLOAT_EQ(c.p->refractionRevealed, -20.0f);
    EXPECT_EQ(c.p->colourFadeInStart, c.fadeInStart);
    EXPECT_EQ(c.p->colourOn, c.colourOn);
    EXPECT_EQ(c.p->colourFadeOutEnd, gxColor(0.6f, 0.6f, 0.6f, 0.5f));
    EXPECT_EQ(c.p->colourRevealed, gxColor(1.9f, 1.9f, 1.4f, 0.9f));
    EXPECT_FLOAT_EQ(c.p->shadowIntensityOn, 0.3f);
    EXPECT_FLOAT_EQ(c.p->revealAmount, 0.0f);
  }
  gmCreatureEffectSwitcher switcher;
  // A new switcher points at the general set; the player's has to be given with
  // SetStealthParameters.
  EXPECT_EQ(switcher.GetStealthParameters(), &g_defaultStealthSuitParameters);
}

}  // namespace creatureEffectSwitcherTest
