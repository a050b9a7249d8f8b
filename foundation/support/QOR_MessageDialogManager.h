// The option word of each dialog type. The render device's message display reads the word of the current
// type; what its bits mean belongs to that display.
#pragma once
#include "foundation/support/QOR_MessageDialogType.h"

class qorMessageDialogManager {
 public:
  static void SetMessageOptions(qorMessageDialogType type, unsigned options);
  static unsigned GetMessageOptions(qorMessageDialogType type);
};
