// The analog joystick on a console pad port: the digital pad's buttons and four calibrated stick axes.
#pragma once
#include "foundation/input/IL_PeripheralPlaystation2.h"

class ilJoystickPlaystation2 : public ilPeripheralPlaystation2 {
 public:
  ilJoystickPlaystation2(ilPeripheralType type, const qorString& name, std::uint8_t* report, int port, int slot);
  ~ilJoystickPlaystation2() override;
};
