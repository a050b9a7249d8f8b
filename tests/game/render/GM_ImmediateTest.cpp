// The debug markers: the debug font loaded and unloaded with them, world markers drawn as a pyramid of five
// triangle strips in their colour with the default material and depth writes, screen markers as a square
// outline with the display's y axis flipped, oldest first, and the rings dropping their oldest when full.
#include "game/render/GM_Immediate.h"

#include "game/render/renderstates/GM_RegulatedRenderStateEnvironment.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_Text2D.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Keeps the vertices of every primitive drawn.
class PrimitiveDevice : public tsRecordingDevice {
 public:
  void RenderPrimitive(gxRenderPrimitiveType type, const gxPrimitiveVertex* vertices, int count) override {
    tsRecordingDevice::RenderPrimitive(type, vertices, count);
    primitives.push_back({type, std::vector<gxPrimitiveVertex>(vertices, vertices + count)});
  }
  struct Primitive {
    gxRenderPrimitiveType type;
    std::vector<gxPrimitiveVertex> vertices;
  };
  std::vector<Primitive> primitives;
};

class Immediate : public ::testing::Test {
 protected:
  void SetUp() override {
    gxxFontManager::Startup("/fonts", true);
    device.displayModeInfo.width = 640;
    device.displayModeInfo.height = 448;
    gxImmediate::SetDevice(&device);
    gmImmediate::Startup();
  }
  void TearDown() override {
    gmImmediate::Shutdown();
    gxImmediate::SetDevice(nullptr);
    gxxFontManager::Shutdown();
  }

  tsTempDataRoot data;
  PrimitiveDevice device;
  gmRegulatedRenderStateEnvironment environment;
};

using Corner = std::array<float, 3>;
Corner At(const gxPrimitiveVertex& v) {
  return {v.x, v.y, v.z};
}

TEST_F(Immediate, TheDebugFontLivesFromStartupToShutdown) {
  ASSERT_NE(gmImmediate::GetFont(), nullptr);
  EXPECT_EQ(gxxFontManager::GetFont(gmImmediate::c_fontName), gmImmediate::GetFont());
  ASSERT_NE(gmImmediate::GetText(), nullptr);
  EXPECT_EQ(gmImmediate::GetText()->GetFont(), gmImmediate::GetFont());
  gmImmediate::Startup();
  EXPECT_EQ(gxxFontManager::GetFonts().size(), 1u) << "a second start-up loads nothing more";
  gmImmediate::Shutdown();
  EXPECT_EQ(gxxFontManager::GetFont(gmImmediate::c_fontName), nullptr);
  EXPECT_EQ(gmImmediate::GetText(), nullptr);
  gmImmediate::Shutdown();
}

TEST_F(Immediate, AWorldMarkerIsAPyramidOfFiveStripsInItsColour) {
  constexpr std::uint32_t kColour = 0x80FF4020;
  gmImmediate::DrawMarker(mlVector3D(1.0f, 2.0f, 3.0f), 0.5f, kColour);
  ASSERT_EQ(device.primitives.size(), 5u);
  const Corner apex{1.0f, 2.0f, 3.5f};
  const Corner mm{0.5f, 1.5f, 2.5f}, pm{1.5f, 1.5f, 2.5f}, pp{1.5f, 2.5f, 2.5f}, mp{0.5f, 2.5f, 2.5f};
  const std::vector<std::vector<Corner>> expected = {
      {apex, mm, pm}, {apex, pm, pp}, {apex, mp, pp}, {apex, mm, mp}, {mm, mp, pp, pm}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const PrimitiveDevice::Primitive& p = device.primitives[i];
    EXPECT_EQ(p.type, gxRenderPrimitiveType_TriangleStrip);
    ASSERT_EQ(p.vertices.size(), expected[i].size());
    for (std::size_t k = 0; k < p.vertices.size(); ++k) {
      EXPECT_EQ(At(p.vertices[k]), expected[i][k]);
      EXPECT_EQ(p.vertices[k].colour, kColour);
      EXPECT_EQ(p.vertices[k].u, 0.0f);
      EXPECT_EQ(p.vertices[k].v, 0.0f);
    }
  }
  // No texture, stage 0, opaque, depth writes on.
  const std::vector<std::string> calls = device.Calls();
  const auto has = [&calls](const std::string& call) {
    for (const std::string& c : calls)
      if (c == call) return true;
    return false;
  };
  EXPECT_TRUE(has("SetTexture(0, " + tsRecordingDevice::Pointer(nullptr) + ")"));
  EXPECT_TRUE(has("SetRenderState(16, 0)"));
  EXPECT_TRUE(has("SetRenderState(8, 0)"));
  EXPECT_TRUE(has("SetRenderOption(7, 1)")) << "depth writes on";
}

