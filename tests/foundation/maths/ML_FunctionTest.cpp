/*
 * Checks a lookup table built from curve points, which come either from a big-endian file or
 * stream or from an array. Points are (output, input) pairs with outputs scaled from 0..255 onto
 * the yMin..yMax range, and the table is filled with ramps between them. Evaluate then maps x from
 * xMin..xMax onto the table and blends neighbouring entries. Short or absent data falls back to
 * what could be read, while a point input past 255 ends the process.
 */
#include "foundation/maths/ML_Function.h"

#include "files/PK_BinaryMemoryInputStream.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <string>

namespace {

// A curves file: version, curve count, the first curve's point count and its (output, input) pairs, all
// big-endian 16-bit words.
std::string CurvesFile(std::initializer_list<int> words) {
  std::string bytes;
  for (int word : words) {
    // The high byte goes first, so 300 becomes 0x01 then 0x2C.
    bytes.push_back(static_cast<char>((word >> 8) & 0xFF));
    bytes.push_back(static_cast<char>(word & 0xFF));
  }
  return bytes;
}

TEST(MathsFunction, ReadsTheCurvesFile) {
  tsTempDataRoot root;
  // The flag is global, so it is saved here and put back on the last line; the EXPECT checks
  // between them do not return early.
  const bool finalMedia = g_qorUseFinalMedia;
  g_qorUseFinalMedia = false;
  // Version 4, two curves (only the first is used), two points: (0, 0) and (255, 255).
  root.Write("RAMP.ACV", CurvesFile({4, 2, 2, 0, 0, 255, 255, 3, 9, 9, 9, 9, 9, 9}));
  // The file was written as RAMP.ACV, so the lookup must find it under a lower-case name.
  const mlFunction f(qorString("ramp.acv"), 0.0f, 1000.0f, 0.0f, 1.0f);
  EXPECT_EQ(f.GetTableEntry(254), 1.0f);
  EXPECT_FLOAT_EQ(f.GetTableEntry(1), 1.0f / 254.0f);
  EXPECT_EQ(f.GetTableEntry(0), 0.0f);

  // A missing file is not an error: the table is filled with the lower value, here 0.5.
  const mlFunction missing(qorString("none.acv"), 0.0f, 1.0f, 0.5f, 1.0f);
  EXPECT_EQ(missing.GetTableEntry(128), 0.5f);
  g_qorUseFinalMedia = finalMedia;
}

TEST(MathsFunction, TruncatedDataKeepsTheCompletePoints) {
  // Three points promised; the third is cut off inside its input word.
  std::string bytes = CurvesFile({4, 1, 3, 0, 0, 255, 128, 0});
  bytes.push_back('\0');
  pkBinaryMemoryInputStream stream(bytes.data(), static_cast<int>(bytes.size()));
  const mlFunction f(stream, 0.0f, 1.0f, 0.0f, 255.0f);
  // The second point's input is 128, and a ramp reaches its end value one entry early, at 127. The
  // third point is dropped, so 255 holds to the end of the table.
  EXPECT_FLOAT_EQ(f.GetTableEntry(127), 255.0f);
  EXPECT_FLOAT_EQ(f.GetTableEntry(256), 255.0f);
  EXPECT_FLOAT_EQ(f.GetTableEntry(0), 0.0f);

  // The data ends after the version word, so there are no points and the table takes the lower
  // value, -2.
  const std::string header = CurvesFile({4});
  pkBinaryMemoryInputStream shortHeader(header.data(), static_cast<int>(header.size()));
  const mlFunction empty(shortHeader, 0.0f, 1.0f, -2.0f, 1.0f);
  EXPECT_EQ(empty.GetTableEntry(0), -2.0f);
}

TEST(MathsFunction, TwoPointRampReachesTheEndOneEntryEarly) {
  const mlFunction::Point points[] = {{0, 0}, {255, 255}};
  const mlFunction f(points, 2, 0.0f, 1000.0f, 0.0f, 1.0f);
  EXPECT_EQ(f.GetTableEntry(0), 0.0f);
  EXPECT_FLOAT_EQ(f.GetTableEntry(1), 1.0f / 254.0f);
  // The ramp from 0 to 255 is spread over 254 steps, so entry 127 is exactly half way and entry
  // 254 already holds the final value.
  EXPECT_FLOAT_EQ(f.GetTableEntry(127), 127.0f / 254.0f);
  EXPECT_EQ(f.GetTableEntry(254), 1.0f);
  EXPECT_EQ(f.GetTableEntry(255), 1.0f);
  EXPECT_EQ(f.GetTableEntry(256), 1.0f);
}

TEST(MathsFunction, PointOrderInTheFileDoesNotMatter) {
  const mlFunction::Point sorted[] = {{10, 20}, {200, 100}, {50, 220}};
  const mlFunction::Point shuffled[] = {{50, 220}, {10, 20}, {200, 100}};
  const mlFunction a(sorted, 3, 0.0f, 1.0f, -1.0f, 1.0f);
  const mlFunction b(shuffled, 3, 0.0f, 1.0f, -1.0f, 1.0f);
  for (int i = 0; i < mlFunction::kTableSize; ++i) {
    ASSERT_EQ(a.GetTableEntry(i), b.GetTableEntry(i)) << i;
  }
  // Before the first point: its value; after the last: the last value.
  const float first = -1.0f + 10.0f * 2.0f * 0.00392156886f;
  // The last point has output 50, scaled onto -1..1: -1 + 50 * 2 / 255, about -0.608.
  const float last = -1.0f + 50.0f * 2.0f * 0.00392156886f;
  EXPECT_EQ(a.GetTableEntry(0), first);
  EXPECT_EQ(a.GetTableEntry(20), first);
  EXPECT_EQ(a.GetTableEntry(220), last);
  EXPECT_EQ(a.GetTableEntry(256), last);
  // The ramp toward a point holds that point's value one entry before it.
  EXPECT_EQ(a.GetTableEntry(99), a.GetTableEntry(100));
}

TEST(MathsFunction, SinglePointIsConstant) {
  const mlFunction::Point point[] = {{64, 128}};
  // A range of 0 to 255 makes the scale 1, so entries equal the raw outputs and the 64 can be read
  // directly.
  const mlFunction f(point, 1, 0.0f, 10.0f, 0.0f, 255.0f);
  for (int i = 0; i < mlFunction::kTableSize; ++i) {
    ASSERT_FLOAT_EQ(f.GetTableEntry(i), 64.0f) << i;
  }
  EXPECT_FLOAT_EQ(f.Evaluate(3.7f), 64.0f);
}

TEST(MathsFunction, EvaluateInterpolatesAndStaysInsideTheTable) {
  const mlFunction::Point points[] = {{0, 0}, {255, 255}};
  // With x also running from 0 to 255, x is the table index itself, so 1.5 falls half way between
  // entries 1 and 2.
  const mlFunction f(points, 2, 0.0f, 255.0f, 0.0f, 1.0f);
  EXPECT_EQ(f.Evaluate(255.0f), f.GetTableEntry(255));
  EXPECT_FLOAT_EQ(f.Evaluate(1.5f), 0.5f * (f.GetTableEntry(1) + f.GetTableEntry(2)));
  // Outside [xMin, xMax] the lookup is held at the ends.
  EXPECT_EQ(f.Evaluate(-50.0f), f.GetTableEntry(0));
  EXPECT_EQ(f.Evaluate(1.0e9f), f.GetTableEntry(255));
  // NaN fails every ordered comparison, so a simple clamp could let it through to the conversion
  // to an index. It must end up at the low end.
  EXPECT_EQ(f.Evaluate(std::numeric_limits<float>::quiet_NaN()), f.GetTableEntry(0));
  EXPECT_EQ(f.Evaluate(std::numeric_limits<float>::infinity()), f.GetTableEntry(255));
}

TEST(MathsFunction, RepeatedInputsKeepTheFirstForTheRampAndTheLastForTheEntry) {
  // Two points share input 50. The ramp climbs to the first one's 100 by entry 49, then the second
  // one's 200 takes entry 50 and the rest.
  const mlFunction::Point points[] = {{0, 0}, {100, 50}, {200, 50}};
  const mlFunction f(points, 3, 0.0f, 1.0f, 0.0f, 255.0f);
  EXPECT_FLOAT_EQ(f.GetTableEntry(49), 100.0f);
  EXPECT_FLOAT_EQ(f.GetTableEntry(50), 200.0f);
  EXPECT_FLOAT_EQ(f.GetTableEntry(256), 200.0f);
}

TEST(MathsFunction, NoPointsGivesTheLowerValue) {
  // A null array is accepted when the count is zero.
  const mlFunction f(nullptr, 0, 0.0f, 1.0f, 0.25f, 1.0f);
  EXPECT_EQ(f.GetTableEntry(0), 0.25f);
  EXPECT_EQ(f.GetTableEntry(256), 0.25f);
  EXPECT_EQ(f.Evaluate(0.5f), 0.25f);
}

TEST(MathsFunctionDeathTest, InputBeyondTheTableIsFatal) {
  const std::string bytes = CurvesFile({4, 1, 1, 10, 300});
  pkBinaryMemoryInputStream stream(bytes.data(), static_cast<int>(bytes.size()));
  // The constructor exits the process, so it runs in a child process. Offset 8 is where the input
  // word starts: version, curve count, point count and output take two bytes each.
  EXPECT_EXIT(
      {
        const mlFunction f(stream, 0.0f, 1.0f, 0.0f, 1.0f);
        (void)f;
      },
      ::testing::ExitedWithCode(1), "Bad data in .* at offset 8: point input beyond the table");

  // 256 is already too large as a point input, although the table has an entry 256. Points from an
  // array have no stream offset to report, so the message is a different one.
  const mlFunction::Point points[] = {{0, 0}, {10, 256}};
  EXPECT_EXIT(
      {
        const mlFunction f(points, 2, 0.0f, 1.0f, 0.0f, 1.0f);
        (void)f;
      },
      ::testing::ExitedWithCode(1), "Generic fatal error");
}

}  // namespace
