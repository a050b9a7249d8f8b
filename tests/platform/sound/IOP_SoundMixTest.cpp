/*
 * Plays known tones through the driver and measures the captured mix by zero crossings, effective
 * level or single samples. The fixture starts the driver with voice 100 and a bank of a looped and
 * a one-shot tone, then begins the capture. `link->audio` grows by about 800 stereo frames per
 * refresh and is never emptied by Frame, so a test clears it before a new measurement. The clip
 * curve is tested by direct calls, without a driver.
 */
#include "platform/iop/IOP_SoundMixer.h"
#include "platform/iop/IOP_SoundProtocol.h"
#include "tests/support/TS_SoundFixture.h"
#include "tools/sound/TL_ToneBankWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

using namespace platform::iop::sound;

constexpr std::size_t kSkip = 2400;  // frames before measuring: the voice has started and settled

class SoundMix : public tsSoundFixture {
 protected:
  void SetUp() override {
    tsSoundFixture::SetUp();
    tools::sound::ToneBankWriter bank;
    // 672 samples hold exactly 7 periods of 500 Hz, so the loop is seamless.
    bank.AddTone("Tone500", Sine(500, 48000, 28 * 24, 0.5), 48000, tools::sound::AdpcmLoop{true, 0});
    // 1400 samples without a loop last 29 ms, so what is heard well after that can only come from
    // an effect.
    bank.AddTone("Burst", Sine(1000, 48000, 28 * 50, 0.8), 48000);
    WriteFile("Bank.tlb", bank.Build());
    Start();
    LoadLibrary("Bank.tlb");
    CreateVoice(100);
    link->CaptureAudio();
  }
  // Plays `tone` on voice 100 and mixes `seconds` of audio.
  void Play(const char* tone, std::uint16_t left, std::uint16_t right, float pitch, double seconds, float send = 0.0f,
            float dry = 1.0f) {
    Frame(ts::SoundPacket().SetTone(100, tone).Update(100, left, right, pitch, 5, send, dry).Play(100));
    while (link->audio.size() / 2 < kSkip + seconds * kSampleRate) Frame();
  }
  // One second is taken unless a count is given, so a test that mixes less passes its own number
  // of frames.
  std::vector<double> Left(std::size_t frames = kSampleRate) { return Channel(link->audio, 0, kSkip, frames); }
  std::vector<double> Right(std::size_t frames = kSampleRate) { return Channel(link->audio, 1, kSkip, frames); }
};

TEST_F(SoundMix, PitchScalesTheRate) {
  struct Case {
    float pitch;
    int crossings;
  };
  // A sine crosses zero twice in a period, so one second of 500 Hz gives 1000 crossings and
  // doubling the pitch gives 2000. The slack of 2 covers crossings at the edges of the measured
  // second.
  for (const Case c : {Case{1.0f, 1000}, Case{2.0f, 2000}, Case{0.5f, 500}}) {
    link->audio.clear();
    Play("Tone500", 16383, 16383, c.pitch, 1.0);
    EXPECT_NEAR(ZeroCrossings(Left()), c.crossings, 2) << "pitch " << c.pitch;
    Frame(ts::SoundPacket().Stop(100));
  }
}

TEST_F(SoundMix, VolumesScaleEachChannelAndTheSignBitInvertsIt) {
  Play("Tone500", 16383, 8191, 1.0f, 1.0);
  // The effective level of a sine is its peak divided by the square root of 2, here 16383.5 /
  // 1.414, or about 11585. On the right, 8191 is half of 16383, so that side has half the level.
  EXPECT_NEAR(Rms(Left()), 0.5 * 32767 / std::sqrt(2.0), 400.0) << "full volume plays the tone as it is";
  EXPECT_NEAR(Rms(Right()) / Rms(Left()), 0.50, 0.01);

  // Read as a 15-bit signed number, 0x4001 is 0x4001 - 0x8000 = -16383: as loud as the left side,
  // but with the wave turned over.
  Frame(ts::SoundPacket().Update(100, 16383, 0x4001, 1.0f, 5));
  link->audio.clear();
  Frame();
  Frame();
  // Two refreshes give about 1600 frames, enough for the 1000 taken after the first 480, which are
  // passed over while the new volume settles.
  const std::vector<double> left = Channel(link->audio, 0, 480, 1000), right = Channel(link->audio, 1, 480, 1000);
  for (std::size_t i = 0; i < left.size(); ++i) ASSERT_NEAR(right[i], -left[i], 2.0) << "frame " << i;
}

