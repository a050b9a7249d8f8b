/*
 * Runs surface copies, blends, resamples, a convolution, warps and texture views against a
 * simulated GS and checks them in two ways. Packet tests save currentVU1Task, call the operation
 * and decode the registers written from that cursor on, without running the list. Pixel tests fill
 * surfaces straight in local memory, draw within a device frame and start another frame, so that
 * the list has run before pixels are read. The fixture's device logs render states, and the
 * surfaces are deleted before the base teardown.
 */
#include "graphics/device/GX_RenderSurfaceUtility.h"

#include "graphics/device/GX_DeviceRect.h"
#include "graphics/device/GX_GSMemSlot.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_RenderSurfaceTransform.h"
#include "graphics/device/GX_TexturePS2.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/gs/GS_Testing.h"
#include "tests/support/TS_DeviceTest.h"
#include "tests/support/TS_RegisterPackets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr gxPixelBlendMode kOpaque = static_cast<gxPixelBlendMode>(0);
constexpr gxPixelBlendMode kAlpha = static_cast<gxPixelBlendMode>(2);

using Write = tsRegisterWrite;

// Takes a cursor saved from currentVU1Task before the call under test and returns the first
// drawing packet after it. The failure is recorded with ADD_FAILURE because gtest's fatal
// assertions need a function that returns void.
std::vector<Write> BlendPacket(const std::uint32_t* at) {
  const auto packets = tsDrawingPackets(at);
  if (packets.empty()) {
    ADD_FAILURE() << "no blend packet";
    return {};
  }
  return packets.front();
}

std::vector<Write> Named(const std::vector<Write>& writes, std::uint64_t reg) {
  return tsNamedWrites(writes, reg);
}

// Copies the bits instead of converting the number: ST carries its coordinates as raw floats, S in
// the low word and T in the high one.
float FloatOf(std::uint32_t bits) {
  float f = 0.0f;
  std::memcpy(&f, &bits, 4);
  return f;
}

// The console device with its render states kept, so that tests see what the operations set.
class StateDevice : public gxRenderDevicePS2 {
 public:
  void SetRenderState(gxRenderState state, int value) override {
    // Logged and then forwarded, so the state still takes effect while a test can check the
    // sequence of values.
    states.push_back({static_cast<int>(state), value});
    gxRenderDevicePS2::SetRenderState(state, value);
  }
  std::vector<std::pair<int, int>> states;
};

class SurfaceUtility : public tsDeviceTest<StateDevice> {
 protected:
  void SetUp() override {
    tsDeviceTest::SetUp();
    g_hackDisableClear = true;
  }
  void TearDown() override {
    // Surfaces are deleted through the device, so this has to come before the base TearDown.
    for (gxRenderSurface* s : surfaces) device->DeleteRenderSurface(s);
    g_hackDisableClear = false;
    tsDeviceTest::TearDown();
  }
  gxRenderSurface* Surface(int width, int height, gxRenderSurfaceType type = gxRenderSurfaceType_Texture) {
    surfaces.push_back(device->CreateRenderSurface(width, height, 32, type, nullptr));
    return surfaces.back();
  }
  static std::uint32_t Block(const gxRenderSurface* s) {
    // Memory ranges are in bytes; a GS block is 256 bytes.
    return static_cast<std::uint32_t>(s->GetMemoryRange().start / 256);
  }
  // Buffer width in units of 64 pixels, rounded up: 640 gives 10, and 65 would give 2.
  static std::uint32_t Width(const gxRenderSurface* s) { return static_cast<std::uint32_t>((s->GetWidth() + 63) / 64); }
  static std::uint32_t Pixel(const gxRenderSurface* s, int x, int y) {
    return platform::gs::ReadLocalPixel(0, Block(s), Width(s), x, y);
  }
  // Writes local memory directly instead of queueing an upload, so the pixels are in place before
  // a display list runs.
  static void Fill(const gxRenderSurface* s, std::uint32_t (*pattern)(int x, int y)) {
    for (int y = 0; y < s->GetHeight(); ++y) {
      for (int x = 0; x < s->GetWidth(); ++x) platform::gs::WriteLocalPixel(0, Block(s), Width(s), x, y, pattern(x, y));
    }
  }
  // Runs what the frame drew: the list goes to DMA at the next frame's start.
  void Draw(const std::function<void()>& body) {
    device->BeginFrame();
    body();
    device->EndFrame();
    device->BeginFrame();
    device->EndFrame();
  }

