/*
 * Draws one frame of a turning ring of dots and a bobbing word as sprites, through a native
 * function registered under a microprogram's name. Two images are built at compile time: one made
 * from that name, the other holding the layout, colours and glyph rows. BootScreen takes its
 * layout from data memory through the context, not from the constants here, and clamps what it
 * reads. One state quadword carries the frame count, dot count and fade from run to run, so every
 * call advances the animation by one step.
 */
#include "platform/vu/VU_BootScreenProgram.h"

#include "platform/vu/VU_Microprogram.h"
#include "platform/vu/VU_ProgramImage.h"
#include "platform/vu/VU_ProgramSupport.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform::vu {
namespace {

constexpr std::uint32_t kCodeWords = kBootScreenCodeBytes / 4;
constexpr std::uint32_t kDataWords = kBootScreenDataBytes / 4;

// The glyphs of "LOADING", 5 x 7, in the order the word spells them.
constexpr std::uint32_t kGlyphRows[kBootScreenGlyphCount][kBootScreenGlyphRows] = {
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},  // L
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E},  // O
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},  // A
    {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E},  // D
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E},  // I
    {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11},  // N
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0E},  // G
};

// Ring: centre 12 buffer lines above the screen's centre, radius 36, dots of 8. Text: 4-pixel glyph pixels,
// 24 pixels from one glyph to the next, starting 84 left of and 14 lines below the centre.
constexpr std::int32_t kRing[4] = {0, -12, 36, 8};
constexpr std::int32_t kText[4] = {-84, 14, 4, 24};
constexpr std::uint32_t kColours[4] = {0xFF40D0FF, 0xFFE0E0E0, 0xFF2080FF, 0};
// Buffer lines show twice on an interlaced frame-mode display: heights are halved to keep shapes round.
constexpr std::uint32_t kLineShift = 1;

// Built from the same name that RegisterBootScreenProgram registers; the two must stay the same.
// The size is passed in units of four words.
alignas(16) constexpr std::array<std::uint32_t, kCodeWords> kCode = [] {
  std::array<std::uint32_t, kCodeWords> words{};
  MakeProgramImage(words.data(), kBootScreenProgramName, kCodeWords / 4);
  return words;
}();

// Offsets are quadword numbers times 4. A glyph takes two quadwords, seven rows and a spare word
// left at 0. An index past kDataWords stops the compile, since the lambda runs in a constant
// expression.
alignas(16) constexpr std::array<std::uint32_t, kDataWords> kData = [] {
  std::array<std::uint32_t, kDataWords> words{};
  words[0] = kBootScreenSignature;
  words[1] = 1;
  words[2] = kBootScreenGlyphCount;
  // This is the count BootScreen reads back to bound its glyph loop.
  words[3] = kBootScreenGlyphCount;
  for (int i = 0; i < 4; ++i) {
    words[4 * kBootScreenRing + i] = static_cast<std::uint32_t>(kRing[i]);
    words[4 * kBootScreenText + i] = static_cast<std::uint32_t>(kText[i]);
    words[4 * kBootScreenColours + i] = kColours[i];
  }
  words[4 * kBootScreenShape] = kLineShift;
  for (std::uint32_t g = 0; g < kBootScreenGlyphCount; ++g)
    for (std::uint32_t r = 0; r < kBootScreenGlyphRows; ++r)
      words[4 * (kBootScreenGlyphs + 2 * g) + r] = kGlyphRows[g][r];
  return words;
}();

constexpr float kPi = 3.14159265f;

std::int32_t Clamp(std::int32_t value, std::int32_t low, std::int32_t high) {
  return std::min(std::max(value, low), high);
}

// A float word from data memory as a bounded integer (not a number gives `low`).
std::int32_t BoundedInt(float value, std::int32_t low, std::int32_t high) {
  // Negated because any comparison with NaN is false: `value < low` would let it reach the cast,
  // which is undefined for NaN and for values out of range.
  if (!(value >= static_cast<float>(low))) return low;
  if (value >= static_cast<float>(high)) return high;
  return static_cast<std::int32_t>(value);
}

// Keeps the top byte and scales the other three, dropping fractions: 0xFF40D0FF at 0.5 gives
// 0xFF20687F.
std::uint32_t Scale(std::uint32_t colour, float factor) {
  std::uint32_t out = colour & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const float channel = static_cast<float>((colour >> shift) & 0xFF) * factor;
    out |= static_cast<std::uint32_t>(BoundedInt(channel, 0, 255)) << shift;
  }
  return out;
}

// Blends all four bytes, top one included; t = 0 gives a and t = 1 gives b. 0xFFE0E0E0 and
// 0xFF2080FF at 0.5 give 0xFF80B0EF.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, float t) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float ca = static_cast<float>((a >> shift) & 0xFF), cb = static_cast<float>((b >> shift) & 0xFF);
    out |= static_cast<std::uint32_t>(BoundedInt(ca + (cb - ca) * t, 0, 255)) << shift;
  }
  return out;
}

// Reads a word as signed, so 0xFFFFFFF4 comes back as -12. The limits keep shifts and loop sizes
// bounded whatever data memory holds.
std::int32_t Word(MicroprogramContext& c, std::uint32_t address, int index, std::int32_t low, std::int32_t high) {
  return Clamp(static_cast<std::int32_t>(c.Quadword(address)[index]), low, high);
}

