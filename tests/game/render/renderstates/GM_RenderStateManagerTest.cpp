// The render-state manager's queues and frame brackets, the regulated environment and its switcher, the
// reduced block with its builder and archive, and the two tables.
#include "game/render/renderstates/GM_GenericInterfaceReduced_RenderStateBlock.h"
#include "game/render/renderstates/GM_RegulatedRenderStateEnvironment.h"
#include "game/render/renderstates/GM_RenderStateBlockArchive.h"
#include "game/render/renderstates/GM_RenderStateBlockBuilder.h"
#include "game/render/renderstates/GM_RenderStateBlockChange.h"
#include "game/render/renderstates/GM_RenderStateManager.h"
#include "game/render/renderstates/GM_RenderStateRegulationsSwitcher.h"
#include "game/render/renderstates/GM_RenderStateUtil.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every change applied, as (block, kind), in order.
std::vector<std::pair<void*, int>> g_applied;

// The manager reports here when a change is applied, not when it is queued, so an empty g_applied
// means that everything set so far is still waiting. Only the block's address and the kind are
// kept; tests that need the values install their own observer.
void Observe(const gmRenderStateBlockChange& change) {
  g_applied.emplace_back(change.stateBlock, change.kind);
}

// Gives each test a fresh manager with an empty log. The device is declared before the manager, so
// it is built first and destroyed last, and outlives the manager even if TearDown is not reached.
class RenderStateManager : public ::testing::Test {
 protected:
  void SetUp() override {
    g_applied.clear();
    gmRenderStateBlockChange::s_observer = &Observe;
    manager = std::make_unique<gmRenderStateManager>();
    // Drops any calls recorded while the manager was being built, because several tests compare
    // the device's whole call list and must start from nothing.
    device.ClearCalls();
  }
  void TearDown() override {
    // The manager goes while the observer is still installed, and the log is emptied last, so
    // nothing recorded during destruction reaches the next test.
    manager.reset();
    gmRenderStateBlockChange::s_observer = nullptr;
    g_applied.clear();
  }

  // Filters out texture, material and render-state calls. Pushing a regulation also applies the
  // base state, so tests that care only about depth options read this list instead of Calls().
  std::vector<std::string> Options() const { return device.CallsNamed("SetRenderOption"); }

  tsRecordingDevice device;
  std::unique_ptr<gmRenderStateManager> manager;
  // Only the addresses of these two matter: they tell blocks apart in the queues and, cast, serve
  // as texture pointers further down. Their values are not read here.
  int blockA = 0;
  int blockB = 0;
};

// The opacity change is set between the two blend changes yet comes out first, a frame ahead of
// both. Order therefore holds among changes with the same delay, not across them: {B, 4} after one
// BeginFrame, then {A, 0} and {B, 1} after the second.
TEST_F(RenderStateManager, BlendChangesWaitTwoFramesColourChangesOne) {
  manager->RenderStateBlock_SetPixelBlend(&blockA, 4);
  manager->RenderStateBlock_SetOpacity(&blockB, 0.5f);
  manager->RenderStateBlock_SetTextureBlend(&blockB, 1);
  manager->BeginFrame();  // frame n + 1
  EXPECT_EQ(g_applied, (std::vector<std::pair<void*, int>>{{&blockB, 4}}));
  g_applied.clear();
  manager->BeginFrame();  // frame n + 2
  EXPECT_EQ(g_applied, (std::vector<std::pair<void*, int>>{{&blockA, 0}, {&blockB, 1}}));
  g_applied.clear();
  // A third frame must add nothing, which shows that applied changes leave their queue and are not
  // replayed.
  manager->BeginFrame();
  EXPECT_TRUE(g_applied.empty());
}

