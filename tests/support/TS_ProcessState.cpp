/*
 * Puts shared state back in one call: the platform models first, then the file state and the
 * random input.
 */
#include "tests/support/TS_ProcessState.h"

#include "files/PK_Directory.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "game/flow/input/GM_InputRandom.h"
#include "tests/support/TS_PlatformReset.h"

void tsResetProcessState() {
  tsResetPlatform();
  g_qorUseFinalMedia = true;
  pkDirectory::Instance().Reset();
  gmInputRandom::Reset();
}
