// A test with the console device started as the tests of surfaces, schemes and texture regions want it: the
// platform at power-on, the device's own scheme without dual field (room in GS memory for the test's
// surfaces), and 2-D primitives drawn with their own PRIM attributes.
#pragma once
#include "tests/support/TS_RenderDeviceState.h"

#include <gtest/gtest.h>

#include <memory>

template <class Device = gxRenderDevicePS2>
class tsDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetRenderDeviceState();
    g_gxPS2_easyDualFieldEnabled = false;
    gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(12), true);
    device = std::make_unique<Device>();
    device->Startup();
  }
  void TearDown() override {
    g_gxPS2_easyDualFieldEnabled = true;
    device.reset();
    tsResetPlatform();
    // The frame-rate control ran with every frame the test drew.
    gxPS2Internal_ResetFrameRateControl();
  }

  std::unique_ptr<Device> device;
};
