/*
 * Checks that joined primitives draw the same frame as their separate triangles or lines. One
 * pseudo-random vertex list is drawn as a strip or fan, then again unrolled into singles, and the
 * frames are compared word for word. Each draw resets the state first, because additive blending
 * would otherwise build on the previous frame.
 */
#include "platform/gs/GS_State.h"

#include "platform/gs/GS_Registers.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/gs/GS_Testing.h"
#include "tests/support/TS_GsPackets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace platform::gs;

struct Vertex {
  std::uint64_t rgbaq, xyz;
};

// Sends the vertices under PRIM `kind` as A+D writes, a colour before each kick; returns the 64 x 64 frame.
std::vector<std::uint32_t> Draw(std::uint32_t kind, const std::vector<Vertex>& vertices) {
  Reset();
  tsGsDrawingContext();
  tsGsWrite({{ALPHA_1, 0x2u << 2 | 0x2u << 4 | 0x1u << 6 | 0x80ull << 32}});  // additive: overdraw shows
  // The tag counts PRIM plus two writes per vertex, 401 for 200 vertices; the transfer size below
  // also includes the tag itself, giving 402.
  std::vector<std::uint64_t> q{tsGifTag(static_cast<std::uint32_t>(1 + 2 * vertices.size()), true, 0, 1), 0xE,
                               tsPrim(kind, kTsIip), PRIM};
  for (const Vertex& v : vertices) {
    q.insert(q.end(), {v.rgbaq, RGBAQ, v.xyz, XYZ2});
  }
  Transfer(3, q.data(), static_cast<std::uint32_t>(q.size() / 2));
  std::vector<std::uint32_t> frame;
  for (std::uint32_t word = 0; word < 4096; ++word) frame.push_back(ReadLocalWord(word));
  return frame;
}

TEST(GSState, StripsAndFansDrawWhatTheirPrimitivesDrawOneByOne) {
  // Long enough for the vertex queue to wrap more than once.
  std::uint32_t seed = 7;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  std::vector<Vertex> vertices(200);
  // Positions are in sixteenths of a pixel, so 1024 spans the 64-pixel frame. Colours stay below 8
  // so that many layers add up before clamping at 255 could hide a difference.
  for (Vertex& v : vertices)
    v = {tsRgbaq(next() % 8, next() % 8, next() % 8, 0x80), tsXyz(next() % 1024, next() % 1024, 0)};
  const struct {
    std::uint32_t strip, single;
    int count;  // vertices per primitive
  } cases[] = {{kTriangleStrip, kTriangle, 3}, {kTriangleFan, kTriangle, 3}, {kLineStrip, kLine, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "PRIM " << c.strip);
    std::vector<Vertex> singles;
    for (std::size_t i = c.count - 1; i < vertices.size(); ++i) {
      if (c.strip == kTriangleFan) singles.push_back(vertices[0]);
      // For i = 5 a triangle strip gives 3, 4, 5, a fan 0, 4, 5 and a line strip 4, 5.
      for (std::size_t k = c.strip == kTriangleFan ? i - 1 : i + 1 - c.count; k <= i; ++k)
        singles.push_back(vertices[k]);
    }
    const std::vector<std::uint32_t> joined = Draw(c.strip, vertices);
    EXPECT_EQ(joined, Draw(c.single, singles));
    EXPECT_NE(joined, std::vector<std::uint32_t>(4096, 0u)) << "something was drawn";
  }
}

}  // namespace
