// Display-mode codes: width, height, video mode and a flag packed in one int, and their decoding.
#pragma once

// Bits 0-2 pick the width, bits 3-6 the height, bit 7 PAL, bit 8 the flag.
inline constexpr int gxPS2DisplayMode_512x448_NTSC = 0x3B;
inline constexpr int gxPS2DisplayMode_512x448_PAL = 0xBB;
inline constexpr int gxPS2DisplayMode_640x480_NTSC = 0x44;
inline constexpr int gxPS2DisplayMode_640x480_PAL = 0xC4;

// Splits a code into width and height in pixels, the video mode (2 NTSC, 3 PAL) and the flag (0 or 1). A
// width or height index past its table gives 0.
void DecodeDisplayMode(int mode, int& width, int& height, int& videoMode, int& flag);
