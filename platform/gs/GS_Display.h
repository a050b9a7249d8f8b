// The picture a television shows: both read circuits (DISPFB/DISPLAY 1 and 2) merged by PMODE over
// BGCOLOR. DISPLAY.DX/DY are video clocks and lines of the signal; the picture has 640 columns of 4 clocks and
// one row per line of the interlaced frame, and starts where the standard's visible area starts.
// - 60 Hz: 448 rows from clock 638 and line 50, the origin every display mode is placed from.
// - 50 Hz: 512 rows, placed so that the frame the game shows at 50 Hz sits in the middle. The game moves its
//   picture 12 frame columns right and 14 + (536 - h) / 2 lines down from that same origin for a frame of h
//   lines: for its 640 × 448 frame, from clock 686 (12 columns of 4 clocks in) and line 108. The display
//   drops the frame's last three lines, so 445 show, from line 108 to line 552; the 512 rows round them
//   start at line 75 (33 lines above, 34 below) and the 640 columns at clock 686.
#pragma once

namespace platform::gs {

struct GS_State;
struct Picture;

constexpr int kDisplayOriginX = 638;  // video clocks
constexpr int kDisplayOriginY = 50;   // lines
constexpr int kPalDisplayOriginX = 686;
constexpr int kPalDisplayOriginY = 75;
constexpr int kClocksPerColumn = 4;

void gsComposeDisplay(const GS_State& gs, Picture& picture, bool pal);

}  // namespace platform::gs
