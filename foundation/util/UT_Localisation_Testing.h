// The localisation's test entry point: a region set by the test instead of the build's.
#pragma once
#include "foundation/util/UT_Localisation.h"

void utLocalisation_SetRegion(int region);
