/*
 * Checks the exact device calls that the static functions of gxRenderDeviceUtility make, though
 * they are never handed a device. Constructing a tsRecordingDevice is enough for them to find it,
 * and it logs the calls as strings. The tests compare the whole list, so order, count and argument
 * formatting all matter. The last test constructs no device and expects the process to end.
 */
#include "graphics/device/GX_RenderDeviceUtility.h"

#include "graphics/device/GX_DeviceRect.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;

TEST(RenderDeviceUtility, RenderRectSendsTwoCornersWithTextureCoordinates) {
  tsRecordingDevice device;
  gxRenderDeviceUtility::RenderRect(gxDeviceRect(10, 20, 30, 40), 0x80FF0000u);
  EXPECT_EQ(device.Calls(), (Calls{"RenderRect({10, 20, 0x80ff0000, 0, 0}, {30, 40, 0x80ff0000, 1, 1})"}));
}

TEST(RenderDeviceUtility, TransparencySetsPixelBlendThenTextureBlend) {
  tsRecordingDevice device;
  gxRenderDeviceUtility::SetTransparencyEnabled(true);
  gxRenderDeviceUtility::SetTransparencyEnabled(false);
  EXPECT_EQ(device.Calls(),
            (Calls{"SetRenderState(8, 2)", "SetRenderState(4, 2)", "SetRenderState(8, 0)", "SetRenderState(4, 0)"}));
}

TEST(RenderDeviceUtility, ShaderBlocksNullTheSlotAfterTheLast) {
  tsRecordingDevice device;
  // A recognisable answer, so the handle returned by BuildShaderBlock can be traced back to
  // GetShaderBlock.
  device.shaderBlockAnswer = 0x123;
  // The shaders are just distinct addresses, compared through their printed form and not used as
  // objects here.
  int a, b, c;
  auto* sa = reinterpret_cast<gxShader*>(&a);
  auto* sb = reinterpret_cast<gxShader*>(&b);
  auto* sc = reinterpret_cast<gxShader*>(&c);
  const std::string pa = tsRecordingDevice::Pointer(sa), pb = tsRecordingDevice::Pointer(sb),
                    pc = tsRecordingDevice::Pointer(sc);
  EXPECT_EQ(gxRenderDeviceUtility::BuildShaderBlock(sa), 0x123u);
  EXPECT_EQ(device.Calls(), (Calls{"SetShader(0, " + pa + ")", "SetShader(1, 0x0)", "GetShaderBlock()"}));
  // The log accumulates, so it is emptied before the next overload is checked.
  device.ClearCalls();
  gxRenderDeviceUtility::BuildShaderBlock(sa, sb);
  EXPECT_EQ(device.Calls(),
            (Calls{"SetShader(0, " + pa + ")", "SetShader(1, " + pb + ")", "SetShader(2, 0x0)", "GetShaderBlock()"}));
  device.ClearCalls();
  gxRenderDeviceUtility::BuildShaderBlock(sa, sb, sc);
  EXPECT_EQ(device.Calls(), (Calls{"SetShader(0, " + pa + ")", "SetShader(1, " + pb + ")", "SetShader(2, " + pc + ")",
                                   "SetShader(3, 0x0)", "GetShaderBlock()"}));
}

// EXPECT_EXIT runs the statement in a child process, so the exit with code 1 does not end the test
// run.
TEST(RenderDeviceUtilityDeathTest, DrawingWithoutADeviceIsFatal) {
  EXPECT_EXIT(gxRenderDeviceUtility::SetTransparencyEnabled(true), ::testing::ExitedWithCode(1),
              "gxRenderDeviceUtility::SetTransparencyEnabled: no render device");
}

}  // namespace
