// The console device's immediate drawing as packets: rectangles in 32-pixel columns, screen sprites, typed
// primitive arrays through temporary clients, CPU line clipping and the per-stage texture binding.
#include "graphics/device/GX_DefaultTextureRegion.h"
#include "graphics/device/GX_MicrocodeClientTemp.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_TexturePS2.h"
#include "graphics/device/GX_VideoMemoryPartition.h"
#include "tests/support/TS_DeviceTest.h"
#include "tests/support/TS_LowMemoryTextureNotify.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_SquareCamera.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace devicePrimitive {

// Keeps the screen lines that 3-D line drawing hands back to RenderPrimitive.
class LineRecordingDevice : public gxRenderDevicePS2 {
 public:
  void RenderPrimitive(gxRenderPrimitiveType type, const gxPrimitiveVertex* vertices, int count) override {
    if (type == gxRenderPrimitiveType_ScreenLine) screenLines.insert(screenLines.end(), vertices, vertices + count);
    gxRenderDevicePS2::RenderPrimitive(type, vertices, count);
  }
  std::vector<gxPrimitiveVertex> screenLines;
};

class DevicePrimitive : public tsDeviceTest<LineRecordingDevice> {
 protected:
  void SetUp() override {
    tsDeviceTest::SetUp();
    lowMemory.Install();
  }
  // The words a call appends to the display list.
  static std::vector<std::uint32_t> Written(const std::function<void()>& call) {
    const std::uint32_t* before = currentVU1Task;
    call();
    return {before, static_cast<const std::uint32_t*>(currentVU1Task)};
  }
  static std::uint64_t Dword(const std::vector<std::uint32_t>& w, std::size_t index) {
    std::uint64_t value = 0;
    std::memcpy(&value, &w[index], 8);
    return value;
  }

  tsLowMemoryTextureNotify lowMemory;
};

gxScreenVertex Screen(float x, float y, std::uint32_t colour = 0xFF808080, float u = 0.0f, float v = 0.0f) {
  return {x, y, colour, u, v};
}

TEST_F(DevicePrimitive, RectanglesAreOneSpriteOrAStripOf32PixelColumns) {
  struct Case {
    float right;
    std::uint64_t prim;
    std::vector<float> columns;  // x of each vertex pair; empty for a sprite
  };
  const Case cases[] = {
      {32.0f, 0x46, {}},
      {40.0f, 0x44, {0, 32, 40}},
      {100.0f, 0x44, {0, 32, 64, 96, 100}},
  };
  for (const Case& c : cases) {
    const auto w = Written([&] { device->RenderRect(Screen(0, 10), Screen(c.right, 20)); });
    const std::uint64_t gifTag = Dword(w, 4);
    const int vertices = static_cast<int>(gifTag & 0x7FFF);
    EXPECT_EQ((gifTag >> 47) & 0x7FF, c.prim) << c.right;
    if (c.columns.empty()) {
      EXPECT_EQ(vertices, 2) << c.right;
      EXPECT_EQ(w[0] & 0xFFFF, 8u);
      continue;
    }
    ASSERT_EQ(vertices, static_cast<int>(2 * c.columns.size())) << c.right;
    EXPECT_EQ(w[0] & 0xFFFF, static_cast<std::uint32_t>(3 * vertices + 2));
    for (std::size_t k = 0; k < c.columns.size(); ++k) {
      // XYZ2 of the k-th pair's first vertex, back to screen pixels.
      const std::uint64_t xyz = Dword(w, 8 + 4 * (6 * k + 2));
      EXPECT_EQ(static_cast<int>(xyz & 0xFFFF), gxPS2_ConvertScreenXToNative(c.columns[k])) << c.right << " " << k;
    }
  }
}

TEST_F(DevicePrimitive, TypesWithoutAMeaningDrawNothing) {
  const gxPrimitiveVertex v[4] = {};
  for (int type : {5, 12, 40, -1}) {
    EXPECT_TRUE(Written([&] { device->RenderPrimitive(static_cast<gxRenderPrimitiveType>(type), v, 4); }).empty())
        << type;
  }
}

