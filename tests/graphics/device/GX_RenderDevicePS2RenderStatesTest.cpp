// Render states, options and values of the console device, and its state blocks.
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_PS2RenderStates.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_PS2StateBlock.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_RenderStateBlockUtility.h"
#include "graphics/device/GX_RenderStateManager.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_ShaderManager.h"
#include "graphics/device/GX_TextureChange.h"
#include "platform/ee/EE_Memory.h"
#include "tests/support/TS_RenderDeviceState.h"
#include "tests/support/TS_TaskBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// GS register addresses as they appear in the high half of an A+D write. For the registers that
// exist once per drawing context, context 2's address is one above context 1's, which later tests
// rely on when they write kTEX0_1 + 1 or kCLAMP_1 + 1.
constexpr unsigned long kALPHA_1 = 0x42;
constexpr unsigned long kALPHA_2 = 0x43;
constexpr unsigned long kTEST_1 = 0x47;
constexpr unsigned long kTEST_2 = 0x48;
constexpr unsigned long kCLAMP_1 = 0x08;
constexpr unsigned long kFRAME_1 = 0x4C;
constexpr unsigned long kZBUF_1 = 0x4E;
constexpr unsigned long kTEX0_1 = 0x06;
constexpr unsigned long kTEX1_1 = 0x14;
// The depth half of TEST: bit 16 enables the depth test and bits 17-18 hold the method, here 2
// (GEQUAL). The alpha test fills the bits below, so expected values are formed by OR-ing the two
// parts.
constexpr std::uint64_t kDepthOn = 0x50000;

// Every register write the device makes, in order.
std::vector<std::pair<unsigned long, std::uint64_t>> s_writes;
void RecordWrites(const gxPS2_GSPacketQuadword* packet, int quadwords) {
  // Quadword 0 is the DMA tag with its VIF codes and quadword 1 the GIF tag, so the register
  // writes start at index 2. Each one has the data in its low half and the register address in its
  // high half.
  for (int i = 2; i < quadwords; ++i) s_writes.emplace_back(packet[i].high, packet[i].low);
}

using Writes = std::vector<std::pair<unsigned long, std::uint64_t>>;

// A device as after start-up, not started: register writes recorded, the frame's states reset.
class RenderStates : public ::testing::Test {
 protected:
  // The flags, the allocator, the register table and the writer are process-wide, so they are put
  // into a known state for each test. The recorder is installed last, so nothing written while the
  // states are initialised turns up in a test's first Taken().
  void SetUp() override {
    s_writes.clear();
    g_ps2StateBlocksEnabled = false;
    g_enableTextureClamp = true;
    g_stateBlockAllocator.Reset();
    g_stateBlockMax = 20000;
    device = std::make_unique<gxRenderDevicePS2>();
    // TEST is put together from these two parts per stage, so both must be known before a test can
    // expect an exact value.
    for (int stage = 0; stage < 2; ++stage) {
      g_ps2TestDepthPart[stage] = kDepthOn;
      g_ps2TestAlphaPart[stage] = gxPS2_alphaTestAlwaysPass;
    }
    device->InitialiseRenderStateMultistageInfo();
    device->InitialiseRenderStateArray();
    gxPS2Internal_RenderStateRegisterTable::depthBufferEnabled = true;
    // Entry 1 is what enabling the depth test puts into TEST. The options test sees it come back
    // as kDepthOn.
    gxPS2Internal_RenderStateRegisterTable::depthTestArray[1] = kDepthOn;
    gxPS2_SetGSPacketWriter(RecordWrites);
  }
  // The recorder is taken out before the device is destroyed, so the destructor's writes cannot
  // reach s_writes.
  void TearDown() override {
    gxPS2Internal_RenderStateRegisterTable::depthBufferEnabled = false;
    gxPS2_SetGSPacketWriter(nullptr);
    device.reset();
    g_stateBlockAllocator.Reset();
    g_ps2StateBlocksEnabled = false;
  }
  // The writes since the last call.
  std::vector<std::pair<unsigned long, std::uint64_t>> Taken() { return std::exchange(s_writes, {}); }

  std::unique_ptr<gxRenderDevicePS2> device;
};

