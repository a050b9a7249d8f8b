// Any code and data through the VU1 module as the loading screens load them (the boot program, the warp
// transition's "Zepha"): Start, two display fields with the program run on VU1 (its GIF packets drawn by the
// GS), Stop. Code that names no registered program stops at the first field; code or data larger than VU1's
// memories stops at the load.
#include "fuzz/FZ_VU1Module.h"

#include "fuzz/support/FZ_Harness.h"
#include "graphics/device/GX_VU1Module.h"
#include "platform/dma/DMA_Testing.h"
#include "platform/ee/EE_DisplayClock.h"
#include "platform/ee/EE_Interrupts.h"
#include "platform/ee/EE_Poll.h"
#include "platform/ee/EE_Poll_Testing.h"
#include "platform/ee/EE_Registers.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/vu/VU_BootScreenProgram.h"
#include "platform/vu/VU_Unit.h"
#include "platform/vu/VU_ZephaProgram.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

void fzVU1Module_Run(const std::uint8_t* data, std::size_t size) {
  if (size < kFzVu1HeaderBytes) return;
  const std::uint8_t mode = data[0];
  const std::size_t codeBytes = std::min<std::size_t>(data[1] | (data[2] << 8), size - kFzVu1HeaderBytes);
  // Copies the module may keep pointers to until it is shut down.
  static std::vector<std::uint32_t> code, bytes;
  code.assign((codeBytes + 3) / 4, 0);
  std::memcpy(code.data(), data + kFzVu1HeaderBytes, codeBytes);
  const std::size_t dataBytes = size - kFzVu1HeaderBytes - codeBytes;
  bytes.assign((dataBytes + 3) / 4, 0);
  std::memcpy(bytes.data(), data + kFzVu1HeaderBytes + codeBytes, dataBytes);

  VU1Module* module = VU1Module::GetInstance();
  if (mode & kFzVu1LinkedCode) {
    module->LoadCodeFile(platform::vu::BootScreenCode(), platform::vu::kBootScreenCodeBytes);
  } else {
    module->LoadCodeFile(code.data(), static_cast<int>(codeBytes));
  }
  module->LoadDataFile(bytes.data(), static_cast<int>(dataBytes));
  module->SetPal((mode & kFzVu1Pal) != 0);
  module->SetParameter(
      static_cast<int>(mode & kFzVu1Ending ? platform::vu::kBootScreenEnding : platform::vu::kBootScreenRunning));
  VU1Module::Start();
  for (int field = 0; field < kFzVu1Fields; ++field) {
    VU1Module::DoFrame();
    platform::ee::Idle();  // the next refresh turns the field
  }
  VU1Module::Stop();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ee::ResetEvents();
  platform::ee::ResetIntc();
  platform::ee::StopDisplayClock();
  platform::ee::ResetRegisters();
  platform::dma::Reset();
  platform::vu::Vu1().Reset();
  platform::gs::Reset();
  platform::vu::RegisterBootScreenProgram();
  platform::vu::RegisterZephaProgram();
  fzRunSurvivingFatalErrors(fzVU1Module_Run, data, size);
  if (VU1Module::Exists()) VU1Module::Stop();
  VU1Module::Shutdown();
  return 0;
}