TEST_F(RenderStateManager, TheFiveSettersQueueTheirKindWithTheirValue) {
  struct Seen {
    int kind;
    gxColor colour;
    int pixelBlend;
    int textureBlend;
  };
  // Static so that the lambda below can reach it without a capture. It outlives the test body,
  // hence the clear before use when tests are repeated in one process.
  static std::vector<Seen> seen;
  seen.clear();
  gmRenderStateBlockChange::s_observer = [](const gmRenderStateBlockChange& c) {
    seen.push_back({c.kind, c.colour, c.pixelBlend, c.textureBlend});
  };
  manager->RenderStateBlock_SetMaterialDiffuseAndOpacity(&blockA, gxColor(0.1f, 0.2f, 0.3f, 0.4f));
  manager->RenderStateBlock_SetMaterialDiffuseNoOpacity(&blockA, gxColor(0.5f, 0.6f, 0.7f, 0.8f));
  // Opacity alone travels as a colour: 0.25 arrives as the fourth argument of gxColor, with the
  // other three at 1.
  manager->RenderStateBlock_SetOpacity(&blockA, 0.25f);
  manager->RenderStateBlock_SetPixelBlend(&blockA, 9);
  manager->RenderStateBlock_SetTextureBlend(&blockA, 1);
  // Two frames are needed to see all five. The first applies the colour kinds 2, 3 and 4, the
  // second the blend kinds 0 and 1; the indices of seen match the call order only because the
  // colour setters were called first.
  manager->BeginFrame();
  manager->BeginFrame();
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].kind, 2);
  EXPECT_EQ(seen[0].colour, gxColor(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(seen[1].kind, 3);
  EXPECT_EQ(seen[2].kind, 4);
  // Opacity in the first component, 1 in the others.
  EXPECT_EQ(seen[2].colour, gxColor(1.0f, 1.0f, 1.0f, 0.25f));
  EXPECT_EQ(seen[3].kind, 0);
  EXPECT_EQ(seen[3].pixelBlend, 9);
  // A change carries a value in the blend field it does not set: 2 for the texture blend here, and
  // 0 for the pixel blend in the texture change below. A reader must look at the kind before using
  // either field.
  EXPECT_EQ(seen[3].textureBlend, 2);
  EXPECT_EQ(seen[4].kind, 1);
  EXPECT_EQ(seen[4].textureBlend, 1);
  EXPECT_EQ(seen[4].pixelBlend, 0);
  // The getters do not read back what the setters sent. Pixel blend 9 and texture blend 1 have
  // both been applied to blockA, yet these return 0, 2 and opaque white.
  EXPECT_EQ(manager->RenderStateBlock_GetPixelBlend(&blockA), 0);
  EXPECT_EQ(manager->RenderStateBlock_GetTextureBlend(&blockA), 2);
  EXPECT_EQ(manager->RenderStateBlock_GetMaterialDiffuseAndOpacity(&blockA), gxColor(1.0f, 1.0f, 1.0f, 1.0f));
}

TEST_F(RenderStateManager, TheChangePastAFullQueueAppliesAtOnceAfterItsBlocksQueuedOnes) {
  manager->RenderStateBlock_SetPixelBlend(&blockA, 1);  // goes to the current queue at the next frame
  // Moves blockA's change from the next queue to the current one without applying it, so that
  // blockA has changes in both queues when the overflow comes.
  manager->BeginFrame();
  g_applied.clear();
  // Even values of i go to blockA and odd ones to blockB, so the 512 places are split 256 to each
  // block and the next queue is exactly full, with nothing applied yet.
  for (int i = 0; i < gmRenderStateManager::kCapacity; ++i)
    manager->RenderStateBlock_SetPixelBlend(i % 2 == 0 ? &blockA : &blockB, 2);
  EXPECT_TRUE(g_applied.empty());
  EXPECT_EQ(manager->GetNextCount(), gmRenderStateManager::kCapacity);
  manager->RenderStateBlock_SetTextureBlend(&blockA, 1);  // the 513th
  // blockA's one change of the current queue, its 256 of the next, then the new one; none of blockB's.
  ASSERT_EQ(g_applied.size(), 1u + 256u + 1u);
  for (const auto& [block, kind] : g_applied) EXPECT_EQ(block, &blockA);
  // The new change must come last. Were it applied ahead of blockA's older queued ones, those
  // would later overwrite the newer setting.
  EXPECT_EQ(g_applied.back().second, 1);
  // Those applied are not applied again; blockB's wait their turn.
  g_applied.clear();
  // This frame finds only blockA's spent change in the current queue and moves blockB's 256 up
  // from the next queue; the following frame applies them.
  manager->BeginFrame();
  EXPECT_TRUE(g_applied.empty());
  manager->BeginFrame();
  EXPECT_EQ(g_applied.size(), 256u);
  for (const auto& [block, kind] : g_applied) EXPECT_EQ(block, &blockB);
}

// Overflow flushes only the block being changed. The full queue holds 512 changes for blockA and
// none for blockB, so just the new change is applied and blockA's stay queued.
TEST_F(RenderStateManager, AFullColourQueueAppliesTheNextColourChangeAtOnce) {
  for (int i = 0; i < gmRenderStateManager::kCapacity; ++i) manager->RenderStateBlock_SetOpacity(&blockA, 0.5f);
  EXPECT_TRUE(g_applied.empty());
  manager->RenderStateBlock_SetOpacity(&blockB, 0.5f);
  EXPECT_EQ(g_applied, (std::vector<std::pair<void*, int>>{{&blockB, 4}}));
}

// The whole list is compared, repeats included, so skipping a call as redundant would fail here.
// Order matters near the end: state 8, which carries the pixel blend, is set to 2 before state 17
// and to 11 before state 21, and then goes back to 0.
TEST_F(RenderStateManager, BaseStateGivesBothDrawingContextsTheSameBaseThenTheDefaults) {
  manager->ApplyBaseState();
  const std::vector<std::string> expected = {
      "SetTexture(0, 0x0)",
      "SetMaterial(" + tsRecordingDevice::Pointer(&gxMaterialDefault) + ")",
      "SetRenderState(8, 0)",
      "SetRenderState(4, 2)",
      "SetRenderState(7, 1)",
      "SetRenderState(24, 0)",
      "SetRenderState(16, 1)",
      "SetRenderState(8, 0)",
      "SetRenderState(4, 2)",
      "SetRenderState(7, 1)",
      "SetRenderState(16, 0)",
      "SetRenderOption(7, 1)",
      "SetRenderOption(6, 1)",
      "SetRenderState(8, 2)",
      "SetRenderState(17, 1)",
      "SetRenderState(8, 11)",
      "SetRenderState(21, 1)",
      "SetRenderState(8, 0)",
  };
  EXPECT_EQ(device.Calls(), expected);
  device.ClearCalls();
  manager->InitialiseDevice();
  ASSERT_FALSE(device.Calls().empty());
  EXPECT_EQ(device.Calls()[0], "SetRenderOption(13, 0)");
}

// The regulated environment.

TEST_F(RenderStateManager, UnregulatedOptionsGoStraightToTheDeviceEveryTime) {
  gmRegulatedRenderStateEnvironment& environment = *gmRegulatedRenderStateEnvironment::GetInstance();
  // The depth counts the base entry, so a fresh environment stands at 1 rather than 0. That entry
  // is unregulated, which is why the repeated call below reaches the device twice.
  EXPECT_EQ(environment.GetDepth(), 1);
  environment.SetRenderOption(gmRegulatedRenderOption_DepthWrite, false);
  environment.SetRenderOption(gmRegulatedRenderOption_DepthWrite, false);
  environment.ResetRenderOption(gmRegulatedRenderOption_DepthWrite);
  EXPECT_EQ(Options(), (std::vector<std::string>{"SetRenderOption(7, 0)", "SetRenderOption(7, 0)",
                                                 "SetRenderOption(7, 1)"}));
  device.ClearCalls();
  // Outside regulated mode the option named is the one that changes.
  environment.SetRenderOption(gmRegulatedRenderOption_DepthTest, false);
  environment.ResetRenderOption(gmRegulatedRenderOption_DepthTest);
  EXPECT_EQ(Options(), (std::vector<std::string>{"SetRenderOption(6, 0)", "SetRenderOption(6, 1)"}));
}

// A setting of 0 forces an option off, 1 forces it on and 2 leaves it free. On the device, depth
// test is option 6 and depth write is option 7.
TEST_F(RenderStateManager, ARegulationForcesItsOptionsAndSkipsRedundantCalls) {
  gmRegulatedRenderStateEnvironment& environment = *gmRegulatedRenderStateEnvironment::GetInstance();
  gmRenderStateRegulations r;
  r.regulated = 1;
  r.settings[gmRegulatedRenderOption_DepthTest] = 1;
  r.settings[gmRegulatedRenderOption_DepthWrite] = 2;
  environment.PushRegulations(r);
  // The base state first (its own depth calls), then depth test forced on; depth write left free.
  const std::vector<std::string> calls = device.Calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls.front(), "SetTexture(0, 0x0)");
  EXPECT_EQ(calls.back(), "SetRenderOption(6, 1)");
  // For a free option the environment's record reads 2, not known, even though the base state has
  // just set option 7. The first value set is therefore sent whatever it is, and only the repeat
  // after it is skipped.
  EXPECT_EQ(environment.GetDeviceValue(gmRegulatedRenderOption_DepthWrite), 2);
  device.ClearCalls();
  environment.SetRenderOption(gmRegulatedRenderOption_DepthWrite, false);
  environment.SetRenderOption(gmRegulatedRenderOption_DepthWrite, false);
  EXPECT_EQ(Options(), (std::vector<std::string>{"SetRenderOption(7, 0)"}));
  device.ClearCalls();
  // A free option is not put back; a forced one is, once.
  environment.ResetRenderOption(gmRegulatedRenderOption_DepthWrite);
  // Forcing does not block a later set: the 0 still reaches the device. It is the reset that
  // restores the forced 1, and the second reset sends nothing because the record already holds 1.
  environment.SetRenderOption(gmRegulatedRenderOption_DepthTest, false);
  environment.ResetRenderOption(gmRegulatedRenderOption_DepthTest);
  environment.ResetRenderOption(gmRegulatedRenderOption_DepthTest);
  EXPECT_EQ(Options(), (std::vector<std::string>{"SetRenderOption(6, 0)", "SetRenderOption(6, 1)"}));
  device.ClearCalls();
  // Popping back to the base: not regulated, so nothing is applied.
  environment.PopRegulations();
  EXPECT_TRUE(device.Calls().empty());
  EXPECT_EQ(environment.GetDepth(), 1);
}

