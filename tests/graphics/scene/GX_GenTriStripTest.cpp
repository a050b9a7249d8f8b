/*
 * Feeds small index lists to GenTriStrip_Optimise and checks that the strips it returns hold the
 * input's triangles. Strip runs the generator and lets gxFaceSet unpack the result, while
 * TurnedAndSorted brings the input list to the same form, so the two compare equal whatever order
 * the generator chose. The type and count are passed by pointer and overwritten with those of the
 * output, so a gxFaceSet over the result must be built after the call.
 */
#include "graphics/scene/GX_GenTriStrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

using Triangle = std::array<int, 3>;

// A triangle turned so that its smallest index comes first, its winding kept.
Triangle Turned(Triangle t) {
  // Rotating, unlike sorting, keeps the cyclic order: (2 1 3) becomes (1 3 2), while its mirror
  // image (1 2 3) stays different.
  const auto smallest = std::min_element(t.begin(), t.end()) - t.begin();
  std::rotate(t.begin(), t.begin() + smallest, t.end());
  return t;
}

// The output of one generator run: its strip lengths and its triangles, each turned, sorted.
struct Stripped {
  std::vector<int> lengths;
  std::vector<Triangle> triangles;
  // Number of shorts in the output, each strip's leading length included: one strip of four
  // vertices gives 5.
  int count = 0;
};

Stripped Strip(const std::vector<unsigned short>& list, bool respectWinding, const int* map = nullptr) {
  gxFaceSet::PrimitiveType type = gxFaceSet::kTriangleList;
  int count = static_cast<int>(list.size());
  std::unique_ptr<unsigned short[]> strips(
      GenTriStrip_Optimise(&type, &count, list.data(), respectWinding, false, map));
  EXPECT_EQ(type, gxFaceSet::kTriangleStrips);
  Stripped out;
  out.count = count;
  const gxFaceSet faceSet(type, strips.get(), count);
  // A group's offset points at the short holding the strip's length, with its vertices after it.
  for (int g = 0; g < faceSet.GetFaceGroupCount(); ++g) out.lengths.push_back(strips[faceSet.GetFaceGroup(g).offset]);
  std::vector<unsigned short> triangles(static_cast<std::size_t>(3 * faceSet.GetTriangleCount()));
  faceSet.GetTriangleIndexArray(triangles.data());
  for (std::size_t i = 0; i < triangles.size(); i += 3)
    out.triangles.push_back(Turned({triangles[i], triangles[i + 1], triangles[i + 2]}));
  std::sort(out.triangles.begin(), out.triangles.end());
  return out;
}

std::vector<Triangle> TurnedAndSorted(const std::vector<unsigned short>& list) {
  std::vector<Triangle> out;
  for (std::size_t i = 0; i + 2 < list.size(); i += 3) out.push_back(Turned({list[i], list[i + 1], list[i + 2]}));
  std::sort(out.begin(), out.end());
  return out;
}

// A grid of columns x rows quads, each two triangles wound the same way.
std::vector<unsigned short> QuadGrid(int columns, int rows) {
  std::vector<unsigned short> list;
  // Vertices are numbered row by row with columns + 1 in each: in a grid 4 wide, at(1, 1) is 1 * 5
  // + 1 = 6.
  const auto at = [columns](int x, int y) { return static_cast<unsigned short>(y * (columns + 1) + x); };
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      list.insert(list.end(), {at(x, y), at(x + 1, y), at(x + 1, y + 1)});
      list.insert(list.end(), {at(x, y), at(x + 1, y + 1), at(x, y + 1)});
    }
  }
  return list;
}

TEST(GenTriStrip, TwoTrianglesOnOneEdgeWithTheSameWindingMakeOneStrip) {
  const Stripped out = Strip({0, 1, 2, 2, 1, 3}, true);
  EXPECT_EQ(out.lengths, std::vector<int>{4});
  EXPECT_EQ(out.count, 5);
  EXPECT_EQ(out.triangles, TurnedAndSorted({0, 1, 2, 2, 1, 3}));
}

