#include "platform/gs/GS_Display.h"

#include "platform/gs/GS_Registers.h"
#include "platform/gs/GS_Swizzle.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/gs/GS_Testing.h"
#include "tests/support/TS_GsPackets.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace {

using namespace platform::gs;

std::uint64_t Display(int dx, int dy, int magh, int magv, int dw, int dh) {
  return static_cast<std::uint64_t>(dx) | static_cast<std::uint64_t>(dy) << 12 |
         static_cast<std::uint64_t>(magh) << 23 | static_cast<std::uint64_t>(magv) << 27 |
         static_cast<std::uint64_t>(dw) << 32 | static_cast<std::uint64_t>(dh) << 44;
}
std::uint64_t Dispfb(int fbp, int fbw, std::uint32_t psm, int dbx, int dby) {
  return static_cast<std::uint64_t>(fbp) | static_cast<std::uint64_t>(fbw) << 9 |
         static_cast<std::uint64_t>(psm) << 15 | static_cast<std::uint64_t>(dbx) << 32 |
         static_cast<std::uint64_t>(dby) << 43;
}

// Row y of a 640 × 448 PSMCT32 frame at page 0 has red = y & 0xFF and blue = y >> 8; column x green = x & 0xFF.
void FillFrame() {
  for (int y = 0; y < 448; ++y) {
    for (int x = 0; x < 640; ++x) {
      WriteLocalPixel(PSMCT32, 0, 10, x, y, static_cast<std::uint32_t>((y & 0xFF) | (x & 0xFF) << 8 | (y >> 8) << 16));
    }
  }
}

TEST(GSDisplay, FieldModeShowsCircuitTwoFromTheDeviceOrigin) {
  Reset();
  FillFrame();
  WritePrivileged(PMODE_ADDRESS, 0x2 | 1 << 5);  // EN2, MMOD
  WritePrivileged(SMODE2_ADDRESS, 1);            // interlaced, field mode: every buffer line
  WritePrivileged(DISPFB2_ADDRESS, Dispfb(0, 10, PSMCT32, 0, 0));
  WritePrivileged(DISPLAY2_ADDRESS, Display(638, 50, 3, 0, 2559, 447));
  Picture picture;
  ComposeDisplay(picture, false);
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 448);
  for (auto [x, y] : {std::pair{0, 0}, std::pair{639, 447}, std::pair{100, 300}}) {
    EXPECT_EQ(picture.pixels[y * 640 + x],
              0xFF000000u | static_cast<std::uint32_t>((y & 0xFF) | (x & 0xFF) << 8 | (y >> 8) << 16));
  }
}

TEST(GSDisplay, PictureMovesWithDisplayPositionAndShowsTheBackgroundAround) {
  Reset();
  FillFrame();
  WritePrivileged(PMODE_ADDRESS, 0x2 | 1 << 5);
  WritePrivileged(SMODE2_ADDRESS, 1);
  WritePrivileged(BGCOLOR_ADDRESS, 0x102030);
  WritePrivileged(DISPFB2_ADDRESS, Dispfb(0, 10, PSMCT32, 0, 0));
  // 8 clocks (2 columns) right, 3 lines down, 100 columns by 10 lines.
  WritePrivileged(DISPLAY2_ADDRESS, Display(646, 53, 3, 0, 399, 9));
  Picture picture;
  ComposeDisplay(picture, false);
  EXPECT_EQ(picture.pixels[0], 0xFF102030u);
  EXPECT_EQ(picture.pixels[3 * 640 + 2], 0xFF000000u);
  EXPECT_EQ(picture.pixels[12 * 640 + 101], 0xFF000000u | 9 | 99 << 8);
  EXPECT_EQ(picture.pixels[13 * 640 + 2], 0xFF102030u);
}

