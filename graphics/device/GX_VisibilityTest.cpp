/*
 * Defines the test pointer and its request flag, both initially unset.
 */
#include "graphics/device/GX_VisibilityTest.h"

gxVisibilityTest* g_preDownsampleVisibilityTest = nullptr;
bool g_preDownsampleVisibilityTestDo = false;