TEST_F(RenderStates, AlphaBlendWritesAlphaAndTestOnceOnly) {
  device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Alpha);
  // 0x44 selects (source - destination) * source alpha + destination. 0x1B is an enabled alpha
  // test (bit 0), method 5, GEQUAL (bits 1-3), against reference 1 (bits 4-11). The repeated call
  // below must write nothing, because the cached state already has that value.
  EXPECT_EQ(Taken(), (Writes{{kALPHA_1, 0x44}, {kTEST_1, kDepthOn | 0x1B}}));
  device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Alpha);
  EXPECT_TRUE(Taken().empty());
}

TEST_F(RenderStates, PixelBlendRowsGiveAlphaAndAlphaTest) {
  // The low byte of ALPHA holds four 2-bit selectors and bits 32 up hold a fixed factor, where
  // 0x80 is 1.0: 0x80000000A8 is plain source colour times 1.0. In the test column 0x40B is GEQUAL
  // 64 and 0x81B is GEQUAL 129. 0x7F7 is method 3, LEQUAL, against 127, which for whole numbers
  // equals less than 128.
  const struct {
    int mode;
    std::uint64_t alpha;
    std::uint64_t test;  // alpha part
  } cases[] = {
      {gxPixelBlend_Opaque, 0x80000000A8, 0x00B},
      {gxPixelBlend_AlphaPremultiplied, 0x8000000048, 0x80B},
      {gxPixelBlend_Multiply, 0xA9, 0x00B},
      {gxPixelBlend_Add, 0x8000000068, 0x01B},
      {gxPixelBlend_AlphaThreshold, 0x80000000A8, 0x40B},
      {gxPixelBlend_MultiplyAlpha2X, 0x89, 0x81B},  // state 19 at 1: against 129
      {gxPixelBlend_AddAlpha, 0x8000000048, 0x01B},
      {gxPixelBlend_AlphaMultiplyDestination, 0x09, 0x003},
      {gxPixelBlend_Subtract, 0x8000000062, 0x01B},
      {gxPixelBlend_AlphaInverse, 0x01, 0x7F7},  // LESS, 128 - 1
      {gxPixelBlend_SubtractAlpha, 0x8000000042, 0x01B},
      {gxPixelBlend_DestinationAlpha, 0x80000000A8, 0x00B},  // outside 0..14: the opaque row
      {99, 0x80000000A8, 0x00B},
  };
  for (const auto& c : cases) {
    // Moves the cached state off the case's mode so that the next call counts as a change, and
    // Taken() drops what this step wrote. The cache goes by the state's value, not by the register
    // contents: the opaque case must write although -1, also outside the table, has just selected
    // the same row.
    device->SetRenderState(gxRenderState_PixelBlend, -1);
    Taken();
    device->SetRenderState(gxRenderState_PixelBlend, c.mode);
    EXPECT_EQ(Taken(), (Writes{{kALPHA_1, c.alpha}, {kTEST_1, kDepthOn | c.test}})) << "mode " << c.mode;
  }
}

TEST_F(RenderStates, AReferenceChangeUnderItsModeTestsGreater) {
  device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Alpha);
  Taken();
  device->SetRenderState(gxRenderState_PixelBlend_StraightAlphaMin, 10);
  // 0xAD is method 6, GREATER, against 10. Changing the reference while its mode is active gives a
  // stricter comparison than selecting the mode, which uses GEQUAL.
  EXPECT_EQ(Taken(), (Writes{{kTEST_1, kDepthOn | 0xAD}}));
  device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Add);
  Taken();
  device->SetRenderState(gxRenderState_PixelBlend_StraightAlphaMin, 20);
  // Add does not use this reference, so the new value is stored without a register write. It takes
  // effect when Alpha is selected again below: 0x14B is GEQUAL 20, since 0x14 is 20.
  EXPECT_TRUE(Taken().empty());
  device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Alpha);
  EXPECT_EQ(Taken(), (Writes{{kALPHA_1, 0x44}, {kTEST_1, kDepthOn | 0x14B}}));
  // State 19 is offset by 128 under MultiplyAlpha2X.
  device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_MultiplyAlpha2X);
  Taken();
  device->SetRenderState(gxRenderState_PixelBlend_MultiplyAlpha2XMin, 2);
  // 2 + 128 = 130 = 0x82, and the low digit D is again an enabled GREATER test.
  EXPECT_EQ(Taken(), (Writes{{kTEST_1, kDepthOn | 0x82D}}));
}

