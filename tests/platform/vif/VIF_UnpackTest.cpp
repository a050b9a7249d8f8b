#include "platform/vif/VIF_Unpack.h"

#include "platform/vu/VU_Unit.h"
#include "tests/support/TS_GraphicsPackets.h"
#include "tests/support/TS_PlatformReset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using Quad = std::array<std::uint32_t, 4>;

Quad VuQuad(std::uint32_t address) {
  const std::uint32_t* q = platform::vu::Vu1().DataQuadword(address, "test");
  return {q[0], q[1], q[2], q[3]};
}

platform::vif::UnpackState Plain() {
  platform::vif::UnpackState state{};
  state.cl = state.wl = 1;
  return state;
}

class VifUnpack : public ::testing::Test {
 protected:
  void SetUp() override { tsResetPlatform(); }
};

struct FormatCase {
  const char* name;
  std::uint32_t code;
  std::vector<std::uint32_t> data;
  Quad first;
};

TEST_F(VifUnpack, EveryFormatExpandsItsFirstElement) {
  const FormatCase cases[] = {
      {"S-32", ts::Unpack(0, 0, 1, 0), {0x12345678}, {0x12345678, 0x12345678, 0x12345678, 0x12345678}},
      {"S-16 signed", ts::Unpack(0, 1, 1, 0), {0x8001}, {0xFFFF8001, 0xFFFF8001, 0xFFFF8001, 0xFFFF8001}},
      {"S-16 USN", ts::Unpack(0, 1, 1, 0, true), {0x8001}, {0x8001, 0x8001, 0x8001, 0x8001}},
      {"S-8 signed", ts::Unpack(0, 2, 1, 0), {0x80}, {0xFFFFFF80, 0xFFFFFF80, 0xFFFFFF80, 0xFFFFFF80}},
      {"V2-32", ts::Unpack(1, 0, 1, 0), {1, 2}, {1, 2, 0, 0}},
      {"V2-16", ts::Unpack(1, 1, 1, 0), {0xFFFE0003}, {3, 0xFFFFFFFE, 0, 0}},
      {"V2-8 USN", ts::Unpack(1, 2, 1, 0, true), {0xFF80}, {0x80, 0xFF, 0, 0}},
      {"V3-32", ts::Unpack(2, 0, 1, 0), {1, 2, 3}, {1, 2, 3, 0}},
      {"V3-16", ts::Unpack(2, 1, 1, 0), {0x00020001, 0x7FFF}, {1, 2, 0x7FFF, 0}},
      {"V3-8", ts::Unpack(2, 2, 1, 0), {0x00FF0201}, {1, 2, 0xFFFFFFFF, 0}},
      {"V4-32", ts::Unpack(3, 0, 1, 0), {1, 2, 3, 4}, {1, 2, 3, 4}},
      {"V4-16", ts::Unpack(3, 1, 1, 0), {0x00020001, 0x80000003}, {1, 2, 3, 0xFFFF8000}},
      {"V4-8 USN", ts::Unpack(3, 2, 1, 0, true), {0x80C00201}, {1, 2, 0xC0, 0x80}},
      {"V4-5", ts::Unpack(3, 3, 1, 0), {0xFFFF}, {0xF8, 0xF8, 0xF8, 0x80}},
      {"V4-5 channels", ts::Unpack(3, 3, 1, 0), {0x0421}, {0x08, 0x08, 0x08, 0}},
  };
  for (const FormatCase& c : cases) {
    platform::vif::UnpackState state = Plain();
    EXPECT_EQ(platform::vif::UnpackDataWords(c.code, state), c.data.size()) << c.name;
    platform::vif::Unpack(c.code, c.data.data(), state, platform::vu::Vu1());
    EXPECT_EQ(VuQuad(0), c.first) << c.name;
  }
}

