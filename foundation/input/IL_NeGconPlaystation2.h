// The twisting racing pad on a console pad port: a calibrated wheel, analog I and II buttons and analog L.
#pragma once
#include "foundation/input/IL_PeripheralPlaystation2.h"

class ilNeGconPlaystation2 : public ilPeripheralPlaystation2 {
 public:
  ilNeGconPlaystation2(ilPeripheralType type, const qorString& name, std::uint8_t* report, int port, int slot);
  ~ilNeGconPlaystation2() override;
};
