// The light gun on a console pad port: trigger, B button, direction pad and the X and Y screen position.
#pragma once
#include "foundation/input/IL_PeripheralPlaystation2.h"

class ilNamcoGunPlaystation2 : public ilPeripheralPlaystation2 {
 public:
  ilNamcoGunPlaystation2(ilPeripheralType type, const qorString& name, std::uint8_t* report, int port, int slot);
  ~ilNamcoGunPlaystation2() override;
};