TEST(GSDisplay, FrameModeBlendsNeighbouringLinesOfTheTwoCircuits) {
  Reset();
  FillFrame();
  // The device's 640 × 448 frame mode: circuit 2 one line lower, both merged at ALP 0x80.
  WritePrivileged(PMODE_ADDRESS, 0x3 | 1 << 5 | 1 << 6 | 0x80 << 8);
  WritePrivileged(SMODE2_ADDRESS, 1);
  WritePrivileged(DISPFB1_ADDRESS, Dispfb(0, 10, PSMCT32, 0, 0));
  WritePrivileged(DISPLAY1_ADDRESS, Display(638, 50, 3, 0, 2559, 445));
  WritePrivileged(DISPFB2_ADDRESS, Dispfb(0, 10, PSMCT32, 0, 1));
  WritePrivileged(DISPLAY2_ADDRESS, Display(638, 50, 3, 0, 2559, 444));
  Picture picture;
  ComposeDisplay(picture, false);
  // Row 10: lines 10 and 11 → red (10 × 128 + 11 × 127) / 255 = 10.
  EXPECT_EQ(picture.pixels[10 * 640 + 4] & 0xFF, (10u * 128 + 11 * 127) / 255);
  EXPECT_EQ(picture.pixels[200 * 640 + 4] & 0xFF, (200u * 128 + 201 * 127) / 255);
}

TEST(GSDisplay, HalfHeightFrameModeShowsEachLineTwiceInPal) {
  Reset();
  FillFrame();
  WritePrivileged(PMODE_ADDRESS, 0x2 | 1 << 5);
  WritePrivileged(SMODE2_ADDRESS, 3);  // interlaced, frame mode
  WritePrivileged(DISPFB2_ADDRESS, Dispfb(0, 10, PSMCT32, 0, 0));
  WritePrivileged(DISPLAY2_ADDRESS, Display(kPalDisplayOriginX, kPalDisplayOriginY, 3, 0, 2559, 511));
  Picture picture;
  ComposeDisplay(picture, true);
  ASSERT_EQ(picture.height, 512);
  EXPECT_EQ(picture.pixels[20 * 640] & 0xFF, 10u);
  EXPECT_EQ(picture.pixels[21 * 640] & 0xFF, 10u);
  EXPECT_EQ(picture.pixels[511 * 640] & 0xFF, 255u);
}

// The frame the game shows at 50 Hz (640 × 448, moved 12 columns and 58 lines from the device's origin, the
// display's last three lines dropped) sits in the middle of the 50 Hz picture: no margin left or right, 33
// lines above and 34 below. At 60 Hz the same origin shows the frame from the top-left corner.
TEST(GSDisplay, TheGamesFrameSitsInTheMiddleOfThe50HzPicture) {
  Reset();
  FillFrame();
  WritePrivileged(PMODE_ADDRESS, 0x2 | 1 << 5);
  WritePrivileged(SMODE2_ADDRESS, 1);  // interlaced, field mode
  WritePrivileged(DISPFB2_ADDRESS, Dispfb(0, 10, PSMCT32, 0, 0));
  WritePrivileged(BGCOLOR_ADDRESS, 0);
  for (const bool pal : {true, false}) {
    SCOPED_TRACE(pal);
    const int dx = pal ? 638 + 4 * 12 : 638, dy = pal ? 50 + 58 : 50;
    WritePrivileged(DISPLAY2_ADDRESS, Display(dx, dy, 3, 0, 2559, 444));
    Picture picture;
    ComposeDisplay(picture, pal);
    const auto shown = [&](int x, int y) { return (picture.pixels[y * 640 + x] & 0xFFFFFF) != 0; };
    int top = 0, bottom = 0;
    while (top < picture.height && !shown(320, top)) ++top;
    while (bottom < picture.height && !shown(320, picture.height - 1 - bottom)) ++bottom;
    EXPECT_EQ(top, pal ? 33 : 0);
    EXPECT_EQ(bottom, pal ? 34 : 3);
    EXPECT_TRUE(shown(0, top + 100) && shown(639, top + 100)) << "no margin left or right";
    // The frame's first line on the first row shown, its last shown line (444) on the last; its first and
    // last columns at the picture's edges.
    EXPECT_EQ(picture.pixels[top * 640 + 320] & 0xFF, 0u);
    EXPECT_EQ(picture.pixels[(picture.height - 1 - bottom) * 640 + 320] & 0xFFFFFF, (444u & 0xFF) | 64u << 8 | 1u << 16);
    EXPECT_EQ((picture.pixels[(top + 100) * 640] >> 8) & 0xFF, 0u);
    EXPECT_EQ((picture.pixels[(top + 100) * 640 + 639] >> 8) & 0xFF, 639u & 0xFF);
  }
}

