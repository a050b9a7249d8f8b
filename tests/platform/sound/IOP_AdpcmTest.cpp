/*
 * Compares the ADPCM decoder with the encoder's own reconstruction and with the source samples,
 * then plays encoded blocks through a tone player to check how a tone loops and ends. The player
 * tests copy the blocks into sound memory and describe them with a Tone by hand, so the block
 * flags are exercised without a bank or a running driver.
 */
#include "platform/iop/IOP_Adpcm.h"

#include "platform/iop/IOP_SoundMemory.h"
#include "platform/iop/IOP_TonePlayer.h"
#include "tests/support/TS_SoundFixture.h"
#include "tools/sound/TL_AdpcmEncoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace platform::iop::sound;

// Decodes all blocks with one history, because a block is predicted from the last samples of the
// block before it; a fresh history per block would go wrong at the boundaries. The size of
// `blocks` must be a multiple of kAdpcmBlockBytes, or the last step reads past the end.
std::vector<std::int16_t> DecodeAll(const std::vector<std::uint8_t>& blocks) {
  std::vector<std::int16_t> out;
  AdpcmHistory history;
  for (std::size_t b = 0; b < blocks.size(); b += kAdpcmBlockBytes) {
    std::int16_t samples[kAdpcmBlockSamples];
    EXPECT_TRUE(AdpcmBlockValid(&blocks[b]));
    AdpcmDecodeBlock(&blocks[b], samples, history);
    out.insert(out.end(), samples, samples + kAdpcmBlockSamples);
  }
  return out;
}

TEST(Adpcm, DecoderMatchesTheEncodersReconstructionBitForBit) {
  struct Case {
    const char* what;
    std::vector<std::int16_t> samples;
  };
  std::vector<std::int16_t> noise(3000), clipped(2000), steps(1000);
  std::uint32_t seed = 7;
  // The fixed seed gives the same noise on each run. The upper 16 bits are taken because the low
  // bits of such a generator repeat after short periods.
  for (auto& s : noise) s = static_cast<std::int16_t>((seed = seed * 1664525u + 1013904223u) >> 16);
  // The sign flips after 50 samples, which is no multiple of the 28 in a block, so the full-scale
  // jumps fall at changing places within the blocks.
  for (std::size_t i = 0; i < clipped.size(); ++i) clipped[i] = (i / 50) % 2 ? 32767 : -32768;
  // `i` is unsigned, so the subtraction wraps for small values and the cast to 16 bits brings the
  // negative number back: i = 0 gives -10000.
  for (std::size_t i = 0; i < steps.size(); ++i) steps[i] = static_cast<std::int16_t>(i * 37 % 20000 - 10000);
  const Case cases[] = {
      {"sine", tsSoundFixture::Sine(440, 48000, 4800, 0.5)},
      {"white noise", noise},
      {"full-scale square", clipped},
      {"saw", steps},
      {"odd length", std::vector<std::int16_t>(29, 1234)},
  };
  for (const Case& c : cases) {
    std::vector<std::int16_t> reconstruction;
    const std::vector<std::uint8_t> blocks = tools::sound::EncodeAdpcm(c.samples, {}, &reconstruction);
    EXPECT_EQ(blocks.size() % kAdpcmBlockBytes, 0u) << c.what;
    // The reconstruction covers whole blocks, padding included. 29 samples do not fit one block of
    // 28, so the length is checked against the blocks and not against the input.
    EXPECT_EQ(reconstruction.size(), blocks.size() / kAdpcmBlockBytes * kAdpcmBlockSamples) << c.what;
    EXPECT_EQ(DecodeAll(blocks), reconstruction) << c.what;
  }
}

TEST(Adpcm, HalfScaleSineReturnsWithFiftyDecibelsAndNoSampleOnePercentOff) {
  const std::vector<std::int16_t> sine = tsSoundFixture::Sine(440, 48000, 48000, 0.5);
  const std::vector<std::int16_t> decoded = DecodeAll(tools::sound::EncodeAdpcm(sine));
  double signal = 0.0, noise = 0.0;
  int worst = 0;
  // 48000 is no multiple of 28, so `decoded` is longer than the source and the loop stops at the
  // source's length.
  for (std::size_t i = 0; i < sine.size(); ++i) {
    const int error = decoded[i] - sine[i];
    signal += static_cast<double>(sine[i]) * sine[i];
    noise += static_cast<double>(error) * error;
    worst = std::max(worst, std::abs(error));
  }
  // Both sums are powers, hence 10 * log10. 50 dB allows the noise one hundred-thousandth of the
  // signal's power.
  EXPECT_GE(10.0 * std::log10(signal / noise), 50.0);
  // One percent of full scale is 327 in whole numbers, so the largest error allowed is 326.
  EXPECT_LT(worst, 32768 / 100);
}