TEST_F(RenderStates, StageOneHasItsOwnSlotsAndRegisters) {
  device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Add);
  device->SetRenderState(gxRenderState_TextureStage, 1);
  Taken();
  // Pixel blend has one slot per stage, so the Add set on stage 0 must not show through here.
  EXPECT_EQ(device->GetRenderState(gxRenderState_PixelBlend), gxPS2_renderStateUnset);
  // Stage 1's state 17 starts at 0.
  device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Alpha);
  // Stage 1 goes to the context 2 registers. With its reference at 0 the test becomes GEQUAL 0,
  // which passes every alpha.
  EXPECT_EQ(Taken(), (Writes{{kALPHA_2, 0x44}, {kTEST_2, kDepthOn | 0x00B}}));
  // A state that is not multistage is shared.
  device->SetRenderState(gxRenderState_CullMode, 2);
  device->SetRenderState(gxRenderState_TextureStage, 0);
  EXPECT_EQ(device->GetRenderState(gxRenderState_PixelBlend), gxPixelBlend_Add);
  EXPECT_EQ(device->GetRenderState(gxRenderState_CullMode), 2);
}

// CLAMP keeps the horizontal wrap mode in bits 0-1 and the vertical one in bits 2-3, with 1
// meaning clamp. Mode 3 clamps both ways (1 | 4 = 5), while mode 2 gives 1 and mode 1 gives 4, so
// the mode's bits are swapped on the way. Mode 7 gives 0, so an unknown mode repeats and is not
// masked down to 3.
TEST_F(RenderStates, ClampFollowsTheModeUnlessClampingIsOff) {
  const struct {
    int mode;
    std::uint64_t clamp;
  } cases[] = {{3, 5}, {2, 1}, {1, 4}, {0, 0}, {7, 0}};
  for (const auto& c : cases) {
    device->SetRenderState(gxRenderState_TextureClamp, -1);
    Taken();
    device->SetRenderState(gxRenderState_TextureClamp, c.mode);
    EXPECT_EQ(Taken(), (Writes{{kCLAMP_1, c.clamp}})) << "mode " << c.mode;
  }
  g_enableTextureClamp = false;
  // The switch is looked at when the state is set. Mode 3 differs from the 7 left by the loop, so
  // the call gets past the cache and writes 0 where it wrote 5 before.
  device->SetRenderState(gxRenderState_TextureClamp, 3);
  EXPECT_EQ(Taken(), (Writes{{kCLAMP_1, 0}}));
}

TEST_F(RenderStates, TextureBlendAndFilterRewriteTex0AndTex1) {
  // An arbitrary pattern in the register shadow, with bits 35-36 clear. The blend function
  // occupies those two bits, so the expected value shows that the rest of TEX0 is carried over
  // untouched.
  g_ps2GSRegisterArray[kTEX0_1] = 0x123456789ull;
  g_textureChange = gxTextureChange();
  device->SetRenderState(gxRenderState_TextureBlend, 4);  // highlight2
  EXPECT_EQ(Taken(), (Writes{{kTEX0_1, 0x123456789ull | (3ull << 35)}}));
  device->SetRenderState(gxRenderState_TextureFilter, 0);
  device->SetRenderState(gxRenderState_TextureFilter, 1);
  // The filter settings lie in bits 5-8, the mask 0x1E0. The first expected value is worked out
  // from the shadow after both calls, so it relies on the second write leaving the other bits as
  // they were. The second value is exact.
  EXPECT_EQ(Taken(), (Writes{{kTEX1_1, g_ps2GSRegisterArray[kTEX1_1] & ~0x1E0ull}, {kTEX1_1, 0xA0}}));
}

