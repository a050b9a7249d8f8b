// The shader registry, group loading, shader blocks and the per-draw list and context uploads.
#include "graphics/device/GX_ShaderManager.h"

#include "graphics/device/GX_MicroManager.h"
#include "graphics/device/GX_MicrocodeShaderManager.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_Shader.h"
#include "graphics/device/GX_ShaderGroup.h"
#include "graphics/device/GX_Shader_Grass.h"
#include "graphics/device/GX_Shader_TransformClip.h"
#include "tests/support/TS_PlatformReset.h"
#include "tests/support/TS_RenderDeviceState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// A shader that counts its context uploads.
class CountingShader : public gxShader {
 public:
  // The size is what the manager uses to place contexts one after another; it matters in the
  // packing test and is left at 1 elsewhere.
  explicit CountingShader(int size = 1) { SetContextSize(size); }
  // Counts without writing to the list, so whatever the list gains during a draw in these tests
  // comes from the manager itself.
  void LoadContext() override { ++loads; }
  int loads = 0;
};

class ShaderManagerTest : public ::testing::Test {
 protected:
  // The DMA buffers and an open display list transfer come before the manager starts, because the
  // tests read the list through currentVU1Task.
  void SetUp() override {
    tsResetPlatform();
    gxPS2Internal_InitialiseDMABuffers();
    BeginDisplayListDmaTransfer(false);
    gxShaderManager::Startup();
    g_shaderSourceChanges = 0;
  }
  // Also runs after tests that never called InitMicrocodeManager, so shutting down an empty
  // registry has to work; delete on a null pointer does nothing. Clearing the pointer keeps the
  // next teardown from deleting the same object twice.
  void TearDown() override {
    gxShaderManager::Shutdown();
    gxxMicrocodeShaderManager::Shutdown();
    delete vu1MicroManager;
    vu1MicroManager = nullptr;
    tsResetPlatform();
  }
};

TEST_F(ShaderManagerTest, RegistryHoldsTheEngineShadersAndKeepsTheFirstOfAName) {
  InitMicrocodeManager();
  const char* const names[] = {"DefaultLighting",
                               "DiffuseLightingQuadric",
                               "ShaderConstantMaterialWithVertexColor",
                               "ShaderInstanceGroup",
                               "ShaderTransformSprite",
                               "ShaderDualTransformSprite",
                               "ShaderParticlePhysics",
                               "ShaderConstantMaterial",
                               "ShaderMeshEnvelope",
                               "ShaderMeshVertexTween",
                               "TextureTransform",
                               "ShaderAlphaFog",
                               "ShaderDualTexture",
                               "ShaderLineClip",
                               "ShaderDualTransform",
                               "ShaderDualTextureDualTransform",
                               "ShaderGrass",
                               "DefaultTransformClip"};
  EXPECT_EQ(gxxMicrocodeShaderManager::GetShaderCount(), 18);
  for (const char* name : names) {
    const gxShader* shader = gxxMicrocodeShaderManager::FindShaderByStandardName(name);
    ASSERT_NE(shader, nullptr) << name;
    // The single reference is the registry's own; a lookup by name adds none, so callers that keep
    // the shader must take a reference themselves.
    EXPECT_EQ(shader->GetReferenceCount(), 1) << name;
    EXPECT_EQ(shader->GetProgramAddress(), 0) << name;
  }
  // Names are matched with their case.
  EXPECT_EQ(gxxMicrocodeShaderManager::FindShaderByStandardName("defaultlighting"), nullptr);
  const gxShader* clip = gxxMicrocodeShaderManager::FindShaderByStandardName("DefaultTransformClip");
  // The ID also appears in the shader's name, as the two digits in parentheses.
  EXPECT_EQ(clip->GetID(), 3);
  EXPECT_EQ(clip->GetFixedContextAddress(), 13);
  EXPECT_EQ(std::string(clip->GetName().c_str()), "gxShader_TransformClip(03)");
  EXPECT_EQ(rendererMicrocode, vu1MicroManager->Upload(4));

  gxShader* grass = gxxMicrocodeShaderManager::FindShaderByStandardName("ShaderGrass");
  // Static because a member function of a local class cannot use the automatic variables of the
  // enclosing function.
  static int destroyed = 0;
  struct SecondGrass : gxShader_Grass {
    ~SecondGrass() override { ++destroyed; }
  };
  // The registry owns what it is handed, even when the name is taken: the newcomer is destroyed
  // during the call, while the first instance and the count of 18 stay. A caller must not touch
  // the pointer afterwards.
  gxxMicrocodeShaderManager::RegisterShaderInstance("ShaderGrass", new SecondGrass, 99);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(gxxMicrocodeShaderManager::FindShaderByStandardName("ShaderGrass"), grass);
  EXPECT_EQ(gxxMicrocodeShaderManager::GetShaderCount(), 18);
}

