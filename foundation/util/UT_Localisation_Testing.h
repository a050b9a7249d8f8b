// The localisation's test entry point: a region set by the test instead of the build's.
#pragma once
#include "foundation/util/UT_Localisation.h"

void utLocalisation_SetRegion(int region);
// Everything back as before the first start-up: no region, no standard (read as NTSC), no aspect source.
void utLocalisation_ResetForTesting();