void BootScreen(MicroprogramContext& c) {
  std::uint32_t* parameters = c.Quadword(kBootScreenFrameParameters);
  std::uint32_t* state = c.Quadword(kBootScreenState);
  const std::uint32_t frame = state[0]++;
  // With 0 dots the ring loop is skipped, and with it the divisions by `dots`.
  const std::int32_t dots = Clamp(static_cast<std::int32_t>(state[1]), 0, 32);
  // Counts up while the ending value is set and holds at the limit, which keeps the subtraction
  // below from wrapping. Any other value returns the ring and word to full brightness at once.
  std::uint32_t faded = parameters[3] == kBootScreenEnding ? std::min(state[2] + 1, kBootScreenFadeFields) : 0;
  state[2] = faded;
  const float brightness = static_cast<float>(kBootScreenFadeFields - faded) / kBootScreenFadeFields;
  float random = 0.0f;
  __builtin_memcpy(&random, &parameters[2], sizeof random);
  // Whole degrees: 725.9 becomes 725, then 5 degrees.
  const float start = static_cast<float>(BoundedInt(random, 0, 1 << 20) % 360) * kPi / 180.0f;

  support::SpriteWriter::SetTarget(c, kBootScreenPacketArea, parameters[0]);
  support::SpriteWriter sprites(c, kBootScreenPacketArea, kBootScreenPacketAreaEnd);

  // The ring: the dots brighten towards its head, which leads the turn.
  const std::int32_t cx = Word(c, kBootScreenRing, 0, -1024, 1024), cy = Word(c, kBootScreenRing, 1, -1024, 1024);
  const std::int32_t radius = Word(c, kBootScreenRing, 2, 0, 512), size = Word(c, kBootScreenRing, 3, 1, 64);
  const std::uint32_t* colours = c.Quadword(kBootScreenColours);
  const std::int32_t shift = Word(c, kBootScreenShape, 0, 0, 3);
  for (std::int32_t k = 0; k < dots; ++k) {
    // One turn takes 60 runs, 6 degrees each. The modulo keeps the float small, so precision does
    // not fade as the count grows.
    const float angle = start + static_cast<float>(frame % 60) * (2.0f * kPi / 60.0f) +
                        static_cast<float>(k) * (2.0f * kPi / static_cast<float>(dots));
    const std::int32_t x = cx + static_cast<std::int32_t>(std::lround(radius * std::cos(angle)));
    // Only the offset is shifted, as cy is already in buffer lines: radius 36 reaches 18 lines up
    // and down.
    const std::int32_t y = cy + (static_cast<std::int32_t>(std::lround(radius * std::sin(angle))) >> shift);
    // k + 1 keeps the first dot above black: 8 dots run from 1/8 to 8/8.
    const float level = static_cast<float>(k + 1) / static_cast<float>(dots) * brightness;
    const std::int32_t height = std::max(size >> shift, 1);
    // Far edges are the near edge plus the size, so an odd size keeps its full width: 5 spans x -
    // 2 to x + 3.
    sprites.Add(x - size / 2, y - height / 2, x - size / 2 + size, y - height / 2 + height, Scale(colours[0], level));
  }

  // The word: each glyph bobs and pulses a little behind the one before it.
  const std::int32_t left = Word(c, kBootScreenText, 0, -1024, 1024), top = Word(c, kBootScreenText, 1, -1024, 1024);
  const std::int32_t pixel = Word(c, kBootScreenText, 2, 1, 16), advance = Word(c, kBootScreenText, 3, 0, 128);
  const std::uint32_t glyphs = std::min(c.Quadword(0)[3], kBootScreenGlyphCount);
  for (std::uint32_t g = 0; g < glyphs; ++g) {
    // A cycle lasts 90 runs; 0.6 radians puts each glyph about 8.6 runs behind its neighbour.
    const float wave = static_cast<float>(frame % 90) * (2.0f * kPi / 90.0f) - static_cast<float>(g) * 0.6f;
    const std::int32_t lift = static_cast<std::int32_t>(std::lround(3.0f * std::sin(wave)));
    const std::uint32_t colour = Scale(Mix(colours[1], colours[2], 0.5f + 0.5f * std::sin(wave)), brightness);
    // Rows 4 to 6 are read on into the glyph's second quadword.
    const std::uint32_t* rows = c.Quadword(kBootScreenGlyphs + 2 * g);
    for (std::uint32_t r = 0; r < kBootScreenGlyphRows; ++r) {
      for (std::int32_t col = 0; col < 5; ++col) {
        // Bit 4 is the leftmost column, so 0x10 lights column 0 alone.
        if (((rows[r] >> (4 - col)) & 1) == 0) continue;
        const std::int32_t x = left + static_cast<std::int32_t>(g) * advance + col * pixel;
        const std::int32_t height = std::max(pixel >> shift, 1);
        // Rows step by the reduced height: pixel 4 with shift 1 gives 2 lines a row, 14 for the
        // glyph.
        const std::int32_t y = top + lift + static_cast<std::int32_t>(r) * height;
        sprites.Add(x, y, x + pixel, y + height, colour);
      }
    }
  }
}

}  // namespace

const std::uint32_t* BootScreenCode() {
  return kCode.data();
}

const std::uint32_t* BootScreenData() {
  return kData.data();
}

void RegisterBootScreenProgram() {
  // The static's initialiser does the registering, so later calls do nothing; the comma expression
  // supplies the value.
  static const bool registered = (RegisterMicroprogram(kBootScreenProgramName, BootScreen), true);
  (void)registered;
}

}  // namespace platform::vu