TEST_F(ShaderManagerTest, LoadingNumbersSourcesAndReloadingTheCurrentGroupIsSilent) {
  InitMicrocodeManager();
  // Neither source has data behind it; numbering and marking work without any.
  gxShaderContextSource<int> shared(nullptr), own(nullptr);
  gxShader a, b;
  // The two local shaders borrow the IDs of registered ones, so loading the group can find real
  // microprograms for them and give them program addresses.
  a.SetID(gxxMicrocodeShaderManager::FindShaderByStandardName("ShaderConstantMaterial")->GetID());
  b.SetID(gxxMicrocodeShaderManager::FindShaderByStandardName("DefaultLighting")->GetID());
  a.AddContextSource(&shared);
  b.AddContextSource(&own);
  b.AddContextSource(&shared);
  gxShaderGroup group;
  group.AddShader(&a);
  group.AddShader(&b);
  gxShaderManager::LoadShaderGroup(group);
  // Bits are handed out in the order the sources are first met: shared gets bit 0 through a, own
  // gets bit 1 through b. When b lists shared again, it keeps its bit, so the mask of b is 2 | 1 =
  // 3 and that of a is 1.
  EXPECT_EQ(shared.GetChangeBit(), 1u);
  EXPECT_EQ(own.GetChangeBit(), 2u);
  EXPECT_EQ(a.GetSourceMask(), 1u);
  EXPECT_EQ(b.GetSourceMask(), 3u);
  EXPECT_GE(a.GetProgramAddress(), 0);
  // A new group marks everything as changed, since bits recorded under the previous numbering mean
  // nothing for the new one.
  EXPECT_EQ(g_shaderSourceChanges, ~0u);

  const std::uint32_t* before = currentVU1Task;
  // Cleared so that a second load which marked the sources again would be noticed; the list
  // pointer shows in the same way whether anything was uploaded.
  g_shaderSourceChanges = 0;
  gxShaderManager::LoadShaderGroup(group);
  EXPECT_EQ(currentVU1Task, before);
  EXPECT_EQ(g_shaderSourceChanges, 0u);
  // Another group takes the bits back.
  gxShaderManager::LoadShaderGroup(g_nullShaderGroup);
  // A source outside the current group has no bit, so changing it marks nothing until a group
  // containing it is loaded.
  EXPECT_EQ(own.GetChangeBit(), 0u);
}

TEST_F(ShaderManagerTest, BlocksEncodeTheActiveListInGroupIndices) {
  CountingShader s[5];
  gxShaderGroup group;
  for (CountingShader& shader : s) group.AddShader(&shader);
  gxShaderManager::LoadShaderGroup(group);
  // Count 3; indices 4, 0, 2.
  const unsigned int block = 3 | (4u << 3) | (0u << 9) | (2u << 15);
  gxShaderManager::SetShaderBlock(block);
  // The block has a three-bit count and then six bits for each slot, starting at bits 3, 9 and 15.
  // Here it is 3 + 32 + 0 + 65536 = 65571. Slot 0 holds index 4 and slot 2 holds index 2, so the
  // slots keep the order of the block, not that of the group.
  EXPECT_EQ(gxShaderManager::GetActiveShader(0), &s[4]);
  EXPECT_EQ(gxShaderManager::GetActiveShader(2), &s[2]);
  EXPECT_EQ(gxShaderManager::GetActiveShader(3), nullptr);
  EXPECT_EQ(gxShaderManager::GetShaderBlock(), block);
  // Clearing a slot ends the list there: slot 2 goes along with slot 1, one shader is left, and
  // the block shrinks to 1 + 32 = 33.
  gxShaderManager::SetActiveShader(1, nullptr);
  EXPECT_EQ(g_activeShaderCount, 1);
  EXPECT_EQ(gxShaderManager::GetShaderBlock(), 1u | (4u << 3));
}