  std::vector<gxRenderSurface*> surfaces;
};

// With coordinates below 64 the products stay within a byte (63 * 4 = 252), so no channel spills
// into the next and no two pixels match. Pixel (5, 9) is 0x8014240C.
std::uint32_t Pattern(int x, int y) {
  return 0x80000000u | static_cast<std::uint32_t>(x * 4) << 16 | static_cast<std::uint32_t>(y * 4) << 8 |
         static_cast<std::uint32_t>((x ^ y) & 0xFF);
}

TEST_F(SurfaceUtility, CopyReproducesTheSourceAndRestoresEveryRegisterItTouched) {
  gxRenderSurface* src = Surface(64, 64);
  gxRenderSurface* dst = Surface(64, 64);
  Fill(src, Pattern);
  device->BeginFrame();
  gxRenderSurfaceUtility::CopySurface(src, dst);
  device->EndFrame();
  // The shadow as the list leaves it; the next frame start runs the list.
  std::vector<std::uint64_t> shadow(g_ps2GSRegisterArray, g_ps2GSRegisterArray + gxPS2_GSRegisterCount);
  device->BeginFrame();
  device->EndFrame();
  // Counts mismatches over the full 32 bits, alpha included, and reports one number instead of up
  // to 4096 failures.
  int wrong = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) wrong += Pixel(dst, x, y) != Pattern(x, y);
  }
  EXPECT_EQ(wrong, 0);
  // TEX0_1, TEXA, ALPHA_1, FRAME_1, XYOFFSET_1, SCISSOR_1, ZBUF_1, TEST_1, DIMX and DTHE. A
  // register that the list changed without the shadow knowing would differ here.
  for (std::uint32_t reg : {0x06u, 0x3Bu, 0x42u, 0x4Cu, 0x18u, 0x40u, 0x4Eu, 0x47u, 0x44u, 0x45u}) {
    EXPECT_EQ(platform::gs::ReadRegister(reg), shadow[reg]) << "register 0x" << std::hex << reg;
  }
}

TEST_F(SurfaceUtility, BlendPacketCutsColumnsAndScalesTheWeight) {
  gxRenderSurface* src = Surface(640, 32, gxRenderSurfaceType_FrameBuffer);
  gxRenderSurface* dst = Surface(640, 32, gxRenderSurfaceType_FrameBuffer);
  struct Case {
    float weight;
    std::uint64_t alpha;
  };
  // The weight goes out as the vertex alpha, where 0x80 stands for 1.0. Half weight is expected as
  // 0x3F (63), not 64, so a change of rounding shows here.
  for (const Case c : {Case{1.0f, 0x80}, Case{0.5f, 0x3F}, Case{0.0f, 0}}) {
    const std::uint32_t* at = currentVU1Task;
    gxRenderSurfaceUtility::BlendSurfaceRect(src, dst, src->GetDeviceRect(), dst->GetDeviceRect(), kAlpha, c.weight);
    const std::vector<Write> writes = BlendPacket(at);
    ASSERT_EQ(Named(writes, 0x01).size(), 1u);
    EXPECT_EQ((Named(writes, 0x01)[0].value >> 24) & 0xFF, c.alpha) << "weight " << c.weight;
    // A triangle strip of 42 vertices has 21 vertical edges of two, which makes 20 columns; cut
    // evenly, 640 pixels give 32 a column.
    EXPECT_EQ(Named(writes, 0x05).size(), 42u);
    EXPECT_EQ(Named(writes, 0x02).size(), 42u);
  }
  // Without the strip optimisation, one quad.
  g_gxHackEnableBlendSurfaceRectVerticalStripOptimisation = false;
  const std::uint32_t* at = currentVU1Task;
  gxRenderSurfaceUtility::CopySurface(src, dst);
  g_gxHackEnableBlendSurfaceRectVerticalStripOptimisation = true;
  EXPECT_EQ(Named(BlendPacket(at), 0x05).size(), 4u);
}

