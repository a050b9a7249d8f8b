// The memory-resident archives' test entry point: a block of the caller's stands in for the device's loan,
// laid out as a borrowed one (the arena, then the archives' room). RestoreDMABuffers ends it; the caller
// frees the block afterwards.
#pragma once
#include "game/flow/level/GM_UberZipCommonManager.h"

void uberZipCommonManager_LendBuffer(void* memory, int bytes);
