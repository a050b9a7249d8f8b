// The boot loading screen's VU1 program and its data block: a ring of dots turning above the word "LOADING",
// drawn each display field into the buffer the frame parameters name, fading out once asked to end. Holds the
// program's EE-side image and data as the program is linked into the game, and the layout both sides share.
#pragma once
#include <cstdint>

namespace platform::vu {

constexpr const char* kBootScreenProgramName = "gxBootLoadingScreen";
// Sizes as loaded: the image copied to micro memory and the data block copied to data memory.
constexpr std::uint32_t kBootScreenCodeBytes = 5504;
constexpr std::uint32_t kBootScreenDataBytes = 8960;

// Data memory (quadword addresses).
// Frame parameters, written by the EE before each start: x = FBP to draw into, y = FBP of the other buffer,
// z = a random float, w = the parameter word (kBootScreenEnding starts the fade-out).
constexpr std::uint32_t kBootScreenFrameParameters = 1023;
// The program's state: x = frame counter, y = dots in the ring, z = fields faded so far. The EE writes x and y
// once at the start.
constexpr std::uint32_t kBootScreenState = 1022;
constexpr std::uint32_t kBootScreenRunning = 0xDFFF;
constexpr std::uint32_t kBootScreenEnding = 0xBFFF;
constexpr std::uint32_t kBootScreenFadeFields = 32;

// The data block. Quadword 0: signature, version, glyph count, text length. 1: ring centre x, y (pixels from
// the screen's centre, signed), radius, dot size. 2: text left, top (from the centre), glyph pixel size, glyph
// advance. 3: colours (0xAABBGGRR) of the ring's head, the text and the text's pulse. 4: x = the shift that
// scales heights (1: each buffer line shows twice). 5 onwards: glyphs, two quadwords each, one word per row of 5 bits
// (bit 4 the left column), 7 rows. Then the area where the program builds its GIF packets.
constexpr std::uint32_t kBootScreenSignature = 0x544F4F42;  // "BOOT"
constexpr std::uint32_t kBootScreenRing = 1;
constexpr std::uint32_t kBootScreenText = 2;
constexpr std::uint32_t kBootScreenColours = 3;
constexpr std::uint32_t kBootScreenShape = 4;
constexpr std::uint32_t kBootScreenGlyphs = 5;
constexpr std::uint32_t kBootScreenGlyphCount = 7;
constexpr std::uint32_t kBootScreenGlyphRows = 7;
constexpr std::uint32_t kBootScreenPacketArea = kBootScreenGlyphs + 2 * kBootScreenGlyphCount;
constexpr std::uint32_t kBootScreenPacketAreaEnd = kBootScreenDataBytes / 16;

// The EE-side image (kBootScreenCodeBytes) and data block (kBootScreenDataBytes), 16-byte aligned.
const std::uint32_t* BootScreenCode();
const std::uint32_t* BootScreenData();

// Registers the program under its name (later calls do nothing).
void RegisterBootScreenProgram();

}  // namespace platform::vu
