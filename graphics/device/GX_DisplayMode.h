// Display-mode codes: width, height, video mode and a flag packed in one int, and their decoding into the
// sizes and the display-mode information the device reports.
#pragma once
#include "graphics/device/GX_RenderDeviceTypes.h"

// Bits 0-2 pick the width, bits 3-6 the height, bit 7 PAL, bit 8 the flag.
inline constexpr int gxPS2DisplayMode_512x448_NTSC = 0x3B;
inline constexpr int gxPS2DisplayMode_512x448_PAL = 0xBB;
inline constexpr int gxPS2DisplayMode_512x480_NTSC = 0x43;
inline constexpr int gxPS2DisplayMode_512x480_PAL = 0xC3;
inline constexpr int gxPS2DisplayMode_512x512_NTSC = 0x4B;
inline constexpr int gxPS2DisplayMode_512x512_PAL = 0xCB;
inline constexpr int gxPS2DisplayMode_640x448_NTSC = 0x3C;
inline constexpr int gxPS2DisplayMode_640x448_PAL = 0xBC;
inline constexpr int gxPS2DisplayMode_640x480_NTSC = 0x44;
inline constexpr int gxPS2DisplayMode_640x480_PAL = 0xC4;
inline constexpr int gxPS2DisplayMode_640x512_NTSC = 0x4C;
inline constexpr int gxPS2DisplayMode_640x512_PAL = 0xCC;
inline constexpr int gxPS2DisplayMode_640x224_NTSC = 0x104;
inline constexpr int gxPS2DisplayMode_640x224_PAL = 0x184;
inline constexpr int gxPS2DisplayMode_640x240_NTSC = 0x10C;
inline constexpr int gxPS2DisplayMode_640x240_PAL = 0x18C;
inline constexpr int gxPS2DisplayMode_640x256_NTSC = 0x114;
inline constexpr int gxPS2DisplayMode_640x256_PAL = 0x194;
inline constexpr int gxPS2DisplayMode_512x224_NTSC = 0x103;
inline constexpr int gxPS2DisplayMode_512x224_PAL = 0x183;
inline constexpr int gxPS2DisplayMode_512x240_NTSC = 0x10B;
inline constexpr int gxPS2DisplayMode_512x240_PAL = 0x18B;
inline constexpr int gxPS2DisplayMode_512x256_NTSC = 0x113;
inline constexpr int gxPS2DisplayMode_512x256_PAL = 0x193;
inline constexpr int gxPS2DisplayMode_256x512_NTSC = 0x48;
inline constexpr int gxPS2DisplayMode_256x320_NTSC = 0x18;
inline constexpr int gxPS2DisplayMode_Default = 0x3C;
// Every 9-bit code, although only the named ones are display modes.
inline constexpr int gxPS2DisplayModeCount = 512;

// Set by the game layer: the picture is shown 16:9.
extern bool g_isWidescreen;

// Splits a code into width and height in pixels, the video mode (2 NTSC, 3 PAL) and the flag (0 or 1). A
// width or height index past its table gives 0.
void DecodeDisplayMode(int mode, int& width, int& height, int& videoMode, int& flag);

// Size, interlacing, pixel aspect ratio (NTSC pixels 0.93 wide, PAL 1.099, widened by 4/3 on a widescreen
// television) and refresh rate of a code.
gxDisplayModeInfo ConvertDisplayModeIndexToInfo(int mode);