// Plays a tone of `blocks` through a player until it finishes or `frames` have passed; returns the frames
// it sounded for.
int PlayedFrames(const std::vector<std::uint8_t>& blocks, int frames) {
  // The memory is kept between calls, so it is reset before each tone is placed in it.
  static SoundMemory memory;
  memory.Reset();
  const std::uint32_t at = memory.Allocate(static_cast<std::uint32_t>(blocks.size()));
  std::memcpy(memory.At(at), blocks.data(), blocks.size());
  Tone tone;
  tone.name = "t";
  tone.memory = at;
  tone.bytes = static_cast<std::uint32_t>(blocks.size());
  tone.sampleRate = 48000;
  TonePlayer player;
  player.Start(&tone);
  NoiseClocks clocks;
  int played = 0;
  std::int32_t out[240];
  while (played < frames && !player.Finished()) {
    std::memset(out, 0, sizeof out);
    player.Render(memory, player.StepFor(1.0f, clocks), 65536, out, 240);
    // The round in which the tone ends is not counted, so the result is a multiple of 240.
    if (!player.Finished()) played += 240;
  }
  return played;
}

TEST(Adpcm, ARepeatingEndLoopsAndAPlainOneStops) {
  const std::vector<std::int16_t> tone = tsSoundFixture::Sine(500, 48000, 28 * 24, 0.5);
  // The plain tone has 672 samples, so at pitch 1 it must be over before 672 + 240 = 912 frames.
  // The looped one has to last all 200 rounds of 240.
  EXPECT_LT(PlayedFrames(tools::sound::EncodeAdpcm(tone), 48000), 28 * 24 + 240);
  EXPECT_EQ(PlayedFrames(tools::sound::EncodeAdpcm(tone, tools::sound::AdpcmLoop{true, 0}), 48000), 48000);
}

TEST(Adpcm, TheLoopGoesBackToTheBlockMarkedAsItsStart) {
  // Ten silent blocks, then a loud loop of two: once looping, only the loud blocks play.
  std::vector<std::int16_t> samples(28 * 12, 0);
  for (std::size_t i = 28 * 10; i < samples.size(); ++i) samples[i] = i % 2 ? 16000 : -16000;
  // The loop start is given in samples: 28 * 10 = 280 is the first sample of block 10. The second
  // byte of a block holds its flags.
  const std::vector<std::uint8_t> blocks = tools::sound::EncodeAdpcm(samples, tools::sound::AdpcmLoop{true, 28 * 10});
  EXPECT_EQ(blocks[10 * kAdpcmBlockBytes + 1], kAdpcmLoopStart);
  EXPECT_EQ(blocks[11 * kAdpcmBlockBytes + 1], kAdpcmLoopEnd | kAdpcmLoopRepeat);
  SoundMemory memory;
  const std::uint32_t at = memory.Allocate(static_cast<std::uint32_t>(blocks.size()));
  std::memcpy(memory.At(at), blocks.data(), blocks.size());
  Tone tone;
  tone.memory = at;
  tone.bytes = static_cast<std::uint32_t>(blocks.size());
  tone.sampleRate = 48000;
  TonePlayer player;
  player.Start(&tone);
  std::int32_t out[2400] = {};
  player.Render(memory, 65536, 65536, out, 2400);
  double late = 0.0;
  // By frame 1200 the 336 samples have been passed more than once. If the whole tone came back,
  // ten blocks of twelve would be silent and the mean would be near 2700; the loud pair alone
  // gives about 16000.
  for (int i = 1200; i < 2400; ++i) late += std::abs(out[i]);
  EXPECT_GT(late / 1200, 10000.0) << "the silent lead-in does not come back";
}

}  // namespace
