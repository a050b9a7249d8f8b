// Any bytes as one "GeometrySet" block, text or binary (the first byte's low bit chooses the form). A block
// that passes the reader's checks is drawn: its packet goes from the display list through DMA, VIF1 and the
// VU1 renderer to the GS, headless, in the frame after the one that called it.
#include "fuzz/support/FZ_Harness.h"
#include "fuzz/support/FZ_SerialiserInPlace.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/ps2/GX_GeometrySetPS2.h"
#include "graphics/device/ps2/GX_PS2GeometryLibrary.h"
#include "tests/support/TS_SquareCamera.h"

#include <cstdlib>
#include <memory>

namespace {

fzSerialiserInPlace g_fzGeometrySetInput;
std::unique_ptr<gxGeometrySetPS2> g_fzGeometrySet;
std::unique_ptr<gxRenderDevicePS2> g_fzDevice;

// The device's shut-down still runs frames through the engine's process-wide objects, which static
// destruction may already have ended: the device ends in an exit handler, registered after they were made, so
// that it runs before any of them (or anything the device's start made) goes.
void fzGeometrySet_StopDevice() {
  g_fzGeometrySet.reset();
  g_fzDevice.reset();
}

void fzGeometrySet_StartDevice() {
  g_gxPS2_dualFieldAntialiasSampleRatioY = 1.0f;
  gxPS2_RegisterGeometryOperations();
  g_fzDevice = std::make_unique<gxRenderDevicePS2>();
  g_fzDevice->Startup();
  static const bool s_stopAtExit = std::atexit(fzGeometrySet_StopDevice) == 0;
  (void)s_stopAtExit;
}

void fzGeometrySet_Read(const std::uint8_t* data, std::size_t size) {
  g_fzGeometrySetInput.Clear();
  pkSerialiser& s = g_fzGeometrySetInput.Open(data, size);
  g_fzGeometrySet = std::make_unique<gxGeometrySetPS2>();
  g_fzGeometrySet->Serialise(s);
}

// Drawn under a 90-degree camera looking down +z from the origin, with the shaders the default group gives its format.
void fzGeometrySet_Draw(const std::uint8_t*, std::size_t) {
  gxGeometrySetPS2& set = *g_fzGeometrySet;
  set.SetShaderBlock(gxGeometrySet::kNoShaderBlock);
  g_fzDevice->BeginFrame();
  tsLoadSquareCamera();
  g_fzDevice->RenderGeometrySet(set, nullptr);
  g_fzDevice->EndFrame();
  g_fzDevice->BeginFrame();
  g_fzDevice->EndFrame();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!g_fzDevice) fzGeometrySet_StartDevice();
  if (fzRunSurvivingFatalErrors(fzGeometrySet_Read, data, size) &&
      !fzRunSurvivingFatalErrors(fzGeometrySet_Draw, data, size)) {
    // A frame cut short leaves the device mid-list: start a new one.
    g_fzGeometrySet.reset();
    g_fzDevice.reset();
    fzGeometrySet_StartDevice();
  }
  g_fzGeometrySet.reset();
  g_fzGeometrySetInput.Close();
  return 0;
}
