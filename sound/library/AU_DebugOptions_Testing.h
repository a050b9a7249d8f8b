// Test tooling for the debug options: store a value as if an options source had given it.
#pragma once
#include "foundation/support/QOR_String.h"

// Loads the options first (emptying them) unless they are loaded.
void auDebugOptions_SetForTesting(const qorString& key, const qorString& value);
// Empties the options and marks them not loaded.
void auDebugOptions_ResetForTesting();