// The immediate path counts pixels from the bottom of the display; the marker flips its y, so the square lands
// about the screen position counted from the top: (100, 50) with size 10 outlines x 90-110, y 40-60.
TEST_F(Immediate, AScreenMarkerIsASquareOutlineAboutItsScreenPosition) {
  gmImmediate::DrawScreenSpaceMarker(mlVector3D(100.0f, 50.0f, 0.0f), 10.0f, 0xFF00FF00u);
  const std::vector<std::string> lines = device.CallsNamed("RenderLine2D");
  ASSERT_EQ(lines.size(), 4u);
  const char* corners[4][2] = {{"{90, 40,", "{110, 40,"}, {"{110, 40,", "{110, 60,"}, {"{110, 60,", "{90, 60,"},
                               {"{90, 60,", "{90, 40,"}};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::size_t from = lines[i].find(corners[i][0]);
    EXPECT_NE(from, std::string::npos) << lines[i];
    EXPECT_NE(lines[i].find(corners[i][1], from + 1), std::string::npos) << lines[i];
  }
  // All four in the marker's one colour.
  const std::string colour = lines[0].substr(lines[0].find("0x"), 10);
  for (const std::string& line : lines) EXPECT_NE(line.find(colour + ", 0, 0}"), std::string::npos) << line;
}

TEST_F(Immediate, MarkersDrawOldestFirstAndAFullRingDropsItsOldest) {
  EXPECT_EQ(gmImmediate::GetPermanentMarkerCount(), 0u);
  gmImmediate::Render();
  EXPECT_TRUE(device.primitives.empty()) << "no markers, nothing drawn";
  for (int i = 0; i < gmImmediate::c_markerSlots + 5; ++i)
    gmImmediate::AddPermanentMarker({mlVector3D(static_cast<float>(i), 0.0f, 0.0f), 1.0f, 0xFFFFFFFFu});
  gmImmediate::AddPermanentScreenSpaceMarker({mlVector3D(10.0f, 10.0f, 0.0f), 2.0f, 0xFF00FF00u});
  // A ring of 50 holds 49.
  EXPECT_EQ(gmImmediate::GetPermanentMarkerCount(), static_cast<std::size_t>(gmImmediate::c_markerSlots - 1));
  EXPECT_EQ(gmImmediate::GetPermanentScreenSpaceMarkerCount(), 1u);
  device.ClearCalls();
  gmImmediate::Render();
  ASSERT_EQ(device.primitives.size(), 5u * (gmImmediate::c_markerSlots - 1));
  // The apex of the first pyramid drawn: the oldest kept marker, the sixth added.
  EXPECT_EQ(device.primitives.front().vertices[0].x, 6.0f);
  EXPECT_EQ(device.primitives[device.primitives.size() - 5].vertices[0].x,
            static_cast<float>(gmImmediate::c_markerSlots + 4)) << "the newest last";
  EXPECT_EQ(device.CallsNamed("RenderLine2D").size(), 4u) << "then the screen marker";
}

TEST(ImmediateStopped, MarkersBeforeStartupAreDroppedAndNothingIsDrawn) {
  ASSERT_FALSE(gmImmediate::IsStarted());
  gmImmediate::AddPermanentMarker({mlVector3D(0.0f, 0.0f, 0.0f), 1.0f, 0xFFFFFFFFu});
  EXPECT_EQ(gmImmediate::GetPermanentMarkerCount(), 0u);
  gmImmediate::Render();
  gmImmediate::Shutdown();
}

}  // namespace
