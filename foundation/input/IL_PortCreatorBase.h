// Makes the port for one port id; the port registry keeps one per id.
#pragma once
#include "foundation/input/IL_PeripheralType.h"

class ilPort;

class ilPortCreatorBase {
 public:
  virtual ilPort* Create(ilPortID id, ilPeripheralType type) const = 0;
  virtual ~ilPortCreatorBase();
};
