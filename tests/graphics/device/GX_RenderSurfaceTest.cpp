/*
 * Tests the PS2 frame, depth and texture surfaces: the memory they take, the GS formats they
 * choose, the texture views laid over them and the register values prepared for drawing. Most
 * tests build surfaces without any device and compare packed register words bit by bit. The last
 * one uses a recording device to follow the render target as a texture surface is drawn in the
 * middle of another frame. It also checks that a surface's own depth buffer and a render scheme
 * replace each other.
 */
#include "graphics/device/GX_DepthBufferPS2.h"
#include "graphics/device/GX_FrameBufferPS2.h"
#include "graphics/device/GX_GSMemSlot.h"
#include "graphics/device/GX_GSSurfaceInfo.h"
#include "graphics/device/GX_TexturePS2.h"
#include "graphics/device/GX_TextureRenderSurfacePS2.h"
#include "tests/support/TS_DepthScheme.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

TEST(SurfaceInfo, PagesStorageModesAndDepthFollowTheBitDepth) {
  // A page is 8192 bytes: 640 x 448 x 4 / 8192 = 140, and 70 at two bytes a pixel. 24-bit surfaces
  // still take four bytes a pixel, hence 140 again. The 32-bit maximum is written as 2^32, since a
  // float cannot hold 2^32 - 1.
  const struct {
    int bits;
    int pages;
    int colourPSM;
    int depthPSM;
    float depthMax;
  } cases[] = {
      {32, 140, 0x00, 0x30, 4294967296.0f}, {24, 140, 0x01, 0x31, 16777215.0f}, {16, 70, 0x0A, 0x3A, 65535.0f}};
  for (const auto& c : cases) {
    gxFrameBufferPS2 frame(640, 448, c.bits);
    gxDepthBufferPS2 depth(640, 448, c.bits);
    gxGSSurfaceInfo info{};
    UpdateSurfaceInfo(&info, &frame, &depth);
    EXPECT_EQ(info.framePages, c.pages) << c.bits;
    EXPECT_EQ(info.depthPages, c.pages) << c.bits;
    EXPECT_EQ(info.framePSM, c.colourPSM) << c.bits;
    EXPECT_EQ(info.depthPSM, c.depthPSM) << c.bits;
    EXPECT_EQ(info.depthMax, c.depthMax) << c.bits;
    EXPECT_TRUE(info.hasDepth);
    EXPECT_EQ(info.bytesPerPixel, c.bits == 16 ? 2 : 4);
    gxGSSurfaceInfo alone{};
    // With no frame buffer given, the depth surface takes the frame's place, so its format turns
    // up in framePSM and no depth is reported.
    UpdateSurfaceInfo(&alone, nullptr, &depth);
    EXPECT_EQ(alone.framePSM, c.depthPSM);
    EXPECT_FALSE(alone.hasDepth);
    EXPECT_EQ(frame.GetMemoryRange().end - frame.GetMemoryRange().start, c.pages * 8192);
  }
}

TEST(SurfaceInfoDeath, DepthOtherThan16Or24Or32IsFatal) {
  EXPECT_EXIT(gxFrameBufferPS2(64, 64, 8), ::testing::ExitedWithCode(1), "a surface of 8 bits is not 16, 24 or 32");
}

TEST(RenderSurfacePS2, ViewsAreTextureHeadersOverTheSurfacesMemory) {
  gxFrameBufferPS2 frame(640, 448, 16);
  const auto* view = static_cast<const gxTexturePS2*>(frame.GetTexture());
  ASSERT_NE(view, nullptr);
  // The texture is 1024 wide, the next power of two above 640, while the buffer width below stays
  // 640 as the memory is laid out.
  EXPECT_EQ(view->GetWidth(), 1024);
  EXPECT_TRUE(view->GetOptions() & gxTexture::TextureOptionSurface);
  EXPECT_EQ(view->BitmapImageData(), nullptr);
  EXPECT_EQ(frame.GetGSMemSlot()->format, 0x0A);
  EXPECT_EQ(view->ImageData(0)->bufferWidth, 640);
  EXPECT_EQ(view->GetGSFormat(), 0x0A);
  // These are the bits of exactly 1/1024: the scale follows the texture's width and not the
  // surface's 640 pixels.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(frame.GetPixelTextureScale().x), 0x3A800000u);
  EXPECT_EQ(frame.GetDeviceViewport().background, 0xFF000000u);
  EXPECT_STREQ(frame.GetTypeName(), "FrameBuffer");

  gxDepthBufferPS2 depth(640, 448, 24);
  EXPECT_EQ(depth.GetGSMemSlot()->format, 0x31);
  EXPECT_STREQ(depth.GetTypeName(), "DepthBuffer");

  gxTextureRenderSurfacePS2 surface(128, 64, 32);
  EXPECT_EQ(surface.GetTexture()->GetWidth(), 128);
  EXPECT_EQ(surface.GetDeviceViewport().background, 0xFF0000FFu);
  EXPECT_FLOAT_EQ(surface.GetPixelTextureScale().x, 1.0f / 128);
}