TEST_F(DevicePrimitive, ScreenSpritesArePairsOfVerticesInTheirOwnTags) {
  const gxPrimitiveVertex v[4] = {{10, 10, 0, 0xFF00FF00, 0, 0},
                                  {20, 20, 0, 0xFFFF0000, 1, 1},
                                  {30, 30, 0, 0x80000000, 0, 0},
                                  {40, 40, 0, 0, 1, 1}};
  const auto w = Written([&] { device->RenderPrimitive(gxRenderPrimitiveType_ScreenSpriteList, v, 4); });
  // The "<NULL>" texture is bound first; the sprite packet is the last 2·4 + 3 quadwords.
  ASSERT_GE(w.size(), 44u);
  const std::size_t at = w.size() - 44;
  EXPECT_EQ(w[at] & 0xFFFF, 10u);
  EXPECT_EQ(Dword(w, at + 8), 0x5Eu);  // PRIM
  EXPECT_EQ(Dword(w, at + 12) & 0x7FFF, 2u);
  // Both vertices of a sprite take the first one's colour: green → GS (0, 128, 0, 128).
  EXPECT_EQ(Dword(w, at + 18), 0x80008000ull | (std::uint64_t{0x3F800000} << 32));
  EXPECT_EQ(Dword(w, at + 24), 0x80008000ull | (std::uint64_t{0x3F800000} << 32));
}

