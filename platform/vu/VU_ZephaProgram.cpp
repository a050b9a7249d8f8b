#include "platform/vu/VU_ZephaProgram.h"

#include "platform/vu/VU_Microprogram.h"
#include "platform/vu/VU_ProgramImage.h"
#include "platform/vu/VU_ProgramSupport.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform::vu {
namespace {

constexpr std::uint32_t kCodeWords = kZephaCodeBytes / 4;
constexpr std::uint32_t kDataWords = kZephaDataBytes / 4;

// 14 rings of 20 dots; the tunnel 14 buffer lines above the screen's centre, 190 pixels across at its mouth,
// dots up to 10 pixels. The bar: 240 wide, 5 buffer lines high, 96 lines below the centre.
constexpr std::uint32_t kRings = 14;
constexpr std::uint32_t kDotsPerRing = 20;
constexpr std::int32_t kTunnel[4] = {0, -14, 190, 10};
constexpr std::uint32_t kColours[4] = {0xFF802010, 0xFFFFE0A0, 0xFF30D0FF, 0xFF606060};
constexpr std::int32_t kBar[4] = {-120, 96, 240, 5};
// Buffer lines show twice on an interlaced frame-mode display: heights are halved to keep shapes round.
constexpr std::uint32_t kLineShift = 1;

alignas(16) constexpr std::array<std::uint32_t, kCodeWords> kCode = [] {
  std::array<std::uint32_t, kCodeWords> words{};
  MakeProgramImage(words.data(), kZephaProgramName, kCodeWords / 4);
  return words;
}();

alignas(16) constexpr std::array<std::uint32_t, kDataWords> kData = [] {
  std::array<std::uint32_t, kDataWords> words{};
  words[0] = kZephaSignature;
  words[1] = 1;
  words[2] = kRings;
  words[3] = kDotsPerRing;
  for (int i = 0; i < 4; ++i) {
    words[4 * kZephaTunnel + i] = static_cast<std::uint32_t>(kTunnel[i]);
    words[4 * kZephaColours + i] = kColours[i];
    words[4 * kZephaBar + i] = static_cast<std::uint32_t>(kBar[i]);
  }
  words[4 * kZephaShape] = kLineShift;
  return words;
}();

constexpr float kPi = 3.14159265f;
// Fields a ring takes from the tunnel's far end to its mouth.
constexpr float kRingFields = 96.0f;

std::int32_t Word(MicroprogramContext& c, std::uint32_t address, int index, std::int32_t low, std::int32_t high) {
  return std::clamp(static_cast<std::int32_t>(c.Quadword(address)[index]), low, high);
}

// `colour` (0xAABBGGRR) with each of red, green and blue times `factor` (0 to 1).
std::uint32_t Scale(std::uint32_t colour, float factor) {
  std::uint32_t out = colour & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const float channel = static_cast<float>((colour >> shift) & 0xFF) * std::clamp(factor, 0.0f, 1.0f);
    out |= static_cast<std::uint32_t>(channel) << shift;
  }
  return out;
}

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, float t) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float ca = static_cast<float>((a >> shift) & 0xFF), cb = static_cast<float>((b >> shift) & 0xFF);
    out |= static_cast<std::uint32_t>(std::clamp(ca + (cb - ca) * t, 0.0f, 255.0f)) << shift;
  }
  return out;
}