TEST(GSDisplay, BlankEnvironmentShowsOnlyTheBackground) {
  Reset();
  FillFrame();
  WritePrivileged(PMODE_ADDRESS, 0x2 | 1 << 5 | 1 << 7);  // SLBG, ALP 0
  WritePrivileged(BGCOLOR_ADDRESS, 0x0000FF);
  WritePrivileged(DISPFB2_ADDRESS, Dispfb(0, 10, PSMCT32, 0, 0));
  WritePrivileged(DISPLAY2_ADDRESS, Display(638, 50, 3, 0, 2559, 447));
  Picture picture;
  ComposeDisplay(picture, false);
  EXPECT_EQ(picture.pixels[100 * 640 + 100], 0xFF0000FFu);
}

// The picture composed a row at a time is the one composed a pixel at a time.
::testing::AssertionResult RowReadOutIsPixelReadOut(bool pal) {
  Picture plain, rows;
  UseFastPixelPaths(false);
  ComposeDisplay(plain, pal);
  UseFastPixelPaths(true);
  ComposeDisplay(rows, pal);
  if (plain.pixels.size() != rows.pixels.size()) return ::testing::AssertionFailure() << "the sizes differ";
  for (std::size_t i = 0; i < plain.pixels.size(); ++i) {
    if (rows.pixels[i] != plain.pixels[i]) {
      return ::testing::AssertionFailure()
             << "pixel " << i << " is 0x" << std::hex << rows.pixels[i] << ", not 0x" << plain.pixels[i];
    }
  }
  return ::testing::AssertionSuccess();
}

// Random local memory, the first 1,024 × 1,024 words.
void FillWithNoise(std::mt19937& random) {
  std::vector<std::uint32_t> noise(1024 * 64);
  for (int strip = 0; strip < 16; ++strip) {
    for (std::uint32_t& word : noise) word = random();
    tsGsUpload(PSMCT32, 0, 16, 0, 64 * strip, 1024, 64, noise.data(), noise.size() * 4);
  }
}

// The row-at-a-time read-out shows what the pixel-at-a-time one shows, over random memory and random display
// registers: both circuits, every colour format (and ones the circuits do not show), magnification, frame mode,
// areas partly off the picture, buffers wrapping at 2,048.
TEST(GSDisplay, RowReadOutShowsWhatThePixelReadOutShows) {
  Reset();
  std::mt19937 random(7);
  auto next = [&random](std::uint32_t n) { return static_cast<int>(random() % n); };
  FillWithNoise(random);
  constexpr std::uint32_t kPsms[] = {PSMCT32, PSMCT24, PSMCT16, PSMCT16S, PSMT8, PSMZ32};
  for (int state = 0; state < 24; ++state) {
    WritePrivileged(PMODE_ADDRESS, static_cast<std::uint64_t>(next(4) | next(2) << 5 | next(2) << 7 | next(256) << 8));
    WritePrivileged(SMODE2_ADDRESS, static_cast<std::uint64_t>(next(4)));
    WritePrivileged(BGCOLOR_ADDRESS, random() & 0xFFFFFF);
    for (const auto& [dispfb, display] :
         {std::pair{DISPFB1_ADDRESS, DISPLAY1_ADDRESS}, std::pair{DISPFB2_ADDRESS, DISPLAY2_ADDRESS}}) {
      WritePrivileged(dispfb, Dispfb(next(512), 1 + next(20), kPsms[next(6)], next(2048), next(2048)));
      WritePrivileged(display, Display(next(1300), next(120), next(16), next(4), next(4096), next(1024)));
    }
    ASSERT_TRUE(RowReadOutIsPixelReadOut(next(2))) << "state " << state;
  }
}