TEST_F(SoundMix, MonoSendsTheMeanOfBothVolumesToBothSides) {
  link->Call(kMasterSetOptions, ts::SoundArgs().Bool(true).Bool(true));
  Play("Tone500", 16383, 0, 1.0f, 0.2);
  const std::vector<double> left = Left(4800), right = Right(4800);
  EXPECT_EQ(left, right);
  // The mean of 16383 and 0 is half volume, so the tone of half scale comes out at a quarter, with
  // an effective level of about 5792.
  EXPECT_NEAR(Rms(left), 0.25 * 32767 / std::sqrt(2.0), 200.0);
}

TEST_F(SoundMix, NoiseClocksSetTheNoiseRate) {
  tools::sound::ToneBankWriter bank;
  bank.AddNoiseTone("Hiss", 0);
  WriteFile("Noise.tlb", bank.Build());
  LoadLibrary("Noise.tlb");
  int crossings[2];
  const std::uint32_t clocks[2] = {3, 63};
  for (int i = 0; i < 2; ++i) {
    link->audio.clear();
    // Every packet carries the clocks; this test's packets carry its own.
    ts::SoundPacket play;
    play.SetTone(100, "Hiss").Update(100, 16383, 16383, 1.0f, 5).Play(100);
    // The play goes out in the first packet only; the empty packets after it still carry the
    // clock. The fixture's Frame() is not used here, so `frames` is advanced by hand to keep the
    // time in step.
    for (ts::SoundPacket packet = play; link->audio.size() / 2 < kSkip + kSampleRate / 4; packet = ts::SoundPacket()) {
      link->Frame(packet.Finish(clocks[i], 0));
      ts::SoundLink::AdvanceTo(ts::SoundLink::Refreshes(++frames));
    }
    crossings[i] = ZeroCrossings(Channel(link->audio, 0, kSkip, kSampleRate / 4));
    Frame(ts::SoundPacket().Stop(100));
  }
  EXPECT_GT(crossings[0], 0);
  // The bound is half the expected ratio, because the number of crossings in noise varies.
  EXPECT_GT(crossings[1], 8 * crossings[0]) << "clock 63 runs the noise 16 times faster than clock 3";
}

TEST_F(SoundMix, PitchZeroHaltsAndAStopFadesOutWithinABlock) {
  Play("Tone500", 16383, 16383, 1.0f, 0.1);
  link->audio.clear();
  Frame(ts::SoundPacket().Stop(100));
  Frame();
  const std::vector<double> after = Channel(link->audio, 0);
  // The stop arrived between blocks: at most one block fades, then silence.
  std::size_t lastSound = 0;
  for (std::size_t i = 0; i < after.size(); ++i)
    if (after[i] != 0.0) lastSound = i;
  EXPECT_LT(lastSound, static_cast<std::size_t>(2 * kBlockFrames));
  // A 500 Hz sine with a peak of 16383 changes by at most 16383 * 2 * pi * 500 / 48000, about
  // 1072, from one sample to the next. 1500 leaves room for the fade and still catches a cut from
  // near the peak to zero.
  for (std::size_t i = 1; i < lastSound; ++i) EXPECT_LT(std::abs(after[i] - after[i - 1]), 1500.0) << "no click";
}

