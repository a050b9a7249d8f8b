// The option tables themselves, owned by gmOptions: all false, 0 and 0.0 at construction.
#pragma once
#include "game/flow/GM_Options.h"

class gmOptionsData {
 public:
  gmOptionsData();

  // Look spring on and whatever the defaults source gives; the controller configuration and the screen
  // position are kept.
  void ResetToDefaults(gmOptions::DefaultsSource source);

  bool bools[gmOptions::kBoolCount];
  int ints[gmOptions::kIntCount];
  float floats[gmOptions::kFloatCount];
};
