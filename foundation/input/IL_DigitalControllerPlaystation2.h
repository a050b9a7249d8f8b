// The digital pad: direction pad, symbol buttons, triggers, Start and Select. Also the base of the analog
// pads, which accept its configurations.
#pragma once
#include "foundation/input/IL_PeripheralPlaystation2.h"

class ilDigitalControllerPlaystation2 : public ilPeripheralPlaystation2 {
 public:
  ilDigitalControllerPlaystation2(ilPeripheralType type, const qorString& name, std::uint8_t* report, int port,
                                  int slot);
  ~ilDigitalControllerPlaystation2() override;

  // Configurations of the digital pad and of both analog pads.
  bool AcceptsConfig(ilPeripheralConfig* config) const override;
  // Switches the pad's main mode, locking the mode button when asked.
  void SetAnalogState(bool analog, bool lock) override;
};