// The two calls must stay paired around the subtree: an unmatched pre-call would leave the stack
// one deeper, and an unmatched post-call would try to pop the base.
TEST_F(RenderStateManager, TheSwitcherPushesBeforeItsSubtreeAndPopsAfter) {
  gmRenderStateRegulations r;
  r.regulated = 1;
  r.settings[0] = 0;
  r.settings[1] = 0;
  gmRenderStateRegulationsSwitcher switcher(r);
  EXPECT_EQ(switcher.GetDisplayListIndex(), 29);
  switcher.PreRenderTree();
  EXPECT_EQ(gmRegulatedRenderStateEnvironment::GetInstance()->GetDepth(), 2);
  EXPECT_EQ(Options().back(), "SetRenderOption(7, 0)");
  switcher.PostRenderTree();
  EXPECT_EQ(gmRegulatedRenderStateEnvironment::GetInstance()->GetDepth(), 1);
}

using RenderStateManagerDeathTest = RenderStateManager;

// EXPECT_EXIT runs its statement in a child process, so the pushes made there leave this process's
// stack at depth 1. The base plus seven pushes fills the eight places, and the eighth push is
// fatal.
TEST_F(RenderStateManagerDeathTest, TheStackHoldsEightEntriesAndItsBase) {
  gmRegulatedRenderStateEnvironment& environment = *gmRegulatedRenderStateEnvironment::GetInstance();
  gmRenderStateRegulations r;
  EXPECT_EXIT(
      {
        for (int i = 0; i < 8; ++i) environment.PushRegulations(r);
      },
      ::testing::ExitedWithCode(1), "regulation stack full at depth 8");
  EXPECT_EXIT(environment.PopRegulations(), ::testing::ExitedWithCode(1), "pop at depth 1");
  for (int i = 0; i < 7; ++i) environment.PushRegulations(r);
  EXPECT_EQ(environment.GetDepth(), 8);
  for (int i = 0; i < 7; ++i) environment.PopRegulations();
  EXPECT_EQ(environment.GetDepth(), 1);
}