TEST_F(RenderStates, WriteMaskGoesToFbmskInGsOrderAndDropsAlphaOn24Bit) {
  g_ps2GSRegisterArray[kFRAME_1] = 0x1234;
  device->SetRenderState(gxRenderState_FrameBufferWriteMask, 0x00FF0000);  // red only
  // FBMSK is the upper half of FRAME, and a set bit there blocks writing. The state is ARGB with
  // set bits meaning write, while the GS keeps red in the lowest byte: red only, 0x00FF0000,
  // becomes 0x000000FF and inverted 0xFFFFFF00. The low half, 0x1234, must survive.
  EXPECT_EQ(Taken(), (Writes{{kFRAME_1, (0xFFFFFF00ull << 32) | 0x1234}}));
  class Target : public gxRenderSurface {
   public:
    Target() : gxRenderSurface(64, 64, 24) {}
    gxTexture* GetTexture() const override { return nullptr; }
  } target;
  device->SetRenderTarget(&target);
  Taken();
  device->SetRenderState(gxRenderState_FrameBufferWriteMask, -1);
  // A mask of -1 allows all four channels, yet the 24-bit target has no alpha to store, so the
  // alpha byte of FBMSK stays blocked.
  EXPECT_EQ(Taken(), (Writes{{kFRAME_1, (0xFF000000ull << 32) | 0x1234}}));
  // The target is a local object, so the device must let go of it before the test returns.
  device->SetRenderTarget(nullptr);
}

TEST_F(RenderStates, UnsetStatesReadDeadbeefAndLeavingCompilationResendsTheShadow) {
  EXPECT_EQ(static_cast<std::uint32_t>(device->GetRenderState(gxRenderState_CullMode)), 0xDEADBEEFu);
  EXPECT_EQ(device->GetRenderState(gxRenderState_FrontBufferFormat), 3);
  // While a block is being compiled, entering the mode sends nothing. Leaving it sends the
  // shadowed registers again, so that the GS and the shadow agree.
  device->SetRenderState(gxRenderState_StateBlockMode, 1);
  EXPECT_TRUE(Taken().empty());
  device->SetRenderState(gxRenderState_StateBlockMode, 0);
  std::vector<unsigned long> registers;
  for (const auto& w : Taken()) registers.push_back(w.first);
  // 0x07 is TEX0_2, the one context 2 register in the list. Addresses and their order are compared
  // here, not the data.
  EXPECT_EQ(registers, (std::vector<unsigned long>{kALPHA_1, kTEST_1, kTEX0_1, 0x07, kCLAMP_1}));
}

