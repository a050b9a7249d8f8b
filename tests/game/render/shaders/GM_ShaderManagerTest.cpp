// The game shader manager on the console device: its groups, blocks and per-format defaults, dual-field
// insertion, the group switcher, shared shaders and what start-up and shutdown leave on the device.
#include "game/render/shaders/GM_ShaderGroupSwitcher.h"
#include "game/render/shaders/GM_ShaderManager.h"
#include "game/render/shaders/GM_ShaderManager_PS2.h"
#include "graphics/device/GX_MicrocodeShaderManager.h"
#include "graphics/device/GX_Shader.h"
#include "graphics/device/GX_ShaderManager.h"
#include "tests/support/TS_DeviceTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The shaders a block names in the group, in chain order.
std::vector<gxShader*> Chain(gmShaderGroup group, unsigned int block) {
  gxShaderGroup* g = gmShaderManager::GetInstance()->GetShaderGroup(group);
  std::vector<gxShader*> chain;
  // A block is a packed word: the low three bits hold the number of shaders, and each following
  // six bits hold an index into the group's shaders. For example 4650 is 2 + (5 << 3) + (9 << 9),
  // so it decodes to two shaders, at indices 5 and 9, in that order.
  const unsigned int count = block & 7u;
  for (unsigned int k = 0; k < count; ++k) chain.push_back(g->GetShader(static_cast<int>((block >> (3 + 6 * k)) & 63u)));
  return chain;
}

// Looks the shader up in the registry by name, so the tests compare shader pointers, not names.
gxShader* Named(const char* name) {
  return gxxMicrocodeShaderManager::FindShaderByStandardName(name);
}

// Each test calls Start itself instead of relying on SetUp, because the dual-field choice differs
// from test to test and some tests start the manager several times. Tests that shut the manager
// down themselves are followed by the Shutdown in TearDown, so a Shutdown with nothing running has
// to be harmless.
class GameShaderManager : public tsDeviceTest<> {
 protected:
  void Start(bool betwixt) {
    // Taken before start-up, so a test can check that the device still has this group, or has it
    // back after shutdown.
    deviceGroup = device->GetShaderGroup();
    gmShaderManager::Startup(betwixt);
    // Fetched again at each start, since a test that restarts the manager must not keep the
    // pointer from the run before.
    manager = gmShaderManager::GetInstance();
  }
  void TearDown() override {
    // Shutdown gives the device its earlier group back, so it runs before the base class tears
    // down its own part.
    gmShaderManager::Shutdown();
    tsDeviceTest<>::TearDown();
  }
  unsigned int Block(gmShaderGroup group, const char* name) const { return manager->GetShaderBlock(group, name); }

  // Null until Start has run, so Block may be called only after it.
  gmShaderManager* manager = nullptr;
  gxShaderGroup* deviceGroup = nullptr;
};

