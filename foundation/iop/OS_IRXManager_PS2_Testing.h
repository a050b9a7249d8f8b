// The module manager's test entry points: what it holds.
// Kept out of the door: only tests call them.
#pragma once
#include "foundation/iop/OS_IRXManager_PS2.h"
#include "foundation/support/QOR_String.h"

struct osIRXManager_PS2Testing {
  static bool IsStarted();
  static bool IsModuleLoaded(const qorString& name);
  static int GetSearchPathCount();
  static qorString GetSearchPath(int index);
};