TEST_F(RenderStates, OptionsWriteDepthRegistersAndValuesMarkTheLightState) {
  // Turning the depth test off does not clear its enable bit: 0x30000 keeps bit 16 set and selects
  // method 1, ALWAYS. The alpha part must come through both writes unchanged.
  device->SetRenderOption(gxRenderOption_DepthTestEnable, false);
  device->SetRenderOption(gxRenderOption_DepthTestEnable, true);
  EXPECT_EQ(Taken(),
            (Writes{{kTEST_1, 0x30000 | gxPS2_alphaTestAlwaysPass}, {kTEST_1, kDepthOn | gxPS2_alphaTestAlwaysPass}}));
  // Bit 32 of ZBUF blocks depth writes. The 0x77 shows that the buffer's address and format bits
  // are kept when that bit is switched.
  g_ps2GSRegisterArray[kZBUF_1] = 0x77;
  gxPS2Internal_RenderStateRegisterTable::depthBufferEnabled = true;
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, false);
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, true);
  // Without a depth buffer writes stay masked and the depth test passes everything.
  gxPS2Internal_RenderStateRegisterTable::depthBufferEnabled = false;
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, true);
  device->SetRenderOption(gxRenderOption_DepthTestEnable, true);
  EXPECT_EQ(Taken(), (Writes{{kZBUF_1, 0x77 | (1ull << 32)},
                             {kZBUF_1, 0x77},
                             {kZBUF_1, 0x77 | (1ull << 32)},
                             {kTEST_1, 0x30000 | gxPS2_alphaTestAlwaysPass}}));
  // The getter returns what was asked for, not what the register holds: depth writes are masked
  // for want of a depth buffer, but the option still reads true.
  EXPECT_TRUE(device->GetRenderOption(gxRenderOption_DepthWriteEnable));

  // The 32-bit vertex-colour switch set directly (as start-up does) reads back through the device, so a save,
  // set and restore around a draw leaves it on.
  g_ps2Use32BitVertexColour = true;
  const bool saved = device->GetRenderOption(gxRenderOption_VertexColour32Bit);
  device->SetRenderOption(gxRenderOption_VertexColour32Bit, false);
  EXPECT_FALSE(device->GetRenderOption(gxRenderOption_VertexColour32Bit));
  device->SetRenderOption(gxRenderOption_VertexColour32Bit, saved);
  EXPECT_TRUE(g_ps2Use32BitVertexColour);
  g_ps2Use32BitVertexColour = false;

  // The argument is a mask, not a bit number: a change to the light state ORs 4 into
  // g_shaderSourceChanges. Setting an equal value must leave the changes at 0, so a shader's
  // constants are not marked as stale without need.
  g_materialStateSource_lightState.SetChangeBit(4);
  g_shaderSourceChanges = 0;
  device->SetRenderValue(gxRenderValue_LightScale, 0.5f);
  EXPECT_EQ(g_shaderSourceChanges, 4u);
  EXPECT_EQ(g_lightState.lightScale, 0.5f);
  g_shaderSourceChanges = 0;
  device->SetRenderValue(gxRenderValue_LightScale, 0.5f);
  EXPECT_EQ(g_shaderSourceChanges, 0u);
  // The colour is packed as ARGB, so red is 0x80 = 128 and blue 0x20 = 32, each scaled by 1/255.
  device->SetRenderState(gxRenderState_AmbientColor, static_cast<int>(0xFF804020));
  EXPECT_EQ(g_shaderSourceChanges, 4u);
  EXPECT_FLOAT_EQ(g_lightState.ambient.r, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(g_lightState.ambient.b, 32.0f / 255.0f);
  EXPECT_EQ(device->GetRenderValue(gxRenderValue_AntialiasSampleRatioY), 1.0f);
  // The light state source is process-wide. Its bit is taken away again so that later tests do not
  // see marks from it.
  g_materialStateSource_lightState.SetChangeBit(0);
  g_shaderSourceChanges = 0;
}

TEST_F(RenderStates, ClipStatusMarksTheSourceOnlyWhenClippingChanges) {
  g_transformStateSource_clipStatus.SetChangeBit(2);
  g_shaderSourceChanges = 0;
  g_clipStatus = 0;
  // The status word is reduced to a 0 or 1 in g_clipStatus, and the source is marked when that
  // result changes, not when the word does. 0x10 leaves it at 0, so no mark is made.
  device->SetRenderStateClipStatus(0x10);  // inside: no clipping
  EXPECT_EQ(g_shaderSourceChanges, 0u);
  device->SetRenderStateClipStatus(0x08000000);
  EXPECT_EQ(g_clipStatus, 1);
  EXPECT_EQ(g_shaderSourceChanges, 2u);
  g_shaderSourceChanges = 0;
  // The state route ends in the same flag. 0x20 still counts as clipping, so the flag stays 1 and
  // nothing is marked; the 0 that follows clears it and marks the source once.
  device->SetRenderState(gxRenderState_ClipStatus, 0x20);
  EXPECT_EQ(g_shaderSourceChanges, 0u);
  device->SetRenderState(gxRenderState_ClipStatus, 0);
  EXPECT_EQ(g_clipStatus, 0);
  EXPECT_EQ(g_shaderSourceChanges, 2u);
  g_transformStateSource_clipStatus.SetChangeBit(0);
  g_shaderSourceChanges = 0;
}

