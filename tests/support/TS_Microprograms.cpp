/*
 * Two microprograms written in C++ are registered by name during static initialisation, and the
 * helpers supply the memory, program images and DMA start that run them. All tests in a process
 * share one arena and one log, so records stay until a test clears them.
 */
#include "tests/support/TS_Microprograms.h"

#include "platform/dma/DMA_Controller.h"
#include "platform/ee/EE_Memory.h"
#include "platform/ee/EE_Registers.h"
#include "platform/vu/VU_Microprogram.h"
#include "platform/vu/VU_ProgramImage.h"

namespace ts {
namespace {

constexpr std::size_t kLowArenaBytes = 1 << 20;

void tsRecorder(platform::vu::MicroprogramContext& context) {
  RecorderLog().push_back({context.Quadword(0)[0], context.entry, context.itop, context.top});
  context.resume = context.entry + 1;
}

void tsKicker(platform::vu::MicroprogramContext& context) {
  context.Xgkick(context.itop);
}

const platform::vu::MicroprogramRegistration s_recorder(kRecorderProgram, tsRecorder);
const platform::vu::MicroprogramRegistration s_kicker(kKickerProgram, tsKicker);

}  // namespace

std::uint8_t* LowArena() {
  static std::uint8_t* const arena = static_cast<std::uint8_t*>(platform::ee::AllocateLow(kLowArenaBytes));
  return arena;
}

std::uint32_t LowArenaAddress() {
  return platform::ee::BusAddress(LowArena());
}

// The copy comes first because the CHCR write starts the transfer. 0x145 is start (0x100), tag
// transfer (0x40), chain mode (0x4) and from memory (0x1).
void RunChain(const Packets& chain) {
  chain.CopyTo(platform::ee::FromBus(chain.Base()));
  platform::ee::Write32(platform::dma::kD1_QWC, 0);
  platform::ee::Write32(platform::dma::kD1_TADR, chain.Base());
  platform::ee::Write32(platform::dma::kD1_CHCR, 0x145);
}

std::vector<RecorderCall>& RecorderLog() {
  static std::vector<RecorderCall> log;
  return log;
}

std::vector<std::uint32_t> ProgramImage(const char* name, std::uint32_t sizeQW) {
  // Widened before the multiplication, so a large sizeQW cannot wrap at 32 bits.
  std::vector<std::uint32_t> words(std::size_t{sizeQW} * 4);
  platform::vu::MakeProgramImage(words.data(), name, sizeQW);
  return words;
}

}  // namespace ts
