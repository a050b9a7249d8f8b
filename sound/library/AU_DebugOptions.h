// String-valued debug options that steer how the sound library loads its driver. No source of options
// exists in this build, so every query returns its default.
#pragma once
#include "foundation/support/QOR_String.h"

class auDebugOptions {
 public:
  // Marks the options loaded and empties them.
  static void Load();
  // The stored value of `key`, or `defaultValue`; loads on first use.
  static qorString QueryStringOption(const qorString& key, const qorString& defaultValue);
  // An unset or empty value gives `defaultValue`; otherwise true exactly for "true", "yes" or "1" in any
  // case.
  static bool QueryBoolOption(const qorString& key, bool defaultValue);
};
