// The census counts the pixels each way of drawing covers: as many as the primitive changes in memory, under the
// way that draws them, and only from the refresh it was started for.
#include "platform/gs/GS_Census.h"
#include "platform/gs/GS_Rasteriser.h"
#include "platform/gs/GS_Registers.h"
#include "platform/gs/GS_Swizzle.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/gs/GS_Testing.h"
#include "tests/support/TS_GsPackets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>

namespace {

using namespace platform::gs;

// The report's ways: name → (pixels, primitives).
std::map<std::string, std::pair<long long, long long>> Ways(const std::string& report) {
  std::map<std::string, std::pair<long long, long long>> ways;
  std::istringstream in(report);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("refreshes", 0) == 0 || line.rfind("picture", 0) == 0) continue;
    std::istringstream fields(line);
    long long pixels = 0, primitives = 0;
    std::string name;
    fields >> pixels >> primitives;
    std::getline(fields >> std::ws, name);
    ways[name] = {pixels, primitives};
  }
  return ways;
}

// Pixels of the 64 × 64 PSMCT32 frame at block 0 that are not `background`.
int Changed(std::uint32_t background) {
  gsFlushDrawing();
  int changed = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) changed += ReadLocalPixel(PSMCT32, 0, 1, x, y) != background;
  }
  return changed;
}

class GSCensus : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    tsGsDrawingContext();
    GS_Census::Start(0);
  }
  void TearDown() override { GS_Census::Stop(); }
};

// Triangles of every shape (slivers, ones with an edge on a pixel centre, ones cut by the scissor) count the pixels
// they write, no more and no less.
TEST_F(GSCensus, TrianglesCountThePixelsTheyWrite) {
  struct Shape {
    const char* name;
    int x[3], y[3];  // 1/16 pixel
  };
  const Shape shapes[] = {
      {"wide", {0, 64 * 16, 0}, {0, 0, 40 * 16}},
      {"edges on pixel centres", {16, 33 * 16, 16}, {16, 16, 20 * 16}},
      {"sliver", {5, 60 * 16 + 3, 61 * 16}, {7, 9 * 16 + 5, 10 * 16 + 1}},
      {"past the scissor", {-200, 90 * 16, 30 * 16}, {30 * 16, -100, 95 * 16}},
  };
  // Flat ones go the rectangle way, shaded ones the triangle way: both count.
  for (const bool shaded : {false, true}) {
    for (const Shape& shape : shapes) {
      SCOPED_TRACE(std::string(shape.name) + (shaded ? ", shaded" : ", flat"));
      SetUp();
      tsGsWrite({{PRIM, tsPrim(kTriangle, shaded ? kTsIip : 0)}});
      for (int k = 0; k < 3; ++k) {
        tsGsWrite({{RGBAQ, tsRgbaq(255 - 60 * k, 0, 0, 0x80)}, {XYZ2, tsXyz(shape.x[k], shape.y[k], 0)}});
      }
      const int changed = Changed(0);
      const auto ways = Ways(GS_Census::Report());
      ASSERT_EQ(ways.size(), 1u);
      EXPECT_EQ(ways.begin()->second.first, changed);
      EXPECT_EQ(ways.begin()->second.second, 1);
      EXPECT_EQ(ways.begin()->first.rfind(shaded ? "triangle " : "rectangle of triangles ", 0), 0u)
          << ways.begin()->first;
      TearDown();
    }
  }
}

// A sprite over the whole scissor is a full-screen pass; one that is not counts its own pixels.
TEST_F(GSCensus, SpritesNameTheirPathAndWholeScissorPasses) {
  tsGsWrite({{PRIM, tsPrim(kSprite)},
             {RGBAQ, tsRgbaq(1, 2, 3, 0x80)},
             {XYZ2, tsXyz(0, 0, 0)},
             {XYZ2, tsXyz(64 * 16, 64 * 16, 0)},
             {XYZ2, tsXyz(16, 16, 0)},
             {XYZ2, tsXyz(9 * 16, 5 * 16, 0)}});
  const auto ways = Ways(GS_Census::Report());
  ASSERT_EQ(ways.size(), 2u);
  const auto whole = ways.find("sprite flat fill | CT32 | whole");
  const auto part = ways.find("sprite flat fill | CT32 |");
  ASSERT_NE(whole, ways.end()) << GS_Census::Report();
  ASSERT_NE(part, ways.end()) << GS_Census::Report();
  EXPECT_EQ(whole->second, std::make_pair(64LL * 64, 1LL));
  EXPECT_EQ(part->second, std::make_pair(8LL * 4, 1LL));
}

// Refreshes before the one counting starts from count nothing; the report says how many were counted and what
// the picture was.
TEST_F(GSCensus, CountsFromTheRefreshItWasStartedFor) {
  GS_Census::Start(2);
  auto draw = [] {
    tsGsWrite({{PRIM, tsPrim(kSprite)},
               {RGBAQ, tsRgbaq(1, 2, 3, 0x80)},
               {XYZ2, tsXyz(0, 0, 0)},
               {XYZ2, tsXyz(16 * 16, 16 * 16, 0)}});
  };
  Picture picture;
  draw();
  ComposeDisplay(picture, false);
  draw();
  ComposeDisplay(picture, false);
  draw();
  ComposeDisplay(picture, true);
  const std::string report = GS_Census::Report();
  EXPECT_EQ(report.rfind("refreshes 1\npicture 640 512\n", 0), 0u) << report;
  const auto ways = Ways(report);
  ASSERT_EQ(ways.size(), 1u) << report;
  EXPECT_EQ(ways.begin()->second, std::make_pair(256LL, 1LL));
}

}  // namespace
