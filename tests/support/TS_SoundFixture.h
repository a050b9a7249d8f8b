// What the sound driver's tests share: a reset platform, a data root to put tone libraries and streams in,
// the EE's end of the driver, and measures of the audio it mixed. Header-only; the test program links the
// sound tools (tools/sound) for the writers.
#pragma once
#include "tests/support/TS_PlatformReset.h"
#include "tests/support/TS_SoundLink.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/sound/TL_ToneBankWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class tsSoundFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetPlatform();
    link = std::make_unique<ts::SoundLink>();
    frames = 0;
  }
  void TearDown() override {
    link.reset();
    tsResetPlatform();
  }

  void Start() { ASSERT_TRUE(link->Start()); }

  void WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    root.Write(name, std::string(bytes.begin(), bytes.end()));
  }
  // Creates a tone library on the driver and loads `file` into it; returns its handle.
  int LoadLibrary(const std::string& file) {
    const int handle = link->Call(platform::iop::sound::kToneLibraryCreate, ts::SoundArgs(), 4).Int();
    link->Call(platform::iop::sound::kToneLibraryStringCommand,
               ts::SoundArgs().Int(handle).Int(platform::iop::sound::kToneLibraryLoad).Bool(false).String(file));
    return handle;
  }
  void CreateVoice(int handle) {
    link->Call(platform::iop::sound::kVoiceCreate, ts::SoundArgs().Int(handle).Bool(false));
  }
  // One frame: the packet (finished with the device's tail) goes out, then the clock runs to the next NTSC
  // display refresh (counted from time 0, when the driver's mix clock started).
  ts::SoundStatus Frame(ts::SoundPacket packet = ts::SoundPacket()) {
    packet.Finish();
    ts::SoundStatus status = link->Frame(packet);
    ts::SoundLink::AdvanceTo(ts::SoundLink::Refreshes(++frames));
    return status;
  }
  std::uint64_t frames = 0;

  tsTempDataRoot root;
  std::unique_ptr<ts::SoundLink> link;

 public:
  static std::vector<std::int16_t> Sine(double hertz, int rate, std::size_t count, double amplitude) {
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i)
      out[i] = static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * hertz * i / rate)));
    return out;
  }
  static std::vector<double> Channel(const std::vector<std::int16_t>& audio, int channel, std::size_t from = 0,
                                     std::size_t frames = ~std::size_t{0}) {
    std::vector<double> out;
    for (std::size_t f = from; f < audio.size() / 2 && out.size() < frames; ++f) out.push_back(audio[2 * f + channel]);
    return out;
  }
  static double Rms(const std::vector<double>& samples) {
    double sum = 0.0;
    for (double s : samples) sum += s * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / samples.size());
  }
  static int ZeroCrossings(const std::vector<double>& samples) {
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) crossings += (samples[i - 1] < 0.0) != (samples[i] < 0.0);
    return crossings;
  }
};