TEST_F(DevicePrimitive, TriangleListsBecomeOneStripJoinedByDegenerateTriangles) {
  std::vector<gxPrimitiveVertex> v(6, gxPrimitiveVertex{0, 0, 5, 0xFFFFFFFF, 0, 0});
  device->RenderPrimitive(gxRenderPrimitiveType_TriangleList, v.data(), 6);
  const unsigned short* index = gxMicrocodeClientTemp_StaticIndex();
  EXPECT_EQ(std::vector<unsigned short>(index, index + 9), (std::vector<unsigned short>{8, 0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(DevicePrimitive, PointsAndQuadsAreRunsOfTheirOwn) {
  std::vector<gxPrimitiveVertex> v(8, gxPrimitiveVertex{0, 0, 5, 0xFFFFFFFF, 0, 0});
  device->RenderPrimitive(gxRenderPrimitiveType_PointList, v.data(), 3);
  const unsigned short* index = gxMicrocodeClientTemp_StaticIndex();
  EXPECT_EQ(std::vector<unsigned short>(index, index + 6), (std::vector<unsigned short>{1, 0, 1, 1, 1, 2}));
  device->RenderPrimitive(gxRenderPrimitiveType_QuadList, v.data(), 8);
  EXPECT_EQ(std::vector<unsigned short>(index, index + 10),
            (std::vector<unsigned short>{4, 0, 1, 2, 3, 4, 4, 5, 6, 7}));
}

TEST_F(DevicePrimitive, AWholeArrayDrawOfMoreThan1024RecordsIsFatal) {
  std::vector<gxPrimitiveVertex> v(1025, gxPrimitiveVertex{0, 0, 5, 0xFFFFFFFF, 0, 0});
  device->RenderPrimitive(gxRenderPrimitiveType_TriangleStrip, v.data(), 1024);
  EXPECT_EXIT(device->RenderPrimitive(gxRenderPrimitiveType_TriangleStrip, v.data(), 1025),
              ::testing::ExitedWithCode(1), "1025 records in a whole-array draw, more than the 1024 one draw holds");
}

TEST(LineClip, ClipSegmentNarrowsOrRejects) {
  struct Case {
    float p, q;
    bool kept;
    float t0, t1;
  };
  const Case cases[] = {
      {2.0f, 1.0f, true, 0.5f, 1.0f},    // entering: t0 rises
      {2.0f, -1.0f, true, 0.0f, 1.0f},   // entered before the segment starts
      {1.0f, 2.0f, false, 0, 0},         // enters after the end
      {-2.0f, -1.0f, true, 0.0f, 0.5f},  // leaving: t1 falls
      {-1.0f, 1.0f, false, 0, 0},        // left before the start
      {0.0f, 1.0f, false, 0, 0},         // parallel and outside
      {0.0f, -1.0f, true, 0.0f, 1.0f},   // parallel and inside
  };
  for (const Case& c : cases) {
    float t0 = 0.0f;
    float t1 = 1.0f;
    EXPECT_EQ(ClipSegment(t0, t1, c.p, c.q), c.kept) << c.p << " " << c.q;
    if (c.kept) {
      EXPECT_FLOAT_EQ(t0, c.t0);
      EXPECT_FLOAT_EQ(t1, c.t1);
    }
  }
}

TEST_F(DevicePrimitive, LinesAreClippedToTheViewVolume) {
  tsSetSquareCamera();
  // From behind the camera straight ahead: the start moves to the near plane, in the middle of the screen.
  const gxPrimitiveVertex through[2] = {{0, 0, -1, 0xFFFFFFFF, 0, 0}, {0, 0, 5, 0xFF000000, 0, 0}};
  device->RenderPrimitive(gxRenderPrimitiveType_LineList, through, 2);
  ASSERT_EQ(device->screenLines.size(), 2u);
  EXPECT_NEAR(device->screenLines[0].x, 320.0f, 1e-3f);
  EXPECT_NEAR(device->screenLines[0].y, 224.0f, 1e-3f);
  EXPECT_NEAR(device->screenLines[0].z, gxPS2_depthNear * g_gxPS2Internal_wireframeBias, 8.0f);
  EXPECT_EQ(device->screenLines[0].colour, 0xFFFFFFFFu);
  // Wholly right of the view: nothing.
  device->screenLines.clear();
  const gxPrimitiveVertex outside[2] = {{10, 0, 2, 0xFFFFFFFF, 0, 0}, {20, 1, 3, 0xFFFFFFFF, 0, 0}};
  device->RenderPrimitive(gxRenderPrimitiveType_LineList, outside, 2);
  EXPECT_TRUE(device->screenLines.empty());
  // A strip of three points is two segments, a list of three one.
  const gxPrimitiveVertex strip[3] = {{0, 0, 2, 0, 0, 0}, {0.5f, 0, 2, 0, 0, 0}, {0.5f, 0.5f, 2, 0, 0, 0}};
  device->RenderPrimitive(gxRenderPrimitiveType_LineStrip, strip, 3);
  EXPECT_EQ(device->screenLines.size(), 4u);
  device->RenderPrimitive(gxRenderPrimitiveType_LineList, strip, 3);
  EXPECT_EQ(device->screenLines.size(), 6u);
}

TEST_F(DevicePrimitive, StagesBindTheSystemTexturesForEmptyAndUnloadedTextures) {
  EXPECT_EQ(device->GetTexture(0), nullptr);
  EXPECT_EQ(device->GetBoundTexture(0)->GetName(), "<NULL>");
  gxTexturePS2 loaded(8, 8, 32);
  gxTexturePS2 unloaded(8, 8, 32);
  unloaded.Unload();
  device->SetTexture(0, &unloaded);
  ASSERT_NE(device->GetTexture(0), nullptr);
  EXPECT_EQ(device->GetTexture(0)->GetName(), "<INVALID>");
  device->SetTexture(1, &loaded);
  EXPECT_EQ(device->GetTexture(1), &loaded);
  // Binding what a stage holds again writes nothing.
  EXPECT_TRUE(Written([&] { device->SetTexture(1, &loaded); }).empty());
  device->FlushTextureMemory();
  EXPECT_EQ(device->GetTexture(0), nullptr);
  EXPECT_EQ(device->GetTexture(1), nullptr);
  const gxTextureMemoryStatus status = device->GetTextureMemoryStatus();
  EXPECT_EQ(status.words[1], 0x40000000u);
  EXPECT_EQ(status.words[6], 0x40000000u);
  EXPECT_EQ(status.words[0], 0u);
}

TEST_F(DevicePrimitive, IndexedTexturesMarkTheirStageAsThePaletteStage) {
  gxTexturePS2 indexed(8, 8, 8);
  gxTexturePS2 direct(8, 8, 32);
  device->SetTexture(1, &indexed);
  EXPECT_TRUE(device->IsStageIndexed(1));
  EXPECT_EQ(device->GetPaletteStage(), 1);
  device->SetTexture(1, &direct);
  EXPECT_FALSE(device->IsStageIndexed(1));
}

// An indexed texture in one stage and a plain one in the other: choosing a stage reads the texture that stage
// holds, and a texture that ends while bound leaves its stage empty, never pointing at what is gone (the
// device's next frame chooses the stage again).
TEST_F(DevicePrimitive, ChoosingAStageReadsOnlyTheTexturesStillBound) {
  {
    gxTexturePS2 indexed(8, 8, 8);
    gxTexturePS2 direct(8, 8, 32);
    device->SetTexture(0, &indexed);
    device->SetTexture(1, &direct);
    ASSERT_EQ(device->GetTexture(0), &indexed);
    ASSERT_EQ(device->GetTexture(1), &direct);
    EXPECT_EQ(device->GetPaletteStage(), 0);
    device->SetRenderState(gxRenderState_TextureStage, 1);
    EXPECT_EQ(device->GetPaletteStage(), 0) << "the plain texture in stage 1 takes no palette";
    device->SetRenderState(gxRenderState_TextureStage, 0);
    EXPECT_EQ(device->GetPaletteStage(), 0);
  }
  EXPECT_EQ(device->GetTexture(0), nullptr);
  EXPECT_EQ(device->GetTexture(1), nullptr);
  device->SetRenderState(gxRenderState_TextureStage, 1);
  EXPECT_EQ(device->GetPaletteStage(), 0);
}

}  // namespace devicePrimitive

namespace devicePrimitive {

TEST_F(DevicePrimitive, TheRegionSizeOverrideKeepsTheRegionsEndUntilUnset) {
  gxDefaultTextureRegion* region = device->DefaultTextureRegion();
  ASSERT_NE(region, nullptr);
  const gxVideoMemoryRange standard = region->GetMemoryRange();
  gxPS2Internal_SetDefaultTextureRegionSize(64);
  EXPECT_EQ(g_gxPS2_DefaultTextureRegionSizeOverride, 64);
  EXPECT_EQ(device->DefaultTextureRegion()->GetMemoryRange().end, standard.end);
  EXPECT_EQ(device->DefaultTextureRegion()->GetMemoryRange().start, standard.end - 64 * 256);
  EXPECT_EQ(g_videoMemoryUserPartition->GetLayoutHandler(), nullptr);
  gxPS2Internal_UnsetDefaultTextureRegionSize();
  EXPECT_EQ(g_gxPS2_DefaultTextureRegionSizeOverride, -1);
  EXPECT_NE(g_videoMemoryUserPartition->GetLayoutHandler(), nullptr);
  EXPECT_EQ(device->DefaultTextureRegion()->GetMemoryRange().start, standard.start);
  EXPECT_EQ(device->DefaultTextureRegion()->GetMemoryRange().end, standard.end);
}

// A UI item sets the region's size whatever the device is: on another device (the UI's recording one) the size is
// only kept, and nothing reads that device as the console's.
TEST(DevicePrimitiveRegionSize, AnotherDeviceKeepsTheSizeOnly) {
  tsRecordingDevice recording;
  ASSERT_EQ(gxRenderDeviceBase::GetInstance(), &recording);
  gxPS2Internal_SetDefaultTextureRegionSize(64);
  EXPECT_EQ(g_gxPS2_DefaultTextureRegionSizeOverride, 64);
  gxPS2Internal_UnsetDefaultTextureRegionSize();
  EXPECT_EQ(g_gxPS2_DefaultTextureRegionSizeOverride, -1);
}

}  // namespace devicePrimitive