// The energy of the left channel between `from` and `to` seconds after the burst started.
double TailEnergy(const std::vector<std::int16_t>& audio, double from, double to) {
  const auto left = tsSoundFixture::Channel(audio, 0, kSkip + static_cast<std::size_t>(from * kSampleRate),
                                            static_cast<std::size_t>((to - from) * kSampleRate));
  return tsSoundFixture::Rms(left);
}

TEST_F(SoundMix, AHallRingsLongerThanARoom) {
  double tails[2];
  const char* presets[2] = {"Room", "Hall"};
  for (int p = 0; p < 2; ++p) {
    Frame(ts::SoundPacket().Tag(kTagSelectEffect).String(presets[p]).Tag(kTagEffectsReturnLevel).Float(1.0f));
    link->audio.clear();
    // With a send of 1 and a dry level of 0 only the effect reaches the output.
    Frame(ts::SoundPacket().SetTone(100, "Burst").Update(100, 16383, 16383, 1.0f, 5, 1.0f, 0.0f).Play(100));
    while (link->audio.size() / 2 < 48000) Frame();
    tails[p] = TailEnergy(link->audio, 0.25, 0.5);
    // The effect is switched off and two seconds pass, so that the room's tail cannot be counted
    // as part of the hall's.
    Frame(ts::SoundPacket().Tag(kTagSelectEffect).String("Off"));
    for (int i = 0; i < 120; ++i) Frame();  // the lines empty
  }
  EXPECT_GT(tails[0], 0.0) << "the room rings a little";
  EXPECT_GT(tails[1], 4 * tails[0]);
}

TEST_F(SoundMix, OffLeavesTheDryMixAlone) {
  Frame(ts::SoundPacket().Tag(kTagSelectEffect).String("Off").Tag(kTagEffectsReturnLevel).Float(1.0f));
  Play("Burst", 16383, 16383, 1.0f, 0.3, 1.0f, 1.0f);
  const std::vector<std::int16_t> withSend = link->audio;

  // The driver is built anew, so both runs start from the same state and can be compared sample by
  // sample; only the send differs, 1 against 0.
  TearDown();
  SetUp();
  Frame(ts::SoundPacket().Tag(kTagSelectEffect).String("Off").Tag(kTagEffectsReturnLevel).Float(1.0f));
  Play("Burst", 16383, 16383, 1.0f, 0.3, 0.0f, 1.0f);
  EXPECT_EQ(link->audio, withSend);
  // Two silent recordings would be equal as well, so the level is checked too.
  EXPECT_GT(Rms(Channel(link->audio, 0)), 1000.0);
}

TEST_F(SoundMix, EchoRepeatsTheSendAfterItsDelay) {
  // Delay 0.2 of the longest (0.5 s): 100 ms.
  Frame(ts::SoundPacket()
            .Tag(kTagSelectEffect)
            .String("Echo")
            .Tag(kTagEffectsDelay)
            .Float(0.2f)
            .Tag(kTagEffectsFeedback)
            .Float(0.0f)
            .Tag(kTagEffectsReturnLevel)
            .Float(1.0f));
  link->audio.clear();
  Frame(ts::SoundPacket().SetTone(100, "Burst").Update(100, 16383, 16383, 1.0f, 5, 1.0f, 0.0f).Play(100));
  while (link->audio.size() / 2 < 24000) Frame();
  const std::vector<double> left = Channel(link->audio, 0);
  std::size_t first = 0;
  while (first < left.size() && left[first] == 0.0) ++first;
  // 100 ms are 4800 frames. With no dry sound, the first nonzero sample belongs to the echo;
  // without an echo, `first` would run to the end of the recording, far beyond the upper bound.
  EXPECT_GT(first, 4800u - 300) << "nothing before the echo";
  EXPECT_LT(first, 4800u + 2 * kBlockFrames);
}