TEST_F(VifUnpack, ElementsPackTightlyAndDataRoundsUpToWords) {
  platform::vif::UnpackState state = Plain();
  // Three V3-16 elements: 18 bytes, 5 words; the second element straddles the first word boundary.
  const std::uint32_t code = ts::Unpack(2, 1, 3, 10);
  EXPECT_EQ(platform::vif::UnpackDataWords(code, state), 5u);
  const std::uint32_t data[] = {0x00020001, 0x00040003, 0x00060005, 0x00080007, 0x00000009};
  platform::vif::Unpack(code, data, state, platform::vu::Vu1());
  EXPECT_EQ(VuQuad(10), (Quad{1, 2, 3, 0}));
  EXPECT_EQ(VuQuad(11), (Quad{4, 5, 6, 0}));
  EXPECT_EQ(VuQuad(12), (Quad{7, 8, 9, 0}));
  EXPECT_EQ(platform::vif::UnpackDataWords(ts::Unpack(3, 0, 0, 0), state), 1024u) << "NUM 0 means 256";
}

TEST_F(VifUnpack, OffsetModeAddsTheRowAndDifferenceModeAccumulatesIntoIt) {
  const std::uint32_t data[] = {1, 2, 3, 4, 10, 20, 30, 40};
  platform::vif::UnpackState state = Plain();
  state.row[0] = 100;
  state.row[1] = 200;
  state.row[2] = 300;
  state.row[3] = 400;
  state.mode = 1;
  platform::vif::Unpack(ts::Unpack(3, 0, 2, 0), data, state, platform::vu::Vu1());
  EXPECT_EQ(VuQuad(0), (Quad{101, 202, 303, 404}));
  EXPECT_EQ(VuQuad(1), (Quad{110, 220, 330, 440}));
  EXPECT_EQ(state.row[0], 100u) << "offset mode leaves the row";
  state.mode = 2;
  platform::vif::Unpack(ts::Unpack(3, 0, 2, 4), data, state, platform::vu::Vu1());
  EXPECT_EQ(VuQuad(4), (Quad{101, 202, 303, 404}));
  EXPECT_EQ(VuQuad(5), (Quad{111, 222, 333, 444}));
  EXPECT_EQ(state.row[3], 444u);
}

TEST_F(VifUnpack, MaskPicksDataRowColumnOrProtectionPerFieldAndCycleRow) {
  platform::vif::UnpackState state = Plain();
  state.cl = state.wl = 4;
  for (std::uint32_t i = 0; i < 4; ++i) {
    state.row[i] = 0x100 + i;
    state.col[i] = 0x200 + i;
  }
  // Cycle row 0: data, row, column, protected; row 1: all column; row 2: all data; row 3: protected w.
  state.mask = (0u | 1u << 2 | 2u << 4 | 3u << 6) | (0xAAu << 8) | (0x00u << 16) | (0xC0u << 24);
  for (std::uint32_t a = 0; a < 4; ++a) {
    std::uint32_t* q = platform::vu::Vu1().DataQuadword(a, "test");
    q[0] = q[1] = q[2] = q[3] = 0xEEEE;
  }
  const std::uint32_t data[] = {7, 8, 9, 10};
  platform::vif::Unpack(ts::Unpack(0, 0, 4, 0, false, true), data, state, platform::vu::Vu1());
  EXPECT_EQ(VuQuad(0), (Quad{7, 0x101, 0x200, 0xEEEE}));
  EXPECT_EQ(VuQuad(1), (Quad{0x201, 0x201, 0x201, 0x201}));
  EXPECT_EQ(VuQuad(2), (Quad{9, 9, 9, 9}));
  EXPECT_EQ(VuQuad(3), (Quad{10, 10, 10, 0xEEEE}));
}

TEST_F(VifUnpack, MaskBitIsOnlyHonouredWhenTheCodeAsksForIt) {
  platform::vif::UnpackState state = Plain();
  state.mask = 0xFFFFFFFF;
  const std::uint32_t data[] = {5};
  platform::vif::Unpack(ts::Unpack(0, 0, 1, 0), data, state, platform::vu::Vu1());
  EXPECT_EQ(VuQuad(0), (Quad{5, 5, 5, 5}));
}