// Reduced blocks.

TEST_F(RenderStateManager, AReducedBlockSetsEachValueToAnotherFirst) {
  const auto* texture = reinterpret_cast<const gxTexture*>(&blockB);
  gmGenericInterfaceReduced_RenderStateBlock block;
  block.Initialise(texture, gxMaterialDefault, 4, 0, 0, false, true);
  // The counter is global and is not reset between tests, so only its growth by one can be
  // checked.
  const std::uint32_t count = g_gmRenderStateBlockApplyCount;
  block.Apply();
  EXPECT_EQ(g_gmRenderStateBlockApplyCount, count + 1);
  const std::string t = tsRecordingDevice::Pointer(texture);
  EXPECT_EQ(device.Calls(),
            (std::vector<std::string>{"SetTexture(0, 0x0)", "SetTexture(0, " + t + ")", "SetRenderState(8, 5)",
                                      "SetRenderState(8, 4)", "SetRenderState(7, 1)", "SetRenderState(7, 0)",
                                      "SetRenderOption(6, 1)", "SetRenderOption(6, 0)", "SetRenderOption(7, 1)",
                                      "SetRenderState(4, 1)", "SetRenderState(4, 2)"}));
  // Inside a regulation the depth calls go through the environment, first.
  gmRenderStateRegulations r;
  r.regulated = 1;
  r.settings[0] = r.settings[1] = 2;
  gmRegulatedRenderStateEnvironment::GetInstance()->PushRegulations(r);
  // Drops the base state applied by the push. Both options are free and their recorded values
  // unknown, so all three depth calls of the next Apply get through: 6 to 1, 6 to 0, 7 to 1.
  device.ClearCalls();
  block.Apply();
  EXPECT_EQ(device.Calls(),
            (std::vector<std::string>{"SetRenderOption(6, 1)", "SetRenderOption(6, 0)", "SetRenderOption(7, 1)",
                                      "SetTexture(0, 0x0)", "SetTexture(0, " + t + ")", "SetRenderState(8, 5)",
                                      "SetRenderState(8, 4)", "SetRenderState(7, 1)", "SetRenderState(7, 0)",
                                      "SetRenderState(4, 1)", "SetRenderState(4, 2)"}));
  gmRegulatedRenderStateEnvironment::GetInstance()->PopRegulations();
}