// Circuit 1 over the whole picture (from its left edge across all of it) or over part of it, blended over circuit 2
// (or the background) by a fixed ALP or its own alpha, or unused: the rows mixed several pixels at a time, the buffer
// rows read once for both circuits, and circuit 2 shown alone, show what the pixel read-out shows, for the ends of
// ALP and the values between.
TEST(GSDisplay, FixedAlphaBlendsAndCircuitTwoAloneShowWhatThePixelReadOutShows) {
  Reset();
  std::mt19937 random(11);
  FillWithNoise(random);
  struct State {
    std::uint32_t psm1, psm2;
    int alp;
    bool slbg;
    bool whole2;  // circuit 2 over the same area as circuit 1 (else moved right and partly off)
    int fbp2 = 0, dbx2 = 3, dby2 = 1;
    bool mmod = true;
    bool whole1 = true;  // circuit 1 over the whole picture (else moved right and down, partly off)
    bool en1 = true;
  };
  const State states[] = {
      {PSMCT16S, PSMCT16S, 128, false, true, 0, 0, 1},  // the two fields a line apart, half each
      {PSMCT16S, PSMCT16S, 128, false, false},
      {PSMCT16S, PSMCT16S, 0, false, false},
      {PSMCT16S, PSMCT16S, 255, false, true, 0, 0, 1},
      {PSMCT16S, PSMCT16S, 128, false, true, 0, 0, 2},   // two lines apart
      {PSMCT16S, PSMCT16S, 128, false, true, 0, 3, 1},   // a line and three columns apart
      {PSMCT16S, PSMCT16S, 128, false, true, 70, 0, 1},  // another buffer
      {PSMCT32, PSMCT16, 1, false, false},
      {PSMCT24, PSMCT32, 254, false, false},
      {PSMCT16, PSMCT32, 77, true, false},
      {PSMCT32, PSMT8, 200, false, false},
      {PSMCT32, PSMCT32, 0, false, true, 0, 0, 1, false},  // circuit 1's own alpha
      {PSMCT16S, PSMCT16S, 128, false, true, 0, 0, 1, true, false},  // circuit 1 over part of the picture
      {PSMCT32, PSMCT16, 255, false, false, 0, 3, 1, true, false},
      {PSMCT16, PSMCT32, 0, false, true, 0, 0, 1, true, false},
      {PSMCT16S, PSMCT16S, 128, false, true, 0, 0, 1, true, true, false},  // circuit 1 unused: circuit 2 alone
      {PSMCT32, PSMCT32, 128, false, false, 0, 3, 1, true, true, false},
      {PSMCT16, PSMCT24, 0, true, false, 0, 3, 1, true, true, false},    // the background alone
      {PSMCT24, PSMCT16S, 0, false, false, 0, 3, 1, true, true, true},   // ALP 0: circuit 2 alone
      // Buffers that run past the end of memory and wrap to its start, read a run of columns at a time.
      {PSMCT16S, PSMCT16S, 128, false, true, 500, 16, 1},
      {PSMCT32, PSMCT32, 0, false, true, 505, 8, 7},
      {PSMCT16, PSMCT16, 0, false, false, 510, 5, 3},
  };
  for (const State& state : states) {
    WritePrivileged(PMODE_ADDRESS, static_cast<std::uint64_t>((state.en1 ? 1 : 0) | 2 | (state.mmod ? 1 : 0) << 5 |
                                                              (state.slbg ? 1 : 0) << 7 | state.alp << 8));
    WritePrivileged(SMODE2_ADDRESS, 1);
    WritePrivileged(BGCOLOR_ADDRESS, random() & 0xFFFFFF);
    WritePrivileged(DISPFB1_ADDRESS, Dispfb(0, 10, state.psm1, 0, 0));
    WritePrivileged(DISPLAY1_ADDRESS, state.whole1 ? Display(kDisplayOriginX, kDisplayOriginY, 3, 0, 2559, 447)
                                                   : Display(kDisplayOriginX + 100, kDisplayOriginY + 30, 3, 0, 2400, 300));
    WritePrivileged(DISPFB2_ADDRESS, Dispfb(state.fbp2, 10, state.psm2, state.dbx2, state.dby2));
    WritePrivileged(DISPLAY2_ADDRESS, state.whole2 ? Display(kDisplayOriginX, kDisplayOriginY, 3, 0, 2559, 447)
                                                   : Display(kDisplayOriginX + 40, kDisplayOriginY, 3, 0, 2000, 400));
    ASSERT_TRUE(RowReadOutIsPixelReadOut(false)) << "ALP " << state.alp;
  }
}

