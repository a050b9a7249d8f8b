/*
 * Checks how a face set interprets its flat index array, either as a triangle list or as strips
 * that each start with their length. The tests expand strips to triangles, count groups and vertex
 * references, move and remap indices, and pass face sets through the serialiser in both forms.
 * Reading also takes a vertex count, against which the loaded indices are checked, and an array
 * that fails a check ends the program.
 */
#include "graphics/scene/GX_FaceSet.h"

#include "graphics/scene/GX_GenTriStrip.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each strip is its length followed by that many indices, and the count passed on includes the
// lengths. The vector is gone once this returns, so the face set must hold its own copy.
gxFaceSet Strips(std::vector<unsigned short> indices) {
  return gxFaceSet(gxFaceSet::kTriangleStrips, indices.data(), static_cast<int>(indices.size()));
}

std::vector<unsigned short> Triangles(const gxFaceSet& faceSet) {
  std::vector<unsigned short> out(static_cast<std::size_t>(3 * faceSet.GetTriangleCount()));
  faceSet.GetTriangleIndexArray(out.data());
  return out;
}

std::string Written(gxFaceSet& faceSet, bool binary) {
  tsWritingSerialiser w(binary);
  faceSet.Serialise(w);
  return w.Bytes();
}

// The second triangle, 11 12 13, comes out as 11 13 12. Every other strip triangle has the
// opposite winding, and swapping its last two indices makes both face the same way.
TEST(FaceSet, StripOfFourExpandsToTwoTrianglesInTheStripsWinding) {
  const gxFaceSet strip = Strips({4, 10, 11, 12, 13});
  EXPECT_EQ(Triangles(strip), (std::vector<unsigned short>{10, 11, 12, 11, 13, 12}));
  std::vector<int> wide(6);
  strip.GetTriangleIndexArray(wide.data());
  EXPECT_EQ(wide, (std::vector<int>{10, 11, 12, 11, 13, 12}));
}

// Strips of 3 and 5 give 1 + 3 = 4 triangles. The index count of 10 includes both lengths, the 8
// vertex references do not, and a group's offset points at its length entry, here 4 for the second
// strip.
TEST(FaceSet, StripsOfThreeAndFiveCountTrianglesGroupsAndOffsets) {
  const gxFaceSet strips = Strips({3, 0, 1, 2, 5, 3, 4, 5, 6, 7});
  EXPECT_EQ(strips.GetIndexCount(), 10);
  EXPECT_EQ(strips.GetTriangleCount(), 4);
  EXPECT_EQ(strips.GetFaceGroupCount(), 2);
  EXPECT_EQ(strips.GetFaceGroup(0).offset, 0);
  EXPECT_EQ(strips.GetFaceGroup(1).offset, 4);
  EXPECT_EQ(strips.GetFirstVertex(), 0);
  EXPECT_EQ(strips.GetLastVertex(), 7);
  EXPECT_EQ(strips.GetVertexReferenceCount(), 8);

  const unsigned short list[] = {5, 6, 7, 1, 2, 3};
  const gxFaceSet triangles(gxFaceSet::kTriangleList, list, 6);
  EXPECT_EQ(triangles.GetFaceGroupCount(), 2);
  EXPECT_EQ(triangles.GetFaceGroup(1).offset, 3);
  EXPECT_EQ(triangles.GetVertexReferenceCount(), 6);
  EXPECT_EQ(triangles.GetFirstVertex(), 1);
  EXPECT_EQ(triangles.GetLastVertex(), 7);
}

// The strip holds the triangles 1 2 2, 2 2 3 and 2 3 4, and only the last has three different
// corners. The vertex figure of 5 still counts the repeated 2.
TEST(FaceSet, StatisticsLeaveOutDegenerateStripTriangles) {
  const gxFaceSet strip = Strips({5, 1, 2, 2, 3, 4});
  int triangles = -1, vertices = -1, groups = -1, version = -1, single = -1;
  strip.GenerateStats(&triangles, &vertices, &groups, &version, &single);
  EXPECT_EQ(triangles, 1);
  EXPECT_EQ(single, 3);
  EXPECT_EQ(vertices, 5);
  EXPECT_EQ(groups, 1);
  EXPECT_EQ(version, 73);
}