TEST_F(GameShaderManager, LookupsFindBlocksByGroupAndName) {
  Start(false);
  // Start-up builds the groups but loads none, so the device keeps the group it had.
  EXPECT_EQ(manager->GetCurrentShaderGroup(), gmShaderGroup_Undefined);
  EXPECT_EQ(device->GetShaderGroup(), deviceGroup);
  EXPECT_EQ(Chain(gmShaderGroup_StaticScene, Block(gmShaderGroup_StaticScene, "ShaderLineClip")),
            (std::vector<gxShader*>{Named("ShaderLineClip")}));
  // Three kinds of miss give the same marker: a name no block has, the undefined group, and a name
  // that exists only in other groups. gmShader_HardDiffuse is missing from Creatures_Translucent1
  // but is found in Creatures_Opaque0 just below.
  EXPECT_EQ(Block(gmShaderGroup_StaticScene, "NoSuchBlock"), gmDefaultShaderBlock);
  EXPECT_EQ(Block(gmShaderGroup_Undefined, "DefaultTransformClip"), gmDefaultShaderBlock);
  EXPECT_EQ(Block(gmShaderGroup_Creatures_Translucent1, "gmShader_HardDiffuse"), gmDefaultShaderBlock);
  EXPECT_EQ(Chain(gmShaderGroup_Creatures_Opaque0, Block(gmShaderGroup_Creatures_Opaque0, "gmShader_HardDiffuse")),
            (std::vector<gxShader*>{Named("gmShader_HardDiffuse"), Named("DefaultTransformClip")}));
  EXPECT_EQ(Chain(gmShaderGroup_Effects, Block(gmShaderGroup_Effects, "gmShader_ShieldWobble")),
            (std::vector<gxShader*>{Named("gmShader_ShieldWobble"), Named("gmShader_ShieldImpact"),
                                    Named("DefaultTransformClip")}));
  // Every group but Undefined and EcosystemGrass has the two standard blocks.
  for (int g = 1; g < gmShaderGroup_Count; ++g) {
    const auto group = static_cast<gmShaderGroup>(g);
    const bool standard = group != gmShaderGroup_EcosystemGrass;
    // Comparing with the flag checks both directions: the block must be found in the ordinary
    // groups and must be absent from the grass group.
    EXPECT_EQ(Block(group, "ShaderConstantMaterial") != gmDefaultShaderBlock, standard) << gmShaderGroupName(group);
  }
  // The indices in a block mean something only within one group, so this global block is decoded
  // against EcoGlobe.
  EXPECT_EQ(Chain(gmShaderGroup_EcoGlobe, g_rectPrismShaderBlock), (std::vector<gxShader*>{Named("ShaderRectPrism")}));
}

// The front end's warp gate finds its block in the interface group (12): its own program, then both texture
// passes, then the transform; with the dual field the passes take the dual-field form.
TEST_F(GameShaderManager, TheInterfaceGroupHoldsTheWarpGatesBlock) {
  for (const bool betwixt : {false, true}) {
    SCOPED_TRACE(betwixt ? "dual field" : "single field");
    Start(betwixt);
    const unsigned int block = Block(gmShaderGroup_UI, "gmShader_WarpGate");
    ASSERT_NE(block, gmDefaultShaderBlock);
    // A name that finds nothing would put a null pointer into the expected chain, so the test
    // stops here first.
    ASSERT_NE(Named("gmShader_WarpGate"), nullptr);
    EXPECT_EQ(Chain(gmShaderGroup_UI, block),
              (std::vector<gxShader*>{Named("gmShader_WarpGate"),
                                      Named(betwixt ? "ShaderDualTextureDualTransform" : "ShaderDualTexture"),
                                      Named("DefaultTransformClip")}));
    // Only the interface group has it: the game's own warp gate asks the screen effects in vain.
    EXPECT_EQ(Block(gmShaderGroup_ScreenEffects, "gmShader_WarpGate"), gmDefaultShaderBlock);
    // A second Startup while the manager runs is fatal, so each pass has to end with its own
    // Shutdown.
    gmShaderManager::Shutdown();
  }
}

TEST_F(GameShaderManager, FormatDefaultsNamingMissingBlocksGetTheMarker) {
  Start(false);
  for (gmShaderGroup group : {gmShaderGroup_WorldEffects, gmShaderGroup_ScreenEffects, gmShaderGroup_UI}) {
    EXPECT_EQ(manager->GetShaderGroup(group)->GetVertexFormatShaderBlock(static_cast<gxVertexFormat>(13)),
              gmDefaultShaderBlock)
        << gmShaderGroupName(group);
  }
  // The same seven formats are asked of both groups. Grass gives the marker for each and Ecosystem
  // gives a real block, so the result depends on the group and not on the format number.
  for (int format : {1, 2, 3, 5, 6, 7, 13}) {
    EXPECT_EQ(manager->GetShaderGroup(gmShaderGroup_EcosystemGrass)
                  ->GetVertexFormatShaderBlock(static_cast<gxVertexFormat>(format)),
              gmDefaultShaderBlock)
        << format;
    EXPECT_NE(manager->GetShaderGroup(gmShaderGroup_Ecosystem)
                  ->GetVertexFormatShaderBlock(static_cast<gxVertexFormat>(format)),
              gmDefaultShaderBlock)
        << format;
  }
  // The static scene draws normals as constant material and colours through the transform alone.
  gxShaderGroup* scene = manager->GetShaderGroup(gmShaderGroup_StaticScene);
  // The block words themselves are compared here, not the decoded chains: a format's default is
  // the very word that a lookup by name returns.
  EXPECT_EQ(scene->GetVertexFormatShaderBlock(gxVertexFormat_PNT), Block(gmShaderGroup_StaticScene, "ShaderConstantMaterial"));
  EXPECT_EQ(scene->GetVertexFormatShaderBlock(gxVertexFormat_PCT), Block(gmShaderGroup_StaticScene, "DefaultTransformClip"));
  EXPECT_EQ(manager->GetShaderGroup(gmShaderGroup_Creatures_Opaque1)->GetVertexFormatShaderBlock(gxVertexFormat_PNT),
            Block(gmShaderGroup_Creatures_Opaque1, "gmShader_HardDiffuse"));
}