TEST_F(SurfaceUtility, BlendModesTakeTheirAlphaAndBlendingBit) {
  gxRenderSurface* src = Surface(64, 64);
  gxRenderSurface* dst = Surface(64, 64);
  struct Case {
    int mode;
    std::uint64_t alpha;
    bool abe;
  };
  // ALPHA picks A, B, C and D, two bits apiece from bit 0, for (A - B) * C / 128 + D. Mode 2's
  // 0x44 is (source - destination) * source alpha + destination. Modes 0 and 4 take C from the
  // fixed value 0x80 in bits 32 to 39, a factor of exactly 1: 0xA8 adds zero, leaving the source,
  // and 0x68 adds the destination. Mode 11's 0x09 is destination * source alpha + source.
  const Case cases[] = {
      {0, 0x80000000A8, false}, {2, 0x44, true}, {4, 0x8000000068, true}, {11, 0x09, true}, {15, 0x54, false},
  };
  for (const Case& c : cases) {
    const std::uint32_t* at = currentVU1Task;
    gxRenderSurfaceUtility::BlendSurfaceRect(src, dst, src->GetDeviceRect(), dst->GetDeviceRect(),
                                             static_cast<gxPixelBlendMode>(c.mode), 1.0f);
    const std::vector<Write> writes = BlendPacket(at);
    EXPECT_EQ(Named(writes, 0x42).front().value, c.alpha) << "mode " << c.mode;
    // PRIM 0x14 is a textured triangle strip; the extra 0x40 is the alpha-blending bit.
    EXPECT_EQ(Named(writes, 0x00).front().value, c.abe ? 0x54u : 0x14u) << "mode " << c.mode;
    // No depth buffer: depth writes masked and the test always passes.
    EXPECT_EQ(Named(writes, 0x4E).front().value, 1ull << 32);
    // Bits 16 and 17 switch the depth test on with the method ALWAYS; bit 0, the alpha test, is
    // off.
    EXPECT_EQ(Named(writes, 0x47).front().value, 0x30002u);
  }
  // A death test makes the call in a child process, so the exit leaves this process and its device
  // running.
  EXPECT_EXIT(gxRenderSurfaceUtility::BlendSurfaceRect(src, dst, src->GetDeviceRect(), dst->GetDeviceRect(),
                                                       static_cast<gxPixelBlendMode>(3), 1.0f),
              ::testing::ExitedWithCode(1), "pixel-blend mode 3 has no surface blend");
}

TEST_F(SurfaceUtility, ResampleShiftsScalesAndFilters) {
  gxRenderSurface* src = Surface(64, 64);
  gxRenderSurface* dst = Surface(64, 64);
  struct Case {
    int filterX, filterY, scaleX, scaleY;
    float shiftX, shiftY;   // of the source rectangle, pixels
    float widthX, heightY;  // of the destination rectangle
    int filter;             // TextureFilterMode while drawing
  };
  // The rows fit one rule: filters 0 to 4 move the source by 0, 1, -1, 0.5 and -0.5 pixels, and
  // scale 0 adds another -0.5. Scales 0, 1 and 2 give half, equal and double size, so the 32-pixel
  // rectangle becomes 16, 32 or 64. In the second row x gets 0.5 - 0.5 = 0.
  const Case cases[] = {
      {0, 0, 0, 0, -0.5f, -0.5f, 16, 16, 0},  // half size: half a pixel back, no filtering
      {3, 0, 0, 0, 0.0f, -0.5f, 16, 16, 1},   // a half-pixel filter switches bilinear on
      {3, 4, 2, 1, 0.5f, -0.5f, 64, 32, 0},   // doubling: never filtered
      {1, 2, 1, 1, 1.0f, -1.0f, 32, 32, 0},
  };
  const gxDeviceRect rect(8, 8, 40, 40);
  for (const Case& c : cases) {
    device->states.clear();
    const std::uint32_t* at = currentVU1Task;
    gxRenderSurfaceUtility::ResampleSurfaceRect(src, dst, c.filterX, c.filterY, c.scaleX, c.scaleY, rect,
                                                mlVector2D(0.0f, 0.0f));
    const std::vector<Write> writes = BlendPacket(at);
    const std::vector<Write> st = Named(writes, 0x02);
    const std::vector<Write> xyz = Named(writes, 0x05);
    ASSERT_FALSE(st.empty());
    // Texture coordinates are fractions of the 64-pixel source, hence the factor. The strip starts
    // at the bottom left and goes on to the top left, so the left edge is read from the first
    // vertex and the top edge from the second.
    const float s = FloatOf(static_cast<std::uint32_t>(st.front().value)) * 64.0f;
    const float t = FloatOf(static_cast<std::uint32_t>(st[1].value >> 32)) * 64.0f;
    EXPECT_FLOAT_EQ(s, 8.0f + c.shiftX) << c.filterX << c.filterY << c.scaleX << c.scaleY;
    EXPECT_FLOAT_EQ(t, 8.0f + c.shiftY) << c.filterX << c.filterY << c.scaleX << c.scaleY;
    // XYZ2 holds X and Y as 16-bit fixed point with 4 fraction bits, so the differences below are
    // divided by 16 to get pixels.
    const int x0 = static_cast<int>(xyz.front().value & 0xFFFF);
    const int x1 = static_cast<int>(xyz.back().value & 0xFFFF);
    const int y0 = static_cast<int>((xyz.front().value >> 16) & 0xFFFF);
    const int y1 = static_cast<int>((xyz[1].value >> 16) & 0xFFFF);
    EXPECT_EQ((x1 - x0) / 16, static_cast<int>(c.widthX));
    EXPECT_EQ((y0 - y1) / 16, static_cast<int>(c.heightY));
    std::vector<int> filters;
    for (const auto& [state, value] : device->states) {
      if (state == 7) filters.push_back(value);
    }
    // Exactly two settings of state 7 are expected: the mode for the draw, then 1 afterwards. A
    // missing restore or an extra change fails.
    EXPECT_EQ(filters, (std::vector<int>{c.filter, 1}));
  }
  EXPECT_EQ(g_ps2GSRegisterArray[0x08], 0u);  // CLAMP_1 back from the shadow
  EXPECT_FALSE(g_gxInternal_disable3DPipelineChanges);
}