TEST(GenTriStrip, OppositeWindingsMakeTwoStripsOnlyWhenWindingCounts) {
  // Both triangles run along the shared edge from 1 to 2, so a single strip 0 1 2 3 would give the
  // second as (1 3 2), turned over.
  const std::vector<unsigned short> list = {0, 1, 2, 1, 2, 3};
  const Stripped respected = Strip(list, true);
  EXPECT_EQ(respected.lengths, (std::vector<int>{3, 3}));
  EXPECT_EQ(respected.triangles, TurnedAndSorted(list));
  EXPECT_EQ(Strip(list, false).lengths, std::vector<int>{4});
}

TEST(GenTriStrip, QuadGridStripsGiveBackTheSameTrianglesLongestFirst) {
  for (const auto& [columns, rows] : {std::pair{4, 4}, std::pair{8, 3}, std::pair{1, 9}}) {
    const std::vector<unsigned short> list = QuadGrid(columns, rows);
    const Stripped out = Strip(list, true);
    EXPECT_EQ(out.triangles, TurnedAndSorted(list)) << columns << "x" << rows;
    EXPECT_TRUE(std::is_sorted(out.lengths.rbegin(), out.lengths.rend())) << columns << "x" << rows;
    int stripVertices = 0;
    for (int length : out.lengths) stripVertices += length;
    // A strip of n triangles takes n + 2 vertices against 3n in a list, so joining even two
    // triangles makes the sum smaller.
    EXPECT_LT(stripVertices, static_cast<int>(list.size())) << columns << "x" << rows;
    // Ignoring the winding still covers the same faces.
    const Stripped loose = Strip(list, false);
    // Only the number is compared, because a strip may turn faces over and Turned keeps the two
    // windings apart.
    EXPECT_EQ(loose.triangles.size(), out.triangles.size());
  }
}

TEST(GenTriStrip, StripsAreReadAsInputLikeLists) {
  // The strip (0 1 2 3 4) holds the triangles (0 1 2), (1 3 2) and (2 3 4).
  const unsigned short strip[] = {5, 0, 1, 2, 3, 4};
  gxFaceSet::PrimitiveType type = gxFaceSet::kTriangleStrips;
  int count = 6;
  std::unique_ptr<unsigned short[]> out(GenTriStrip_Optimise(&type, &count, strip, true, false, nullptr));
  const gxFaceSet faceSet(type, out.get(), count);
  std::vector<unsigned short> triangles(static_cast<std::size_t>(3 * faceSet.GetTriangleCount()));
  faceSet.GetTriangleIndexArray(triangles.data());
  std::vector<Triangle> turned;
  for (std::size_t i = 0; i < triangles.size(); i += 3)
    turned.push_back(Turned({triangles[i], triangles[i + 1], triangles[i + 2]}));
  std::sort(turned.begin(), turned.end());
  EXPECT_EQ(turned, TurnedAndSorted({0, 1, 2, 1, 3, 2, 2, 3, 4}));
}

TEST(GenTriStrip, DegenerateTrianglesVanish) {
  EXPECT_EQ(Strip({0, 0, 1, 0, 1, 2}, true).triangles, TurnedAndSorted({0, 1, 2}));
  // Vertex 3 stands where vertex 1 does.
  const int map[] = {0, 1, 2, 1};
  // Through the map the second triangle (1 2 3) becomes (1 2 1), which has two equal corners and
  // is dropped.
  EXPECT_EQ(Strip({0, 1, 2, 1, 2, 3}, true, map).triangles, TurnedAndSorted({0, 1, 2}));
  const Stripped none = Strip({4, 4, 4}, true);
  EXPECT_EQ(none.count, 0);
  EXPECT_TRUE(none.lengths.empty());
}

TEST(GenTriStrip, MaximumStripLengthCutsStrips) {
  // The limit is a global, so it is put back right after the run; otherwise later tests would
  // inherit the 5.
  const int saved = g_maxStripLen;
  g_maxStripLen = 5;
  // Sixteen triangles; at five vertices a strip holds three at most, so at least six strips are
  // needed.
  const std::vector<unsigned short> list = QuadGrid(8, 1);
  const Stripped out = Strip(list, true);
  g_maxStripLen = saved;
  for (int length : out.lengths) EXPECT_LE(length, 5);
  EXPECT_EQ(out.triangles, TurnedAndSorted(list));
}

TEST(GenTriStrip, VersionIs73) {
  EXPECT_EQ(GenTriStripVersion(), 73);
}

}  // namespace