// The first vertex stays at the largest int and the last at 0, so first > last marks an empty
// range.
TEST(FaceSet, EmptyArrayHasNoVertexRange) {
  const gxFaceSet empty(gxFaceSet::kTriangleList, nullptr, 0);
  EXPECT_EQ(empty.GetFirstVertex(), 0x7FFFFFFF);
  EXPECT_EQ(empty.GetLastVertex(), 0);
  EXPECT_EQ(empty.GetTriangleCount(), 0);
}

TEST(FaceSet, TranslateMovesIndicesButNotStripLengths) {
  gxFaceSet strips = Strips({3, 0, 1, 2, 4, 2, 1, 3, 0});
  strips.TranslateIndexArray(10);
  EXPECT_EQ(std::vector<unsigned short>(strips.GetIndices(), strips.GetIndices() + 9),
            (std::vector<unsigned short>{3, 10, 11, 12, 4, 12, 11, 13, 10}));
  // The map is indexed by the old vertex, so 10 to 13 become 5 to 8. A strip length wrongly sent
  // through it would turn into 0 and show up in the comparison.
  const int map[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 6, 7, 8};
  strips.RemapIndexArray(map);
  EXPECT_EQ(std::vector<unsigned short>(strips.GetIndices(), strips.GetIndices() + 9),
            (std::vector<unsigned short>{3, 5, 6, 7, 4, 7, 6, 8, 5}));
  EXPECT_EQ(strips.GetFirstVertex(), 5);
  EXPECT_EQ(strips.GetLastVertex(), 8);
}

class FaceSetForms : public ::testing::TestWithParam<bool> {};

// The limit of 701 is a vertex count, one more than the highest index, 700. The loaded set starts
// as a triangle list, so its strip type must come from the data.
TEST_P(FaceSetForms, WrittenFaceSetReadsBackEqual) {
  gxFaceSet strips = Strips({3, 0, 1, 2, 5, 3, 4, 5, 6, 700});
  const std::string bytes = Written(strips, GetParam());
  ts::SerialiserReader s(bytes, GetParam());
  gxFaceSet loaded(gxFaceSet::kTriangleList);
  loaded.Serialise(*s, 701);
  ASSERT_TRUE(s->Good());
  EXPECT_EQ(loaded.GetPrimitiveType(), gxFaceSet::kTriangleStrips);
  ASSERT_EQ(loaded.GetIndexCount(), 10);
  EXPECT_EQ(std::vector<unsigned short>(loaded.GetIndices(), loaded.GetIndices() + 10),
            std::vector<unsigned short>(strips.GetIndices(), strips.GetIndices() + 10));
  EXPECT_EQ(loaded.GetLastVertex(), 700);
}

INSTANTIATE_TEST_SUITE_P(TextAndBinary, FaceSetForms, ::testing::Values(false, true));

// Index arrays that would send a walk astray stop the program before anything walks them.
TEST(FaceSetDeathTest, UnsoundIndexArraysAreFatalWhenRead) {
  struct Case {
    std::vector<unsigned short> indices;
    gxFaceSet::PrimitiveType type;
    const char* line;
  };
  // In order: a strip of 2, a second strip claiming 4 indices where 2 remain, a list of 4 indices,
  // and an index equal to the vertex count of 9.
  const Case cases[] = {
      {{2, 0, 1, 3, 0, 1, 2}, gxFaceSet::kTriangleStrips, "strip length below 3 \\(2\\)"},
      {{3, 0, 1, 2, 4, 0, 1}, gxFaceSet::kTriangleStrips, "strip lengths miss indexCount \\(4\\)"},
      {{0, 1, 2, 3}, gxFaceSet::kTriangleList, "list indexCount not a multiple of 3 \\(4\\)"},
      {{0, 1, 9}, gxFaceSet::kTriangleList, "index at or past the vertex count \\(9\\)"},
  };
  for (const Case& c : cases) {
    gxFaceSet faceSet(c.type, c.indices.data(), static_cast<int>(c.indices.size()));
    // Writing happens outside the exit check, so constructing and writing such an array must
    // succeed and only reading it may stop the program.
    const std::string bytes = Written(faceSet, true);
    EXPECT_EXIT(
        {
          ts::SerialiserReader s(bytes, true);
          gxFaceSet loaded(gxFaceSet::kTriangleList);
          loaded.Serialise(*s, 9);
        },
        ::testing::ExitedWithCode(1), c.line);
  }
}

}  // namespace
