// Any bytes as a DMA chain in the scratchpad: channel 1 walks it through VIF1 (VU1 uploads, UNPACK,
// microprogram calls and their XGKICKs, DIRECT), stalls are cancelled as the display list's interrupt
// handler does, then channel 2 walks the same bytes into the GIF.
#include "fuzz/FZ_GraphicsChain.h"

#include "fuzz/support/FZ_Harness.h"
#include "platform/dma/DMA_Controller.h"
#include "platform/dma/DMA_Testing.h"
#include "platform/ee/EE_Interrupts.h"
#include "platform/ee/EE_Memory.h"
#include "platform/ee/EE_Poll.h"
#include "platform/ee/EE_Poll_Testing.h"
#include "platform/ee/EE_Registers.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/vif/VIF_Vif1.h"
#include "platform/vu/VU_Microprogram.h"
#include "platform/vu/VU_Unit.h"

#include <cstring>

namespace {

void fzGraphicsKicker(platform::vu::MicroprogramContext& context) {
  context.Xgkick(context.itop);
}
const platform::vu::MicroprogramRegistration s_kicker(kFzKickerProgram, fzGraphicsKicker);

constexpr int kStallCancels = 8;

void fzGraphicsChain_Run(const std::uint8_t* data, std::size_t size) {
  std::uint8_t* scratchpad = platform::ee::Scratchpad();
  std::memset(scratchpad, 0, platform::ee::kScratchpadSize);
  std::memcpy(scratchpad, data, size < platform::ee::kScratchpadSize ? size : platform::ee::kScratchpadSize);
  platform::ee::Write32(platform::dma::kD1_QWC, 0);
  platform::ee::Write32(platform::dma::kD1_TADR, kFzChainStart);
  platform::ee::Write32(platform::dma::kD1_CHCR, 0x145);
  for (int i = 0; i < kStallCancels && platform::vif::TheVif1().Stalled(); ++i) {
    platform::ee::Idle();
    platform::ee::Write32(platform::vif::kVif1_FBRST, platform::vif::kFbrstStallCancel);
  }
  platform::ee::Write32(platform::dma::kD2_CHCR + 0x20, 0);
  platform::ee::Write32(platform::dma::kD2_CHCR + 0x30, kFzChainStart);
  platform::ee::Write32(platform::dma::kD2_CHCR, 0x105);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ee::ResetEvents();
  platform::ee::ResetIntc();
  platform::ee::ResetRegisters();
  platform::dma::Reset();
  platform::vu::Vu1().Reset();
  platform::gs::Reset();
  fzRunSurvivingFatalErrors(fzGraphicsChain_Run, data, size);
  return 0;
}