TEST_F(VifUnpack, WriteCycleSkipsWhenShorterAndFillsWhenLonger) {
  const std::uint32_t data[] = {1, 2, 3, 4};
  // CL 2, WL 1: one quadword written, one skipped.
  platform::vif::UnpackState skip = Plain();
  skip.cl = 2;
  skip.wl = 1;
  EXPECT_EQ(platform::vif::UnpackDataWords(ts::Unpack(0, 0, 3, 0), skip), 3u);
  platform::vif::Unpack(ts::Unpack(0, 0, 3, 0), data, skip, platform::vu::Vu1());
  EXPECT_EQ(VuQuad(0)[0], 1u);
  EXPECT_EQ(VuQuad(1)[0], 0u) << "skipped";
  EXPECT_EQ(VuQuad(2)[0], 2u);
  EXPECT_EQ(VuQuad(4)[0], 3u);
  // CL 1, WL 2: NUM counts every quadword written; each cycle's second quadword is filled from the row
  // (a field masked as data has no data to take) or, as masked, from the column.
  platform::vif::UnpackState fill = Plain();
  fill.cl = 1;
  fill.wl = 2;
  fill.row[0] = fill.row[1] = fill.row[2] = fill.row[3] = 0x77;
  fill.col[1] = 0x55;
  fill.mask = 2u << 14;  // cycle row 1, field w: column
  const std::uint32_t code = ts::Unpack(0, 0, 4, 100, false, true);
  EXPECT_EQ(platform::vif::UnpackDataWords(code, fill), 2u);
  platform::vif::Unpack(code, data, fill, platform::vu::Vu1());
  EXPECT_EQ(VuQuad(100), (Quad{1, 1, 1, 1}));
  EXPECT_EQ(VuQuad(101), (Quad{0x77, 0x77, 0x77, 0x55}));
  EXPECT_EQ(VuQuad(102), (Quad{2, 2, 2, 2}));
  EXPECT_EQ(VuQuad(103), (Quad{0x77, 0x77, 0x77, 0x55}));
  EXPECT_EQ(VuQuad(104), (Quad{0, 0, 0, 0})) << "NUM 4 writes four quadwords";
}

TEST_F(VifUnpack, LongerWriteCyclesKeepTheirStrideAndLaterElementsTheirSign) {
  // CL 3, WL 2: quadwords 0, 1, then 3, 4; 2 and 5 untouched. V4-8 signed with the row added.
  platform::vif::UnpackState state = Plain();
  state.cl = 3;
  state.wl = 2;
  state.mode = 1;
  state.row[0] = 100;
  state.row[1] = 200;
  state.row[2] = 300;
  state.row[3] = 400;
  const std::uint32_t data[] = {0x8002FF01, 0xFE7F0403, 0x00000000, 0xFFFFFFFF};
  platform::vif::Unpack(ts::Unpack(3, 2, 4, 0), data, state, platform::vu::Vu1());
  EXPECT_EQ(VuQuad(0), (Quad{101, 199, 302, 272}));
  EXPECT_EQ(VuQuad(1), (Quad{103, 204, 427, 398}));
  EXPECT_EQ(VuQuad(2), (Quad{0, 0, 0, 0})) << "skipped";
  EXPECT_EQ(VuQuad(3), (Quad{100, 200, 300, 400}));
  EXPECT_EQ(VuQuad(4), (Quad{99, 199, 299, 399}));
  EXPECT_EQ(VuQuad(5), (Quad{0, 0, 0, 0})) << "skipped";
  // S-16: the second element comes from the high half of the word and is sign-extended to every field.
  platform::vif::UnpackState plain = Plain();
  const std::uint32_t scalars[] = {0x80000001};
  platform::vif::Unpack(ts::Unpack(0, 1, 2, 10), scalars, plain, platform::vu::Vu1());
  EXPECT_EQ(VuQuad(10), (Quad{1, 1, 1, 1}));
  EXPECT_EQ(VuQuad(11), (Quad{0xFFFF8000, 0xFFFF8000, 0xFFFF8000, 0xFFFF8000}));
}

