// The picture a television shows: both read circuits (DISPFB/DISPLAY 1 and 2) merged by PMODE over
// BGCOLOR. DISPLAY.DX/DY are counted from the device's origin of 638 video clocks and 50 lines; the picture
// has 640 columns of 4 clocks and one row per line of the interlaced frame.
#pragma once

namespace platform::gs {

struct GS_State;
struct Picture;

constexpr int kDisplayOriginX = 638;  // video clocks
constexpr int kDisplayOriginY = 50;   // lines
constexpr int kClocksPerColumn = 4;

void gsComposeDisplay(const GS_State& gs, Picture& picture, bool pal);

}  // namespace platform::gs