TEST_F(RenderStates, BlocksCaptureTheShadowAndReplayByOneReference) {
  // With state blocks switched off, creation returns null instead of a block, so callers have to
  // be ready for that.
  EXPECT_EQ(device->CreateStateBlock(), nullptr);
  g_ps2StateBlocksEnabled = true;
  device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_AlphaThreshold);
  g_materialState = gxColor(0.5f, 0.25f, 1.0f, 0.75f);
  void* block = device->CreateStateBlock();
  ASSERT_NE(block, nullptr);
  // This call fills the block: it copies the shadowed registers and the current material colour,
  // so both have to be set up beforehand.
  device->GetStateBlock(block);
  EXPECT_EQ(gxRenderStateBlockUtility::GetRegisterValue(block, 0), 0x80000000A8ull);
  EXPECT_EQ(gxRenderStateBlockUtility::GetRegisterValue(block, 1), kDepthOn | 0x40B);
  // The depth part does not hide the alpha test from the decoder.
  EXPECT_EQ(gxRenderStateBlockUtility::GetPixelBlend(block), gxPixelBlend_AlphaThreshold);
  gxRenderStateBlockUtility::SetDepthTestEnable(block, false);
  // The depth part changes from 0x50000 to 0x30000, which always passes, while the alpha test
  // 0x40B stays in place.
  EXPECT_EQ(gxRenderStateBlockUtility::GetRegisterValue(block, 1), 0x3040Bull);

  // Clears the colour so that the comparison after SetStateBlock proves it came out of the block.
  g_materialState = gxColor();
  ts::TaskBuffer list;
  device->SetStateBlock(block);
  EXPECT_EQ(g_materialState, gxColor(0.5f, 0.25f, 1.0f, 0.75f));
  ASSERT_EQ(list.Used(), 1);
  // A DMA "ref" tag (id 3) for 10 quadwords at the block's own address, followed by FLUSHA and a
  // DIRECT of 10 quadwords. The list holds a pointer and no copy, so the block's memory must stay
  // intact until the transfer has read it.
  EXPECT_EQ(list.words[0], 0x3000000Au);
  EXPECT_EQ(list.words[1], platform::ee::BusAddress(block));
  EXPECT_EQ(list.words[2], 0x13000000u);
  EXPECT_EQ(list.words[3], 0x5000000Au);
  // The referenced packet is a GIF tag and nine A+D writes.
  const auto* packet = static_cast<const std::uint64_t*>(block);
  // The GIF tag has a loop count of 9, the end-of-packet bit (0x8000) and one register per loop;
  // the 0xE in the next word makes that register A+D.
  EXPECT_EQ(packet[0], 0x1000000000008009ull);
  EXPECT_EQ(packet[1], 0xEull);
  // Entries start at word 2 and take two words each, data then address. Entry 8, the last of the
  // nine, therefore has its address at word 19, and 0x34 is MIPTBP1_1.
  EXPECT_EQ(packet[2 + 2 * 8 + 1], 0x34ull);

  g_ps2StateBlocksEnabled = false;
  // Cloning works even while creation is switched off, and must leave the switch as it found it.
  void* clone = device->CloneStateBlock(block);
  ASSERT_NE(clone, nullptr);
  EXPECT_FALSE(g_ps2StateBlocksEnabled);
  EXPECT_EQ(std::memcmp(clone, block, sizeof(gxPS2StateBlock)), 0);
  // Source and destination may be the same block. Optimising also drops the colour, so setting the
  // clone would no longer carry one.
  EXPECT_EQ(device->OptimiseStateBlock(clone, clone), 1);
  EXPECT_FALSE(gxPS2Internal_AsStateBlock(clone)->colourSet);
  device->DeleteStateBlock(clone);
  device->DeleteStateBlock(block);
}