// Up to three quarters of full scale a sum passes as it is; above, it bends towards full scale, keeping the
// order of the sums, and no sum of any size reaches full scale.
TEST(SoundMixClip, SumsAboveTheKneeBendTowardsFullScaleWithoutReachingIt) {
  // The values above the knee fit 24576 + e * 8191 / (e + 8191), cut to a whole number, where e is
  // the excess over 24576 and 8191 the room up to 32767. For 40960, e is 16384, which adds 5460
  // and gives 30036.
  const struct {
    std::int32_t sum;
    std::int16_t out;
  } cases[] = {
      {0, 0},
      {1000, 1000},
      {-1000, -1000},
      {24576, 24576},
      {-24576, -24576},
      {24577, 24576},
      {32767, 28671},
      {-32768, -28671},
      {40960, 30036},
      {std::numeric_limits<std::int32_t>::max(), 32766},
      {std::numeric_limits<std::int32_t>::min(), -32766},
  };
  // The smallest 32-bit number has no positive counterpart in 32 bits, so it is a case of its own
  // for a curve that treats both signs alike.
  for (const auto& c : cases) EXPECT_EQ(SoftClip16(c.sum), c.out) << c.sum;
  std::int16_t before = SoftClip16(-400000);
  // The sweep checks the order of the results between the table's points: they may stay level, as
  // for 24576 and 24577, but must not fall.
  for (std::int32_t sum = -400000; sum <= 400000; sum += 7) {
    const std::int16_t out = SoftClip16(sum);
    ASSERT_GE(out, before) << sum;
    ASSERT_LT(std::abs(out), 32767) << sum;
    before = out;
  }
}

// Two loud tones together pass full scale: the output is bent below it, and the debug output says so once
// however many blocks pass it; a mix that stays below it says nothing.
TEST_F(SoundMix, ALoudMixStaysBelowFullScaleAndIsReportedOnce) {
  CreateVoice(101);
  // Both voices start in one packet, so their equal waves run in step and the peaks add up. The
  // six refreshes after it outlast the 29 ms burst, so a second call starts from silence.
  auto both = [&](std::uint16_t volume) {
    Frame(ts::SoundPacket()
              .SetTone(100, "Burst")
              .Update(100, volume, volume, 1.0f, 5)
              .Play(100)
              .SetTone(101, "Burst")
              .Update(101, volume, volume, 1.0f, 5)
              .Play(101));
    for (int i = 0; i < 6; ++i) Frame();
  };
  const std::string report = "the mix passed full scale";
  ::testing::internal::CaptureStderr();
  // At volume 6000 each burst peaks at about 9600, and the sum of 19200 stays below the knee at
  // 24576.
  both(6000);
  EXPECT_EQ(::testing::internal::GetCapturedStderr().find(report), std::string::npos);
  std::int16_t quietPeak = 0;
  for (std::int16_t sample : link->audio) quietPeak = std::max<std::int16_t>(quietPeak, std::abs(sample));
  EXPECT_NEAR(quietPeak, 2 * 0.8 * 32767 * 6000 / 16383.0, 300.0) << "below the knee the sum passes unchanged";

  link->audio.clear();
  ::testing::internal::CaptureStderr();
  // At full volume the peaks add up to about 52400. The burst is played twice to give the report
  // further chances to repeat.
  both(16383);
  both(16383);
  const std::string output = ::testing::internal::GetCapturedStderr();
  const std::size_t first = output.find(report);
  ASSERT_NE(first, std::string::npos) << output;
  EXPECT_EQ(output.find(report, first + 1), std::string::npos) << output;
  std::int16_t loudPeak = 0;
  for (std::int16_t sample : link->audio) {
    ASSERT_GT(sample, -32767);
    ASSERT_LT(sample, 32767);
    loudPeak = std::max<std::int16_t>(loudPeak, std::abs(sample));
  }
  // By the curve tested above, a sum of 52400 comes out near 30900.
  EXPECT_GT(loudPeak, 30000) << "1.6 times full scale comes out near it";
}

}  // namespace