TEST(RenderEnvironment, WithoutDepthNothingIsTestedOrWritten) {
  gxFrameBufferPS2 frame(640, 448, 32);
  const gxGSRenderEnvironment& env = frame.GetRenderEnvironment();
  // A GIF tag for 16 register writes: the loop count is in the low bits, bit 15 marks the end of
  // the packet and bit 60 says one register per loop.
  EXPECT_EQ(env.gifTag[0], 16 | 1ull << 15 | 1ull << 60);
  for (int c = 0; c < 2; ++c) {
    // Bit 32 of ZBUF masks depth writes. In TEST, bit 16 keeps the depth test on and the 1 at bit
    // 17 makes it pass for every pixel.
    EXPECT_EQ(env.context[c][gxGSRenderEnvironment::kZbuf].value >> 32 & 1, 1u);
    EXPECT_EQ(env.context[c][gxGSRenderEnvironment::kTest].value, 1ull << 16 | 1ull << 17);
    // Scissor bounds are inclusive, so 640 x 448 ends at 639 and 447. The frame width is stored in
    // units of 64 pixels, 640 / 64 = 10.
    EXPECT_EQ(env.context[c][gxGSRenderEnvironment::kScissor].value, 639ull << 16 | 447ull << 48);
    EXPECT_EQ(env.context[c][gxGSRenderEnvironment::kFrame].value, 10ull << 16);
  }
  EXPECT_EQ(env.context[0][gxGSRenderEnvironment::kFrame].reg, 0x4Cu);
  EXPECT_EQ(env.context[1][gxGSRenderEnvironment::kTest].reg, 0x48u);

  gxDepthBufferPS2 depth(640, 448, 16);
  // Attaching a depth buffer rebuilds the environment: ZBUF gets its page and format with the
  // write mask clear, and the depth comparison changes from 1, always, to 2, greater or equal.
  frame.SetDepthBuffer(&depth);
  const std::uint64_t zbuf = frame.GetRenderEnvironment().context[0][gxGSRenderEnvironment::kZbuf].value;
  EXPECT_EQ(zbuf, static_cast<std::uint64_t>(depth.GetMemoryRange().start / 8192) | 0xAull << 24);
  EXPECT_EQ(frame.GetRenderEnvironment().context[1][gxGSRenderEnvironment::kTest].value, 1ull << 16 | 2ull << 17);
  // A 16-bit frame has dithering switched on.
  gxFrameBufferPS2 frame16(64, 64, 16);
  EXPECT_EQ(frame16.GetRenderEnvironment().context[0][gxGSRenderEnvironment::kDthe].value, 1u);
}

TEST(RenderSurface, TextureSurfaceDrawsInsideAnotherFrameAndResumesIt) {
  tsRecordingDevice device;
  struct Frame : gxFrameBuffer {
    Frame() : gxFrameBuffer(640, 448, 32) {}
    gxTexture* GetTexture() const override { return nullptr; }
  } outer;
  gxFrameBuffer* frame = &outer;
  struct Surface : gxTextureRenderSurface {
    Surface() : gxTextureRenderSurface(64, 64, 32) {}
  } inner;
  frame->BeginFrame();
  EXPECT_EQ(device.GetRenderTarget(), frame);
  // Beginning the inner surface suspends the outer frame, and ending it resumes that frame. The
  // calls must nest, with the inner EndFrame before the outer one.
  inner.BeginFrame();
  EXPECT_FALSE(frame->IsRendering());
  EXPECT_EQ(device.GetRenderTarget(), &inner);
  inner.EndFrame();
  EXPECT_TRUE(frame->IsRendering());
  EXPECT_EQ(device.GetRenderTarget(), frame);
  frame->EndFrame();
  EXPECT_EQ(device.GetRenderTarget(), nullptr);
  EXPECT_FALSE(device.CallsNamed("SetRenderValue").empty());

  struct Depth : gxDepthBuffer {
    Depth() : gxDepthBuffer(64, 64, 16) {}
  } own, schemes;
  tsDepthScheme scheme(&schemes);
  // A surface takes its depth buffer either from its own setting or from a scheme, and the latest
  // call wins: setting a scheme hides the own buffer, and setting a buffer again drops the scheme.
  inner.SetDepthBuffer(&own);
  EXPECT_EQ(inner.GetDepthBuffer(), &own);
  inner.SetRenderScheme(&scheme);
  EXPECT_EQ(inner.GetDepthBuffer(), &schemes);
  inner.SetDepthBuffer(&own);
  EXPECT_EQ(inner.GetRenderScheme(), nullptr);
}

}  // namespace