// A block writes ALPHA, TEST, TEX0 and CLAMP of both contexts behind the cached states: setting one of the
// states those carry again, even to the value last set, reaches the GS once; the others stay cached.
TEST_F(RenderStates, AfterABlockTheStatesItCarriesAreSentAgainAtTheirCachedValues) {
  g_ps2StateBlocksEnabled = true;
  g_textureChange = gxTextureChange();
  // Stage 1 goes first so that the loop ends with stage 0 selected. Both stages get values that
  // differ from every case below, so the block really does overwrite them.
  for (int stage : {1, 0}) {
    device->SetRenderState(gxRenderState_TextureStage, stage);
    device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Opaque);
    device->SetRenderState(gxRenderState_TextureBlend, 0);
    device->SetRenderState(gxRenderState_TextureClamp, 0);
  }
  void* block = device->CreateStateBlock();
  ASSERT_NE(block, nullptr);
  device->GetStateBlock(block);
  const struct {
    gxRenderState state;
    int value;
    unsigned long reg[2];
  } cases[] = {
      {gxRenderState_PixelBlend, gxPixelBlend_Add, {kALPHA_1, kALPHA_2}},
      {gxRenderState_TextureBlend, 1, {kTEX0_1, kTEX0_1 + 1}},
      {gxRenderState_TextureClamp, 3, {kCLAMP_1, kCLAMP_1 + 1}},
  };
  ts::TaskBuffer list;
  for (int stage : {0, 1}) {
    device->SetRenderState(gxRenderState_TextureStage, stage);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "state " << c.state << " stage " << stage);
      // Puts the case's value in the cache. SetStateBlock then changes the register behind it, and
      // the same value set once more must not be swallowed as a repeat.
      device->SetRenderState(c.state, c.value);
      device->SetRenderState(gxRenderState_TextureFilter, 0);
      device->SetStateBlock(block);
      Taken();
      device->SetRenderState(c.state, c.value);
      const Writes sent = Taken();
      ASSERT_FALSE(sent.empty());
      // Just the first write is compared, because a state can write more than one register: pixel
      // blend sends ALPHA and then TEST.
      EXPECT_EQ(sent.front().first, c.reg[stage]);
      EXPECT_EQ(device->GetRenderState(c.state), c.value);
      device->SetRenderState(c.state, c.value);
      device->SetRenderState(gxRenderState_TextureFilter, 0);  // TEX1 is not in the block
      EXPECT_TRUE(Taken().empty());
    }
  }
  device->SetRenderState(gxRenderState_TextureStage, 0);
  device->DeleteStateBlock(block);
}

// Decoding is not the exact reverse of setting. The fixed factor is not needed for a match (0xA8
// alone is recognised), the alpha reference separates AlphaThreshold from Opaque, and 0x62, which
// Subtract writes, is reported as Opaque.
TEST_F(RenderStates, PixelBlendDecodingOfBlocks) {
  gxPS2StateBlock block{};
  const struct {
    std::uint64_t alpha;
    std::uint64_t test;
    gxPixelBlendMode mode;
  } cases[] = {
      {0xA8, 0x40B, gxPixelBlend_AlphaThreshold},
      {0x80000000A8, 0x5000B, gxPixelBlend_Opaque},
      {0x48, 0, gxPixelBlend_AddAlpha},
      {0x44, 0x5001B, gxPixelBlend_Alpha},
      {0x62, 0, gxPixelBlend_Opaque},
  };
  for (const auto& c : cases) {
    block.entries[gxPS2StateBlock_ALPHA_1].data = c.alpha;
    block.entries[gxPS2StateBlock_TEST_1].data = c.test;
    EXPECT_EQ(gxRenderStateBlockUtility::GetPixelBlend(&block), c.mode) << std::hex << c.alpha;
  }
  gxRenderStateBlockUtility::SetDiffuseAndOpacity(&block, gxColor(0.1f, 0.2f, 0.3f, 0.4f));
  // Replaces the alpha and keeps the three colour components set just before.
  gxRenderStateBlockUtility::SetOpacity(&block, 0.9f);
  EXPECT_TRUE(block.colourSet);
  EXPECT_EQ(block.colour, gxColor(0.1f, 0.2f, 0.3f, 0.9f));
}

TEST_F(RenderStates, GeometryFlagsDecideWhetherABlockCarriesItsColour) {
  // Static, because the reader is a plain function pointer: the lambda may not capture, but it can
  // use a static local.
  static unsigned int flags = 0;
  gxPS2Internal_SetGeometrySetFlagsReader([](const gxGeometrySet*) { return flags; });
  gxPS2StateBlock block{};
  // The colour is left out when bit 0x8 is set and bit 0x4 is clear. Forcing the material
  // overrides that, as the last case shows with the same flags as the first.
  const struct {
    unsigned int flags;
    bool force;
    bool colourSet;
  } cases[] = {{0x8, false, false}, {0xC, false, true}, {0x0, false, true}, {0x8, true, true}};
  for (const auto& c : cases) {
    flags = c.flags;
    g_glintorInternal_forceMaterialEnabled = c.force;
    // The null geometry set is harmless here because the installed reader ignores its argument.
    device->ApplyGeometrySetToStateBlock(&block, nullptr);
    EXPECT_EQ(block.colourSet, c.colourSet) << c.flags;
  }
  g_glintorInternal_forceMaterialEnabled = false;
  gxPS2Internal_SetGeometrySetFlagsReader(nullptr);
}

