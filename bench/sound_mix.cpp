// The sound driver's mix: 48 voices playing for one second of audio (200 blocks of 5 ms), beside real
// time and beside a plain loop that only sums 48 buffers of already decoded samples.
#include "platform/ee/EE_Poll.h"
#include "platform/ee/EE_Poll_Testing.h"
#include "platform/host/HOST_Options.h"
#include "platform/iop/IOP_Loader.h"
#include "platform/iop/IOP_Loader_Testing.h"
#include "platform/iop/IOP_SoundDriver_Testing.h"
#include "platform/iop/IOP_SoundProtocol.h"
#include "tests/support/TS_SoundLink.h"
#include "tools/sound/TL_ToneBankWriter.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using namespace platform::iop::sound;

constexpr int kVoices = 48;
constexpr int kBlocksPerSecond = kSampleRate / kBlockFrames;

// The driver with 48 voices playing looping tones of different rates, pitches and sends through "Hall".
ts::SoundLink& Driver() {
  static ts::SoundLink* link = [] {
    const std::string folder = "/tmp/robots-bench-sound-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    platform::host::SetDataRoot(folder.c_str());
    tools::sound::ToneBankWriter bank;
    for (int t = 0; t < 8; ++t) {
      std::vector<std::int16_t> tone(28 * 200);
      for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<std::int16_t>(12000 * std::sin(i * (0.02 + 0.01 * t)));
      bank.AddTone("Tone" + std::to_string(t), tone, 22050 + 4000 * t, tools::sound::AdpcmLoop{true, 0});
    }
    const std::vector<std::uint8_t> bytes = bank.Build();
    std::FILE* file = std::fopen((folder + "/Bench.tlb").c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);

    platform::ee::ResetEvents();
    platform::iop::ResetIop();
    auto* l = new ts::SoundLink();
    l->Start();
    const int library = l->Call(kToneLibraryCreate, ts::SoundArgs(), 4).Int();
    l->Call(kToneLibraryStringCommand,
            ts::SoundArgs().Int(library).Int(kToneLibraryLoad).Bool(false).String("Bench.tlb"));
    ts::SoundPacket packet;
    packet.Tag(kTagSelectEffect).String("Hall").Tag(kTagEffectsReturnLevel).Float(0.5f);
    for (int v = 0; v < kVoices; ++v) {
      l->Call(kVoiceCreate, ts::SoundArgs().Int(100 + v).Bool(false));
      packet.SetTone(100 + v, "Tone" + std::to_string(v % 8))
          .Update(100 + v, static_cast<std::uint16_t>(2000 + 200 * v), 3000, 0.5f + 0.03f * v, v, 0.3f, 1.0f)
          .Play(100 + v);
    }
    l->Frame(packet.Finish());
    return l;
  }();
  return *link;
}

void BM_Mix48VoicesForOneSecond(benchmark::State& state) {
  Driver();
  for (auto _ : state) MixSoundBlocks(kBlocksPerSecond);
  // One iteration is one second of audio: the ratio says how many times faster than real time it mixes.
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mix48VoicesForOneSecond)->Unit(benchmark::kMillisecond);

// The reference: 48 buffers of decoded 16-bit samples summed into a stereo 32-bit mix and clamped, the
// least any mixer of 48 voices does.
void BM_SumOf48DecodedBuffers(benchmark::State& state) {
  static std::vector<std::int16_t> buffers[kVoices];
  for (int v = 0; v < kVoices; ++v) {
    buffers[v].resize(kSampleRate);
    for (int i = 0; i < kSampleRate; ++i) buffers[v][i] = static_cast<std::int16_t>((i * (v + 3)) % 20000 - 10000);
  }
  static std::int32_t left[kBlockFrames], right[kBlockFrames];
  static std::int16_t out[2 * kBlockFrames];
  for (auto _ : state) {
    for (int block = 0; block < kBlocksPerSecond; ++block) {
      std::fill(left, left + kBlockFrames, 0);
      std::fill(right, right + kBlockFrames, 0);
      for (int v = 0; v < kVoices; ++v) {
        const std::int16_t* in = buffers[v].data() + block * kBlockFrames;
        for (int f = 0; f < kBlockFrames; ++f) {
          left[f] += (in[f] * 12000) >> 14;
          right[f] += (in[f] * 9000) >> 14;
        }
      }
      for (int f = 0; f < kBlockFrames; ++f) {
        out[2 * f] = static_cast<std::int16_t>(std::clamp(left[f], -32768, 32767));
        out[2 * f + 1] = static_cast<std::int16_t>(std::clamp(right[f], -32768, 32767));
      }
      benchmark::DoNotOptimize(out);
    }
  }
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SumOf48DecodedBuffers)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
