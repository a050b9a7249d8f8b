#include "graphics/device/GX_VU1EmergencyShutDown.h"

namespace {

// The module that drives the boot loading screen from the VSync interrupt; null while none runs, and none
// runs until the render device starts one.
void* s_gxBootScreenVU1Module = nullptr;

}  // namespace

void VU1EmergencyShutDown() {
  if (s_gxBootScreenVU1Module == nullptr) return;
  s_gxBootScreenVU1Module = nullptr;
}
