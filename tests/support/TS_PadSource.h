// A pad source that tests set by hand: one controller state per port, and the last rumble per port. Making
// one also resets the pad library and starts the IOP's pad module, so that scePadInit succeeds.
#pragma once
#include "platform/pad/PAD_Source.h"
#include "platform/pad/PAD_State.h"

#include <cstdint>

namespace testsupport {

// Starts "padman.irx" on the IOP unless it runs already.
void StartPadModule();

class PadSource : public platform::pad::Source {
 public:
  PadSource();
  ~PadSource() override;

  void Read(unsigned frame, int port, platform::pad::State& state) override;
  void Rumble(int port, bool fast, std::uint8_t slow) override;

  platform::pad::State pads[2];
  bool fast[2] = {};
  std::uint8_t slow[2] = {};
  int rumbles = 0;
};

}  // namespace testsupport
