// Any bytes as frame packets for a sound driver with a tone library loaded, voices 100 to 103 created and
// two streams (the second fed, with its DMA buffer): each FE FE FE FE splits the input into the next
// packet. After each packet a few blocks are mixed and the status is read back, and it must parse.
#include "fuzz/FZ_SoundHarness.h"
#include "platform/ee/EE_Process.h"
#include "platform/iop/IOP_SoundProtocol.h"
#include "tools/sound/TL_ToneBankWriter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr std::uint8_t kFzSoundSplit[4] = {0xFE, 0xFE, 0xFE, 0xFE};

void fzSoundPacket_WriteBank() {
  static bool written = false;
  if (written) return;
  written = true;
  std::vector<std::int16_t> sine(28 * 20);
  for (std::size_t i = 0; i < sine.size(); ++i) sine[i] = static_cast<std::int16_t>(12000 * std::sin(i * 0.3));
  tools::sound::ToneBankWriter bank;
  const int beep = bank.AddTone("Beep", sine, 22050);
  bank.AddTone("Loop", sine, 32000, tools::sound::AdpcmLoop{true, 28 * 4});
  bank.AddNoiseTone("Noise", 1);
  bank.AddSequence("Song", {{0.0, 0.02, beep, 60, 100}, {0.01, 0.05, beep, 72, 50}}, 0.05);
  const std::vector<std::uint8_t> bytes = bank.Build();
  fz::WriteSoundFile("Bank.tlb", bytes.data(), bytes.size());
}

void fzSoundPacket_Run(const std::uint8_t* data, std::size_t size) {
  using namespace platform::iop::sound;
  fz::SoundDataRoot();
  fzSoundPacket_WriteBank();
  ts::SoundLink& link = fz::FreshSoundLink();
  const int library = link.Call(kToneLibraryCreate, ts::SoundArgs(), 4).Int();
  link.Call(kToneLibraryStringCommand,
            ts::SoundArgs().Int(library).Int(kToneLibraryLoad).Bool(false).String("Bank.tlb"));
  for (int voice = 100; voice < 104; ++voice) link.Call(kVoiceCreate, ts::SoundArgs().Int(voice).Bool(false));
  link.Call(kStreamCreate, ts::SoundArgs().Bool(false).Int(8192).Int(1), 4);
  const int fed = link.Call(kStreamCreate, ts::SoundArgs().Bool(true).Int(8192).Int(1), 4).Int();
  link.Call(kStreamAllocateDmaBuffer, ts::SoundArgs().Int(fed).Int(4096), 4);

  const std::uint8_t* end = data + size;
  for (const std::uint8_t* at = data; at < end;) {
    const std::uint8_t* split = std::search(at, end, kFzSoundSplit, kFzSoundSplit + 4);
    const std::size_t bytes = std::min<std::size_t>(static_cast<std::size_t>(split - at), kBufferBytes - 64);
    std::vector<std::uint8_t> packet(at, at + bytes);
    at = split == end ? end : split + 4;
    if (packet.empty()) continue;
    packet.resize((packet.size() + 63) / 64 * 64);
    const ts::SoundStatus status = link.Frame(packet);
    platform::iop::sound::MixSoundBlocks(4);
    if (!status.ok || status.owners.size() != static_cast<std::size_t>(kHardwareVoices))
      platform::ee::Fail("fuzz: the status after a packet does not parse");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fzRunSurvivingFatalErrors(fzSoundPacket_Run, data, size);
  return 0;
}