TEST_F(SurfaceUtility, ConvolveIsOneWeightedShiftedResampleOntoItself) {
  gxRenderSurface* surface = Surface(64, 64);
  const float kernel[] = {0.5f, 0.0f, 0.5f};
  const std::uint32_t* at = currentVU1Task;
  // Source and destination are the same surface. The first packet after the call carries weight
  // 0.5 as vertex alpha 0x3F, no shift in x, where the kernel is one wide, and -2 pixels in y, so
  // the top edge at 0 samples from -2.
  gxRenderSurfaceUtility::ConvolveSurface(surface, surface, 1, 3, kernel, surface->GetDeviceRect());
  const std::vector<Write> writes = BlendPacket(at);
  EXPECT_EQ((Named(writes, 0x01).front().value >> 24) & 0xFF, 0x3Fu);  // weight 0.5
  EXPECT_EQ(Named(writes, 0x42).front().value, 0x44u);                 // Alpha
  const std::vector<Write> st = Named(writes, 0x02);
  EXPECT_FLOAT_EQ(FloatOf(static_cast<std::uint32_t>(st.front().value)) * 64.0f, 0.0f);
  EXPECT_FLOAT_EQ(FloatOf(static_cast<std::uint32_t>(st[1].value >> 32)) * 64.0f, -2.0f);  // shift -2.0
  EXPECT_FALSE(g_forceResampleOffset);
}

// Alpha 0x11 and the fixed low byte 0x33 tell an untouched destination pixel from a Pattern pixel,
// whose alpha is 0x80.
std::uint32_t Other(int x, int y) {
  return 0x11000000u | static_cast<std::uint32_t>(y) << 16 | static_cast<std::uint32_t>(x) << 8 | 0x33u;
}