TEST_F(ShaderManagerTest, ListPacksContextsAndForcesEveryContextOnce) {
  // The sizes differ so that a wrong offset shows in the list. In group order the indices are
  // fixed 0, first 1, second 2 and idle 3.
  CountingShader fixed(9), first(3), second(10), idle(1);
  fixed.SetFixedContextAddress(13);
  first.SetProgramAddress(100);
  gxShaderContextSource<int> source(nullptr), idleSource(nullptr);
  first.AddContextSource(&source);
  idle.AddContextSource(&idleSource);
  gxShaderGroup group;
  for (gxShader* shader : {static_cast<gxShader*>(&fixed), static_cast<gxShader*>(&first),
                           static_cast<gxShader*>(&second), static_cast<gxShader*>(&idle)}) {
    group.AddShader(shader);
  }
  gxShaderManager::LoadShaderGroup(group);
  // Active order is first, second, fixed. Putting the fixed context last shows that its address 13
  // stands apart from the packing of the others.
  const unsigned int block = 3 | (1u << 3) | (2u << 9) | (0u << 15);
  // The start of the list has to be taken before the draw, which moves currentVU1Task on.
  const std::uint32_t* list = currentVU1Task;
  gxShaderManager::PrepareDraw(block);
  // Tag CNT of 2 qw, STCYCL, UNPACK V2-32 of 4 elements to 4; count, then (program, context) pairs.
  const std::vector<std::uint32_t> expected = {0x10000002, 0,  0x01000404, 0x64040004, 3,          0,
                                               100,        53, 0xFFFFFFFF, 56,         0xFFFFFFFF, 13};
  // Packing starts at 53 for first, whose size of 3 puts second at 56. The idle shader is not
  // active and takes no entry. A shader without a program address is listed as -1, which reads as
  // 0xFFFFFFFF here.
  EXPECT_EQ(std::vector<std::uint32_t>(list, list + expected.size()), expected);
  EXPECT_EQ(first.loads + second.loads + fixed.loads, 3);

  // Nothing changed: nothing sent. A change of an idle shader's source: still nothing.
  gxShaderManager::PrepareDraw(block);
  idleSource.MarkChanged();
  gxShaderManager::PrepareDraw(block);
  // The total of 3 includes the idle shader, so it proves both that the active ones were not sent
  // again and that the idle one was not sent at all.
  EXPECT_EQ(first.loads + second.loads + fixed.loads + idle.loads, 3);
  source.MarkChanged();
  gxShaderManager::PrepareDraw(block);
  // Only first has this source in its mask, so it alone loads again; second has no sources and
  // stays at the one forced upload.
  EXPECT_EQ(first.loads, 2);
  EXPECT_EQ(second.loads, 1);
  // Activated later, the idle shader sends its context although its source has not changed since.
  gxShaderManager::PrepareDraw(1 | (3u << 3));
  EXPECT_EQ(idle.loads, 1);
}