TEST_F(RenderStates, AnExhaustedPoolIsFatal) {
  g_stateBlockMax = 2;
  g_ps2StateBlocksEnabled = true;
  void* first = device->CreateStateBlock();
  // The freed block is the next one handed out, so after the following two creations the pool of 2
  // is used up and the third call ends the program. EXPECT_EXIT runs that call in a child process,
  // which leaves this one alive.
  device->DeleteStateBlock(first);  // not running: back to the pool at once
  EXPECT_EQ(device->CreateStateBlock(), first);
  device->CreateStateBlock();
  EXPECT_EXIT(device->CreateStateBlock(), ::testing::ExitedWithCode(1), "all 2 state blocks are in use");
}

TEST_F(RenderStates, IndicesOutsideTheTablesAreFatal) {
  // Checks one bound of each table: 31 is one past the last state, and -1 is one below the first
  // value.
  EXPECT_EXIT(device->SetRenderState(static_cast<gxRenderState>(31), 1), ::testing::ExitedWithCode(1),
              "render state 31 is outside 0..30");
  EXPECT_EXIT(device->GetRenderValue(static_cast<gxRenderValue>(-1)), ::testing::ExitedWithCode(1),
              "render value -1 is outside 0..21");
}

TEST(RenderStateBlocks, BlocksDeletedWhileRunningWaitForTheirListParity) {
  tsResetRenderDeviceState();
  g_stateBlockAllocator.Reset();
  gxRenderDevicePS2 device;
  device.Startup();
  g_ps2StateBlocksEnabled = true;
  device.BeginFrame();
  void* block = device.CreateStateBlock();
  // Inside a frame the list being built may refer to the block by address, so deleting it just
  // queues it. It still counts as handed out, which is why the count below is 2 with one block in
  // use.
  device.DeleteStateBlock(block);
  EXPECT_NE(device.CreateStateBlock(), block);
  EXPECT_EQ(g_stateBlockAllocator.GetHandedOutCount(), 2);
  device.EndFrame();
  device.BeginFrame();
  device.EndFrame();
  device.BeginFrame();
  // The first frame and this one are two apart and share a parity, so the queued block has been
  // released and is handed out again. The frame between has the other parity and cannot release
  // it.
  EXPECT_EQ(device.CreateStateBlock(), block);
  device.EndFrame();
  g_ps2StateBlocksEnabled = false;
  device.Shutdown();
  // The blocks still handed out were never deleted; the reset takes them back for the next test.
  g_stateBlockAllocator.Reset();
  tsResetRenderDeviceState();
}

TEST(RenderStateBlocks, FramesResetStatesAndEndFrameCarriesTheOldValuesOver) {
  tsResetRenderDeviceState();
  gxRenderDevicePS2 device;
  device.Startup();
  // Set between frames: each frame starts without it and ends with it back.
  device.SetRenderState(gxRenderState_CullMode, 5);
  device.BeginFrame();
  EXPECT_EQ(device.GetRenderState(gxRenderState_PixelBlend), gxPixelBlend_Opaque);
  EXPECT_EQ(device.GetRenderState(gxRenderState_FrameBufferWriteMask), -1);
  EXPECT_EQ(static_cast<std::uint32_t>(device.GetRenderState(gxRenderState_CullMode)), 0xDEADBEEFu);
  EXPECT_EQ(device.GetRenderState(gxRenderState_PixelBlend_StraightAlphaMin), 1);
  // A value set inside the frame does not outlast it: EndFrame puts back the 5 from before
  // BeginFrame, not this 7.
  device.SetRenderState(gxRenderState_CullMode, 7);
  device.EndFrame();
  EXPECT_EQ(device.GetRenderState(gxRenderState_CullMode), 5);
  EXPECT_EQ(device.GetRenderState(gxRenderState_DepthBufferFormat), 1);
  device.Shutdown();
  tsResetRenderDeviceState();
}

}  // namespace