TEST_F(SurfaceUtility, GreenToAlphaCopiesGreenIntoAlphaInsideTheRectangleOnly) {
  gxRenderSurface* src = Surface(64, 64);
  gxRenderSurface* dst = Surface(64, 64);
  struct Case {
    gxDeviceRect rect;
  };
  // The 16-bit view moves whole pages: rectangles of whole pages, as the frame passes use.
  for (const gxDeviceRect rect : {gxDeviceRect(0, 0, 64, 64), gxDeviceRect(0, 32, 64, 64)}) {
    // Both surfaces are refilled for the second rectangle, since the first run changes the
    // destination's alpha over the full surface.
    Fill(src, Pattern);
    Fill(dst, Other);
    Draw([&] { gxRenderSurfaceUtility::CopyGreenToAlphaRect(src, dst, rect); });
    int wrong = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
        // Inside, the low 24 bits stay and source bits 8 to 15 replace the alpha. At (5, 40) the
        // destination 0x11280533 meets green 40 * 4 = 0xA0 and becomes 0xA0280533.
        const std::uint32_t expected =
            inside ? (Other(x, y) & 0x00FFFFFF) | ((Pattern(x, y) >> 8) & 0xFF) << 24 : Other(x, y);
        // The counter rises with each mismatch, but messages stop after four.
        if (Pixel(dst, x, y) != expected && wrong++ < 4) {
          ADD_FAILURE() << "(" << x << ", " << y << "): " << std::hex << Pixel(dst, x, y) << " not " << expected;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << rect.left << ".." << rect.right;
    EXPECT_EQ(Pixel(src, 5, 9), Pattern(5, 9));
  }
}

struct Identity : gxRenderSurfaceTransform {
  void Transform(float x, float y, float& outX, float& outY, unsigned int&) override {
    outX = x;
    outY = y;
  }
};

TEST_F(SurfaceUtility, AnIdentityWarpReproducesTheSourceRectangleInTheDestinationRectangle) {
  gxRenderSurface* src = Surface(64, 64);
  gxRenderSurface* dst = Surface(64, 64);
  Fill(src, Pattern);
  Fill(dst, Other);
  Identity identity;
  Draw([&] {
    dst->BeginFrame();
    // The device binds textures by their TEX0 later in the frame's life; here the test binds the source.
    SetGSRegister(0x06, static_cast<gxTexturePS2*>(src->GetTexture())->GetTEX0RegisterValue(1));
    SetGSRegister(0x14, 0);  // TEX1: nearest
    // The step counts are 4 and 3. As 32 does not divide by 3, some grid lines fall between whole
    // pixels (32 / 3 is about 10.7), and a seam there would show as wrong pixels.
    gxRenderSurfaceUtility::TransformSurfaceInverseRect(src, dst, identity, 4, 3, kOpaque, gxDeviceRect(16, 8, 48, 40),
                                                        gxDeviceRect(0, 16, 32, 48));
    dst->EndFrame();
  });
  int wrong = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const bool inside = x < 32 && y >= 16 && y < 48;
      // The source rectangle starts at (16, 8) and the destination at (0, 16), so destination
      // pixel (10, 20) has to show source pixel (26, 12).
      const std::uint32_t expected = inside ? Pattern(x + 16, y - 8) : Other(x, y);
      if ((Pixel(dst, x, y) & 0xFFFFFF) != (expected & 0xFFFFFF) && wrong++ < 4) {
        ADD_FAILURE() << "(" << x << ", " << y << "): " << std::hex << Pixel(dst, x, y) << " not " << expected;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(SurfaceUtility, WarpsTakeAtMostTwentyStepsPerAxis) {
  Identity identity;
  gxRenderSurface* src = Surface(64, 64);
  gxRenderSurface* dst = Surface(64, 64);
  // 21 is the first count past the limit, so a bound that is off by one fails here.
  EXPECT_EXIT(gxRenderSurfaceUtility::TransformSurface(src, dst, identity, 21, 4, kOpaque),
              ::testing::ExitedWithCode(1), "21 x 4 warp steps; the grid takes 1 to 20 per axis");
}

TEST_F(SurfaceUtility, Hi8TextureViewsTheAlphaBytesThroughItsPalette) {
  gxRenderSurface* surface = Surface(64, 64);
  std::vector<unsigned int> palette(256);
  for (int i = 0; i < 256; ++i) palette[static_cast<std::size_t>(i)] = 0x80000000u | static_cast<unsigned>(i);
  // Declared before the texture and so destroyed after it, because the texture is created on this
  // slot.
  gxGSMemSlot slot;
  std::unique_ptr<gxTexturePS2> texture(gxRenderSurfaceUtility::CreateHi8Texture(surface, &slot, palette.data()));
  EXPECT_EQ(texture->GetWidth(), 64);
  EXPECT_EQ(texture->GetHeight(), 64);
  EXPECT_TRUE(texture->GetOptions() & gxTexture::TextureOptionSurface);
  // Format 27 is PSMT8H: 8-bit indices held in the top byte of 32-bit pixels, which is why the
  // texture can start at the surface's own block.
  EXPECT_EQ(slot.format, 27);
  EXPECT_EQ(slot.blockAddress, Block(surface));
  EXPECT_EQ(slot.image, texture->ImageData(1));
  EXPECT_EQ((texture->GetTEX0RegisterValue(0) >> 20) & 0x3F, 27u);
  std::vector<unsigned int> back(256);
  // Entry i has i in its low byte, so a palette read back in another order than it was given would
  // not match.
  texture->GetPaletteEntryArray(back.data());
  EXPECT_EQ(back, palette);
}

}  // namespace