TEST_F(RenderStateManager, TheBuilderCarriesOnlyWhatTheBlockKeeps) {
  gmRenderStateBlockBuilder builder;
  EXPECT_EQ(builder.GetMaterial().ambient, gxColor(0.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(builder.GetMaterial().diffuse, gxColor(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(builder.GetFilterMode(), 1);
  EXPECT_EQ(builder.GetTextureBlend(), 0);
  // The caller owns what Build returns, hence the unique_ptr. The builder stays usable and is set
  // up again below for a second, separate block.
  std::unique_ptr<gmGenericInterfaceReduced_RenderStateBlock> fresh(builder.Build());
  EXPECT_EQ(fresh->GetTexture(), nullptr);
  EXPECT_EQ(fresh->GetPixelBlend(), 0);
  EXPECT_TRUE(fresh->GetDepthTest());
  EXPECT_TRUE(fresh->GetDepthWrite());
  EXPECT_EQ(fresh->GetFilterMode(), 1) << "bilinear, as the builder starts";
  const auto* texture = reinterpret_cast<const gxTexture*>(&blockA);
  // Each value read back below differs from the fresh block's, for example filter 1 to 0 and pixel
  // blend 0 to 10, so one that was not carried over would show.
  builder.QuickSetup(texture, gxMaterialDefault, 10, 0, 1, false, false);
  std::unique_ptr<gmGenericInterfaceReduced_RenderStateBlock> block(builder.Build());
  EXPECT_EQ(block->GetTexture(), texture);
  EXPECT_EQ(block->GetPixelBlend(), 10);
  EXPECT_EQ(block->GetFilterMode(), 0) << "the filter is carried";
  EXPECT_FALSE(block->GetDepthTest());
  EXPECT_FALSE(block->GetDepthWrite());
}

TEST_F(RenderStateManager, TheArchiveSortsItsEntriesAndInitialisesEveryBlockInOrder) {
  static std::vector<std::pair<std::string, int>> made;
  made.clear();
  static const gmRenderStateBlockArchive::Record zeta{"Zeta"};
  static const gmRenderStateBlockArchive::Record alpha{"Alpha"};
  auto initZeta = [](gmGenericInterfaceReduced_RenderStateBlock& b, int i) {
    made.emplace_back("Zeta", i);
    b.Initialise(nullptr, gxMaterialDefault, 4, 0, 0, true, false);
  };
  auto initAlpha = [](gmGenericInterfaceReduced_RenderStateBlock& b, int i) {
    made.emplace_back("Alpha", i);
    b.Initialise(nullptr, gxMaterialDefault, 2, 0, 0, true, true);
  };
  {
    // Zeta is listed first, but Alpha's two blocks take places 0 and 1 and Zeta's one takes place
    // 2, three in all. The index handed to an initialiser counts within its own entry, so Zeta
    // gets 0, not 2.
    gmRenderStateBlockArchive archive({{&zeta, 1, initZeta}, {&alpha, 2, initAlpha}});
    EXPECT_EQ(gmRenderStateBlockArchive::GetInstance(), &archive);
    EXPECT_EQ(archive.GetBlockCount(), 3);
    EXPECT_EQ(made, (std::vector<std::pair<std::string, int>>{{"Alpha", 0}, {"Alpha", 1}, {"Zeta", 0}}));
    EXPECT_EQ(archive.GetBlocks()[2].GetPixelBlend(), 4);
  }
  // The archive registers itself as the instance while it lives; leaving the scope clears that, so
  // no pointer to the dead archive remains.
  EXPECT_EQ(gmRenderStateBlockArchive::GetInstance(), nullptr);
  gmRenderStateBlockArchive empty;
  EXPECT_EQ(empty.GetBlockCount(), 0);
}

TEST(RenderStateTables, NamesAndPixelBlendCategories) {
  EXPECT_STREQ(gmRenderStateUtil::GetRenderStateName(0), "ClipStatus");
  EXPECT_STREQ(gmRenderStateUtil::GetRenderStateName(9), "AtaientLight");
  EXPECT_STREQ(gmRenderStateUtil::GetRenderStateName(30), "AntialiasJitterType");
  // Names exist for states 0 to 30. Beyond that the result is null, which callers must check
  // before using it as a string.
  EXPECT_EQ(gmRenderStateUtil::GetRenderStateName(31), nullptr);
  const struct {
    int mode;
    const char* name;
    int category;
  } cases[] = {{0, "Opaque", 0}, {2, "Alpha", 21}, {6, "AlphaThreshold", 11}, {15, "DestinationAlpha", 21},
               {16, "", 11},     {-1, "", 11}};
  // Modes outside the table, such as 16 and -1, share one fallback entry with an empty name and
  // category 11. AlphaThreshold has category 11 too, so the category alone does not reveal an
  // unknown mode.
  for (const auto& c : cases) {
    const gmPixelBlendProperties& p = gmGetPixelBlendProperties(c.mode);
    EXPECT_STREQ(p.name, c.name) << c.mode;
    EXPECT_EQ(p.category, c.category) << c.mode;
  }
  EXPECT_EQ(&gmGetPixelBlendProperties(16), &gmGetPixelBlendProperties(-1));
}

}  // namespace