// A buffer narrower than the picture, magnified so that some buffer columns show twice (MAGH 4: 512 columns across
// 640), is read a run of buffer columns at a time and spread over the picture's columns; circuit 1 blends by its own
// alpha, several pixels at a time. Both show what the pixel read-out shows: every colour format, buffer columns from
// an odd place, areas that start or end inside the picture, circuit 1 over part of it or unused, buffers that run
// past the end of memory, and a buffer column that wraps at 2,048 (not spread, read column by column).
TEST(GSDisplay, MagnifiedBuffersAndOwnAlphaShowWhatThePixelReadOutShows) {
  Reset();
  std::mt19937 random(13);
  FillWithNoise(random);
  struct State {
    std::uint32_t psm1, psm2;
    int magh;
    bool mmod;  // fixed ALP 128, else circuit 1's own alpha
    int dbx2 = 0, fbp2 = 0;
    int dx2 = kDisplayOriginX, dw2 = 2559;
    bool en1 = true;
    bool whole1 = true;
  };
  const State states[] = {
      {PSMCT16S, PSMCT16S, 4, true},  // the game's own: circuit 2 alone through ALP 0 is below
      {PSMCT16S, PSMCT16S, 4, false},
      {PSMCT16, PSMCT16S, 4, false, 5},
      {PSMCT32, PSMCT32, 4, false, 3},
      {PSMCT24, PSMCT32, 5, true, 1},
      {PSMCT32, PSMCT24, 6, false, 9},
      {PSMCT16S, PSMCT16, 7, true, 15},
      {PSMT8, PSMCT16S, 4, false},                                              // a format the circuits do not show
      {PSMCT16S, PSMCT16S, 4, false, 17, 0, kDisplayOriginX + 100, 1800},       // circuit 2 inside the picture
      {PSMCT32, PSMCT16S, 4, false, 0, 0, kDisplayOriginX - 40, 2559},          // circuit 2 from left of the picture
      {PSMCT16S, PSMCT16S, 4, false, 0, 0, kDisplayOriginX, 2559, false},       // circuit 1 unused
      {PSMCT16S, PSMCT32, 4, false, 0, 0, kDisplayOriginX, 2559, true, false},  // circuit 1 over part
      {PSMCT32, PSMCT32, 4, true, 0, 0, kDisplayOriginX, 2559, true, false},
      {PSMCT16S, PSMCT16S, 4, false, 2000},    // buffer columns that wrap at 2,048
      {PSMCT16S, PSMCT16S, 4, false, 3, 505},  // a buffer that runs past the end of memory
      {PSMCT32, PSMCT32, 4, true, 8, 510},
  };
  for (const State& state : states) {
    for (const int alp : {128, 0}) {
      if (!state.mmod && alp == 0) continue;
      WritePrivileged(PMODE_ADDRESS,
                      static_cast<std::uint64_t>((state.en1 ? 1 : 0) | 2 | (state.mmod ? 1 : 0) << 5 | alp << 8));
      WritePrivileged(SMODE2_ADDRESS, 1);
      WritePrivileged(BGCOLOR_ADDRESS, random() & 0xFFFFFF);
      WritePrivileged(DISPFB1_ADDRESS, Dispfb(0, 8, state.psm1, 1, 0));
      WritePrivileged(DISPLAY1_ADDRESS,
                      state.whole1 ? Display(kDisplayOriginX, kDisplayOriginY, state.magh, 0, 2559, 447)
                                   : Display(kDisplayOriginX + 100, kDisplayOriginY + 30, state.magh, 0, 2400, 300));
      WritePrivileged(DISPFB2_ADDRESS, Dispfb(state.fbp2, 8, state.psm2, state.dbx2, 1));
      WritePrivileged(DISPLAY2_ADDRESS, Display(state.dx2, kDisplayOriginY, state.magh, 0, state.dw2, 447));
      ASSERT_TRUE(RowReadOutIsPixelReadOut(false)) << "MAGH " << state.magh << ", DBX " << state.dbx2 << ", FBP "
                                                   << state.fbp2 << ", ALP " << alp << ", MMOD " << state.mmod;
    }
  }
}

TEST(GSDisplay, VSyncTogglesTheFieldAndRaisesTheEvent) {
  Reset();
  EXPECT_EQ(ReadPrivileged(CSR_ADDRESS) & (1 << 13 | 1 << 3), 0u);
  VSync();
  EXPECT_EQ(ReadPrivileged(CSR_ADDRESS) & (1 << 13 | 1 << 3), static_cast<std::uint64_t>(1 << 13 | 1 << 3));
  WritePrivileged(CSR_ADDRESS, 1 << 3);  // acknowledge
  VSync();
  EXPECT_EQ(ReadPrivileged(CSR_ADDRESS) & (1 << 13 | 1 << 3), static_cast<std::uint64_t>(1 << 3));
}

}  // namespace
