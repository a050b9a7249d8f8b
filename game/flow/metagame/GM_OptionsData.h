// The option tables themselves, owned by gmOptions: all false, 0 and 0.0 at construction.
#pragma once
#include "game/flow/metagame/GM_Options.h"

class gmOptionsData {
 public:
  gmOptionsData();

  // The game configuration's defaults and look spring on; widescreen also when the region's default aspect
  // is widescreen. The controller configuration, integer 3 and the screen position keep their values.
  void ResetToDefaults();

  bool bools[gmOptions::kBoolCount];
  int ints[gmOptions::kIntCount];
  float floats[gmOptions::kFloatCount];
};