TEST_F(ShaderManagerTest, LimitsLeftToCallersAreFatal) {
  gxShaderGroup group;
  // Holds the sources by pointer so that their addresses stay valid while the vector grows; the
  // shader keeps those addresses.
  std::vector<std::unique_ptr<gxShaderContextSource<int>>> sources;
  gxShader many;
  // One source more than the 32 bits of the change mask can tell apart. They must be distinct
  // objects, because a source listed twice shares one bit.
  for (int i = 0; i < 33; ++i) {
    sources.push_back(std::make_unique<gxShaderContextSource<int>>(nullptr));
    many.AddContextSource(sources.back().get());
  }
  group.AddShader(&many);
  EXPECT_EXIT(gxShaderManager::LoadShaderGroup(group), ::testing::ExitedWithCode(1), "more than 32 context sources");
  EXPECT_EXIT(gxShaderManager::SetActiveShader(4, &many), ::testing::ExitedWithCode(1), "slot 4 is outside 0..3");
  // The three-bit count can express up to 7, but there are four slots, so 5 is a block that can be
  // encoded and still has to be refused. Each of these checks runs in a child process, which lets
  // the test continue after a fatal error.
  EXPECT_EXIT(gxShaderManager::SetShaderBlock(5), ::testing::ExitedWithCode(1), "asks for 5 active shaders");
}

TEST(DeviceShaders, DefaultGroupGivesEachVertexFormatItsBlock) {
  tsResetRenderDeviceState();
  // The shader manager is started before the device, whose startup builds the default group, and
  // is shut down after the device is gone.
  gxShaderManager::Startup();
  auto device = std::make_unique<gxRenderDevicePS2>();
  device->Startup();
  ASSERT_NE(g_defaultShaderGroup, nullptr);
  EXPECT_EQ(device->GetShaderGroup(), g_defaultShaderGroup);
  EXPECT_EQ(g_shaderGroupForDualTransform, g_defaultShaderGroup);
  // Decodes a block into the shaders' standard names.
  auto names = [&](unsigned int block) {
    // Makes the block active on the device, so each call of this helper replaces the active list
    // left by the one before.
    device->SetShaderBlock(block);
    std::vector<std::string> out;
    // Reading ends at the first empty slot or after the fourth, the highest number of active
    // shaders.
    for (int k = 0; k < 4 && device->GetShader(k) != nullptr; ++k)
      out.emplace_back(device->GetShader(k)->GetName().c_str());
    return out;
  };
  const std::string clip = "gxShader_TransformClip(03)";
  const std::vector<std::string> pnt =
      names(g_defaultShaderGroup->GetVertexFormatShaderBlock(static_cast<gxVertexFormat>(6)));
  ASSERT_EQ(pnt.size(), 2u);
  // Compares the 15 characters up to the parenthesis, so the light shader's ID is left open while
  // its type is checked.
  EXPECT_EQ(pnt[0].substr(0, 15), "gxShader_Light(");
  EXPECT_EQ(pnt[1], clip);
  EXPECT_EQ(names(g_defaultShaderGroup->GetVertexFormatShaderBlock(static_cast<gxVertexFormat>(3))),
            std::vector<std::string>{clip});
  EXPECT_EQ(names(g_defaultShaderGroup->GetVertexFormatShaderBlock(static_cast<gxVertexFormat>(1))).size(), 2u);
  // Dual-field mode: no blocks for two texture sets.
  EXPECT_EQ(g_defaultShaderGroup->GetVertexFormatShaderBlock(static_cast<gxVertexFormat>(9)), 0u);
  EXPECT_EQ(names(g_shadersForDualPNT).size(), 3u);
  gxShader* light = device->CreateShader("DefaultLighting");
  EXPECT_EQ(light->GetReferenceCount(), 3);  // registry, device, this
  // Gives back the reference that CreateShader took; the registry and the device still hold
  // theirs.
  device->DeleteShader(light);
  // An unknown name gives null and is not fatal, so callers have to check the result.
  EXPECT_EQ(device->CreateShader("NoSuchShader"), nullptr);
  // Shutdown has to clear the global default group and empty the registry while the device object
  // still exists; the device itself is destroyed afterwards.
  device->Shutdown();
  EXPECT_EQ(g_defaultShaderGroup, nullptr);
  EXPECT_EQ(gxxMicrocodeShaderManager::GetShaderCount(), 0);
  device.reset();
  gxShaderManager::Shutdown();
  tsResetRenderDeviceState();
}

}  // namespace