TEST_F(GameShaderManager, DualFieldPutsTheDualTransformBeforeTheLastTransformOfDualBlocks) {
  // Each case pairs a start mode with the chain it must give. gmShaderName_ColorTransformPNT
  // appears in both modes: three shaders with the single field, four with the dual field, where
  // ShaderDualTransform becomes the third and DefaultTransformClip stays last.
  // ShaderTransformSprite keeps its single shader even with the dual field on.
  const struct {
    bool betwixt;
    const char* block;
    std::vector<const char*> chain;
  } cases[] = {
      {false, "DefaultTransformClip", {"DefaultTransformClip"}},
      {true, "DefaultTransformClip", {"ShaderDualTransform", "DefaultTransformClip"}},
      {true, "gmShaderName_TextureTransformPNT",
       {"TextureTransform", "ShaderConstantMaterial", "ShaderDualTransform", "DefaultTransformClip"}},
      // A lit mesh's colour transform scales the material colour, so the material comes first.
      {true, "gmShaderName_ColorTransformPNT",
       {"ShaderConstantMaterial", "ColorTransform", "ShaderDualTransform", "DefaultTransformClip"}},
      {false, "gmShaderName_ColorTransformPNT", {"ShaderConstantMaterial", "ColorTransform", "DefaultTransformClip"}},
      {true, "gmShader_BetwixtProjectedShadow",
       {"gmShader_BetwixtProjectedShadow", "ShaderDualTextureSplitTransform", "DefaultTransformClip"}},
      {true, "ShaderTransformSprite", {"ShaderTransformSprite"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block);
    Start(c.betwixt);
    std::vector<gxShader*> expected;
    for (const char* name : c.chain) expected.push_back(Named(name));
    EXPECT_EQ(Chain(gmShaderGroup_StaticScene, Block(gmShaderGroup_StaticScene, c.block)), expected);
    // The fifth case starts with the single field right after a dual-field run, so this also
    // checks that the global flag does not stay set from one run to the next.
    EXPECT_EQ(g_gxPS2_easyDualFieldEnabled, c.betwixt);
    gmShaderManager::Shutdown();
  }
}

TEST_F(GameShaderManager, AFullChainIsLeftAsItIs) {
  Start(true);
  // CreateShaderBlocks and CreateDualPassShaderBlocks are reached through the console's manager
  // class. The cast is unchecked and holds only while the running manager is of that class.
  auto& ps2 = static_cast<gmShaderManager_PS2&>(*manager);
  gxShader* four[4] = {Named("TextureTransform"), Named("ShaderConstantMaterial"), Named("ShaderDualTransform"),
                       Named("DefaultTransformClip")};
  // Four shaders already fill a chain, so the dual field inserts nothing and the count stays 4
  // instead of becoming 5.
  ps2.CreateShaderBlocks(gmShaderGroup_StaticScene, "Four", four, 4, true);
  EXPECT_EQ(Chain(gmShaderGroup_StaticScene, Block(gmShaderGroup_StaticScene, "Four")).size(), 4u);
  // A dual-pass block is defined but never found.
  gxShader* one[4] = {Named("DefaultTransformClip")};
  ps2.CreateDualPassShaderBlocks(gmShaderGroup_StaticScene, "TwoPass", "Second", one, 1);
  EXPECT_EQ(Block(gmShaderGroup_StaticScene, "TwoPass"), gmDefaultShaderBlock);
  // The first of two definitions of a name wins.
  gxShader* lineClip[4] = {Named("ShaderLineClip")};
  // Start-up has already defined this name, with the dual transform because of Start(true). If the
  // later definition replaced it, the chain would be ShaderLineClip alone.
  ps2.CreateShaderBlocks(gmShaderGroup_StaticScene, "DefaultTransformClip", lineClip, 1, false);
  EXPECT_EQ(Chain(gmShaderGroup_StaticScene, Block(gmShaderGroup_StaticScene, "DefaultTransformClip")),
            (std::vector<gxShader*>{Named("ShaderDualTransform"), Named("DefaultTransformClip")}));
}

TEST_F(GameShaderManager, SharedShadersCountEveryGroupTheyAreIn) {
  Start(false);
  // The registry's reference, and one per group: Translucent0 and Effects.
  gxShader* membrane = Named("gmShader_Membrane");
  ASSERT_NE(membrane, nullptr);
  // One reference from the registry plus one from each of the two groups makes 3.
  EXPECT_EQ(membrane->GetReferenceCount(), 3);
  gmShaderManager::Shutdown();
  // Shutdown drops the two group references only. The registry's own reference keeps the shader
  // alive, which is why the pointer can still be read here.
  EXPECT_EQ(membrane->GetReferenceCount(), 1);
  // The device has its group of construction back.
  EXPECT_EQ(device->GetShaderGroup(), deviceGroup);
}

TEST_F(GameShaderManager, LoadingAndSwitchingRecordTheCurrentGroup) {
  Start(false);
  // Loading changes two things that must agree: the group number the manager records and the group
  // object set on the device.
  manager->LoadShaderGroup(gmShaderGroup_StaticScene);
  EXPECT_EQ(manager->GetCurrentShaderGroup(), gmShaderGroup_StaticScene);
  EXPECT_EQ(device->GetShaderGroup(), manager->GetShaderGroup(gmShaderGroup_StaticScene));
  gmShaderGroupSwitcher switcher(gmShaderGroup_EcoGlobe, 5);
  EXPECT_STREQ(switcher.GetName(), "EcoGlobe");
  EXPECT_EQ(switcher.GetDisplayListIndex(), 5);
  // StaticScene is current at this point. PostRenderTree does not bring it back, so EcoGlobe stays
  // loaded for whatever is drawn next.
  switcher.PreRenderTree();
  switcher.PostRenderTree();
  EXPECT_EQ(manager->GetCurrentShaderGroup(), gmShaderGroup_EcoGlobe);
  EXPECT_EQ(device->GetShaderGroup(), manager->GetShaderGroup(gmShaderGroup_EcoGlobe));
}

using GameShaderManagerDeathTest = GameShaderManager;

// EXPECT_EXIT runs each statement in a child process, so a fatal exit there leaves this process
// and its started manager as they were for the next check.
TEST_F(GameShaderManagerDeathTest, GroupsOutsideTheThirteenAndUnregisteredNamesAreFatal) {
  Start(false);
  // Valid groups run from 0 to 12, so 13 is the first value past the end, and -1 below tests the
  // other side.
  EXPECT_EXIT(manager->LoadShaderGroup(static_cast<gmShaderGroup>(13)), ::testing::ExitedWithCode(1),
              "shader group 13 is not one of the 13 groups");
  EXPECT_EXIT(manager->GetShaderBlock(static_cast<gmShaderGroup>(-1), "X"), ::testing::ExitedWithCode(1),
              "shader group -1");
  // The expected text is a regular expression, so the parentheses of the message are escaped.
  EXPECT_EXIT(manager->CreateManagedShader(gmShaderGroup_UI, "NobodysShader"), ::testing::ExitedWithCode(1),
              "no shader is registered as \"NobodysShader\" \\(for group UI\\)");
  // Start(false) above has already started the manager, which makes this the second start.
  EXPECT_EXIT(gmShaderManager::Startup(false), ::testing::ExitedWithCode(1), "started twice");
}

}  // namespace
