// The sound driver's clock and output: once started it mixes a 5 ms block every 5 ms of platform time (an
// event on the platform's clock, so headless runs repeat bit for bit), brings the dry sum into 16 bits
// (unchanged up to three quarters of full scale, bent softly towards full scale above that; the first block
// of a run whose sum passes full scale gives one debug line) and hands the 48 kHz stereo frames to the host's
// output, if one is set.
#pragma once
#include <cstdint>

namespace platform::iop::sound {

struct MixBus;

// Where mixed audio goes: `frameCount` interleaved left/right 16-bit frames.
using SoundOutput = void (*)(void* context, const std::int16_t* frames, int frameCount);
// Sets the one output (null: the mix is dropped); returns the one before.
SoundOutput SetSoundOutput(SoundOutput output, void* context);

// One sum of the mix as the output takes it: unchanged up to three quarters of full scale, bent towards full
// scale above that without reaching it (the same for negative sums).
std::int16_t SoftClip16(std::int32_t value);

class SoundMixer {
 public:
  // Fills the bus for one block.
  using BlockSource = void (*)(void* context, MixBus& bus);

  void Start(BlockSource source, void* context);
  // No block runs after Stop, also none already queued.
  void Stop();
  bool Running() const { return m_running; }
  std::uint64_t Blocks() const { return m_blocks; }

  // One block now, without the clock (the benchmark and the clock's own tick).
  void MixBlock();

 private:
  static void Tick(void* context, const void* payload, std::size_t size);

  BlockSource m_source = nullptr;
  void* m_context = nullptr;
  bool m_running = false;
  std::uint32_t m_generation = 0;
  std::uint64_t m_blocks = 0;
  std::uint64_t m_due = 0;
  bool m_saturationReported = false;
};

}  // namespace platform::iop::sound