TEST_F(VifUnpack, UnmaskedUnpackWritesWhatTheMaskedPathWritesWithAnEmptyMask) {
  // The same random elements through the unmasked loops and, with the mask bit set and every field masked
  // as data, through the general one: data memory and the row registers must come out the same.
  struct Case {
    std::uint32_t vn, vl;
    bool usn;
    std::uint32_t mode, cl, wl;
  };
  std::vector<Case> cases = {
      {0, 0, false, 0, 1, 1}, {0, 1, false, 1, 1, 1}, {0, 2, true, 2, 1, 1},  {1, 0, false, 2, 2, 1},
      {1, 1, false, 0, 1, 1}, {1, 2, true, 1, 3, 3},  {2, 0, false, 0, 3, 1}, {2, 0, false, 1, 3, 1},
      {2, 1, false, 1, 3, 1}, {2, 1, true, 2, 4, 2},  {2, 2, false, 0, 2, 2}, {3, 0, false, 2, 1, 1},
      {3, 1, false, 1, 4, 3}, {3, 2, true, 0, 3, 2},  {3, 3, false, 1, 3, 1}, {3, 3, false, 2, 1, 1},
  };
  // And every format, signed and unsigned, written in a row.
  for (std::uint32_t vn = 0; vn < 4; ++vn) {
    for (std::uint32_t vl = 0; vl < (vn == 3 ? 4u : 3u); ++vl) {
      for (bool usn : {false, true}) cases.push_back({vn, vl, usn, (vn + vl) % 3, 1, 1});
    }
  }
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "V" << c.vn + 1 << "-" << (c.vl == 3 ? 5 : 32 >> c.vl) << " usn " << c.usn
                                      << " mode " << c.mode << " CL " << c.cl << " WL " << c.wl);
    platform::vif::UnpackState initial{};
    initial.cl = c.cl;
    initial.wl = c.wl;
    initial.mode = c.mode;
    for (std::uint32_t& r : initial.row) r = next();
    for (std::uint32_t& col : initial.col) col = next();
    std::vector<std::uint32_t> data(1024);
    for (std::uint32_t& word : data) word = next();
    std::vector<std::uint32_t> results[2];
    std::uint32_t rows[2][4];
    for (int masked = 0; masked < 2; ++masked) {
      tsResetPlatform();
      platform::vif::UnpackState state = initial;
      for (std::uint32_t address = 0; address < 200; ++address) {
        std::uint32_t* q = platform::vu::Vu1().DataQuadword(address, "test");
        q[0] = q[1] = q[2] = q[3] = 0xEEEEEEEE;
      }
      // Two codes back to back: the second starts from the rows the first left.
      platform::vif::Unpack(ts::Unpack(c.vn, c.vl, 29, 5, c.usn, masked != 0), data.data(), state, platform::vu::Vu1());
      platform::vif::Unpack(ts::Unpack(c.vn, c.vl, 7, 120, c.usn, masked != 0), data.data() + 300, state,
                            platform::vu::Vu1());
      for (std::uint32_t address = 0; address < 200; ++address) {
        const Quad q = VuQuad(address);
        results[masked].insert(results[masked].end(), q.begin(), q.end());
      }
      std::copy(state.row, state.row + 4, rows[masked]);
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_TRUE(std::equal(rows[0], rows[0] + 4, rows[1]));
  }
}

TEST_F(VifUnpack, FlgAddsTops) {
  platform::vif::UnpackState state = Plain();
  state.tops = 200;
  const std::uint32_t data[] = {9};
  platform::vif::Unpack(ts::Unpack(0, 0, 1, 3, false, false, true), data, state, platform::vu::Vu1());
  EXPECT_EQ(VuQuad(203)[0], 9u);
}

TEST_F(VifUnpack, FormatsWithoutAMeaningAreInvalid) {
  EXPECT_FALSE(platform::vif::UnpackFormatValid(ts::Unpack(0, 3, 1, 0)));
  EXPECT_FALSE(platform::vif::UnpackFormatValid(ts::Unpack(2, 3, 1, 0)));
  EXPECT_TRUE(platform::vif::UnpackFormatValid(ts::Unpack(3, 3, 1, 0)));
}

TEST_F(VifUnpack, WritingPastDataMemoryFails) {
  platform::vif::UnpackState state = Plain();
  const std::uint32_t data[8] = {};
  EXPECT_EXIT(platform::vif::Unpack(ts::Unpack(3, 0, 2, 1023), data, state, platform::vu::Vu1()),
              ::testing::ExitedWithCode(1), "UNPACK 0x6C0203FF writes VU1 data quadword 0x400, past the end");
}

}  // namespace