void Zepha(MicroprogramContext& c) {
  const std::uint32_t* parameters = c.Quadword(kZephaFrameParameters);
  const std::uint32_t* progressBlock = c.Quadword(kZephaProgress);
  std::uint32_t* state = c.Quadword(kZephaState);
  const std::uint32_t frame = state[0]++;
  const bool finishing = parameters[3] == kZephaEnding || progressBlock[1] == kZephaControlFinishing;
  const std::uint32_t faded = finishing ? std::min(state[1] + 1, kZephaExitFrames) : 0;
  state[1] = faded;

  support::SpriteWriter::SetTarget(c, kZephaPacketArea, parameters[0]);
  // The buffer was cleared to black by the swap: once faded out there is nothing more to draw.
  if (faded >= kZephaExitFrames) return;
  const float brightness = static_cast<float>(kZephaExitFrames - faded) / kZephaExitFrames;
  support::SpriteWriter sprites(c, kZephaPacketArea, kZephaPacketAreaEnd);

  // The tunnel: each ring comes from the far end toward the viewer, widening faster as it nears (a ring's
  // radius grows with the square of its way), its dots brightening and growing; the rings turn as they come.
  const std::int32_t shift = Word(c, kZephaShape, 0, 0, 3);
  const std::int32_t cx = Word(c, kZephaTunnel, 0, -1024, 1024), cy = Word(c, kZephaTunnel, 1, -1024, 1024);
  const std::int32_t radius = Word(c, kZephaTunnel, 2, 0, 1024), largest = Word(c, kZephaTunnel, 3, 1, 64);
  const std::int32_t rings = Word(c, 0, 2, 0, 64), dots = Word(c, 0, 3, 0, 64);
  const std::uint32_t* colours = c.Quadword(kZephaColours);
  for (std::int32_t k = 0; k < rings; ++k) {
    const float way = std::fmod(static_cast<float>(k) / static_cast<float>(rings) +
                                    static_cast<float>(frame % static_cast<std::uint32_t>(kRingFields)) / kRingFields,
                                1.0f);
    const float r = static_cast<float>(radius) * (0.04f + 0.96f * way * way);
    const std::int32_t size = std::max(1, static_cast<std::int32_t>(std::lround(static_cast<float>(largest) * way)));
    const std::int32_t height = std::max(size >> shift, 1);
    const std::uint32_t colour = Scale(Mix(colours[0], colours[1], way), brightness * (0.25f + 0.75f * way));
    const float turn = static_cast<float>(k) * 0.35f + static_cast<float>(frame) * 0.02f;
    for (std::int32_t d = 0; d < dots; ++d) {
      const float angle = turn + static_cast<float>(d) * (2.0f * kPi / static_cast<float>(dots));
      const std::int32_t x = cx + static_cast<std::int32_t>(std::lround(r * std::cos(angle)));
      const std::int32_t y = cy + (static_cast<std::int32_t>(std::lround(r * std::sin(angle))) >> shift);
      sprites.Add(x - size / 2, y - height / 2, x - size / 2 + size, y - height / 2 + height, colour);
    }
  }

  // The bar: a frame one pixel outside it and the fill, as far as the progress has come.
  const std::int32_t left = Word(c, kZephaBar, 0, -1024, 1024), top = Word(c, kZephaBar, 1, -1024, 1024);
  const std::int32_t width = Word(c, kZephaBar, 2, 0, 1024), barHeight = Word(c, kZephaBar, 3, 1, 64);
  const std::uint32_t frameColour = Scale(colours[3], brightness);
  sprites.Add(left - 1, top - 1, left + width + 1, top, frameColour);
  sprites.Add(left - 1, top + barHeight, left + width + 1, top + barHeight + 1, frameColour);
  sprites.Add(left - 1, top, left, top + barHeight, frameColour);
  sprites.Add(left + width, top, left + width + 1, top + barHeight, frameColour);
  const std::int32_t progress =
      std::clamp(static_cast<std::int32_t>(progressBlock[0]), 0, static_cast<std::int32_t>(kZephaProgressComplete));
  const std::int32_t filled = static_cast<std::int32_t>(static_cast<std::int64_t>(width) * progress /
                                                        static_cast<std::int64_t>(kZephaProgressComplete));
  if (filled > 0) sprites.Add(left, top, left + filled, top + barHeight, Scale(colours[2], brightness));
}

}  // namespace

const std::uint32_t* ZephaCode() {
  return kCode.data();
}

const std::uint32_t* ZephaData() {
  return kData.data();
}

void RegisterZephaProgram() {
  static const bool registered = (RegisterMicroprogram(kZephaProgramName, Zepha), true);
  (void)registered;
}

}  // namespace platform::vu
