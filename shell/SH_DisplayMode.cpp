/*
 * Applies a display mode to the current render scheme and the device, and positions the picture on
 * a scheme's frame buffers. A mode switch ends by making the scheme current again, so the offset
 * is worked out afresh from localisation and the options after the scheme has changed mode.
 */
#include "shell/SH_DisplayMode.h"

#include "foundation/maths/ML_Vector2D.h"
#include "foundation/util/UT_Localisation.h"
#include "game/flow/metagame/GM_Options.h"
#include "graphics/device/GX_FrameBuffer.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderScheme.h"
#include "graphics/device/GX_SupersamplingRenderScheme.h"

#include <cmath>

namespace {

void shDisplayMode_BlankFrames(gxRenderDeviceBase& device) {
  for (int i = 0; i < kShDisplayModeBlankFrames; ++i) {
    device.BeginFrame();
    device.EndFrame();
  }
}

void shDisplayMode_SetOffset(gxFrameBuffer* buffer, const mlVector2D& offset) {
  if (buffer != nullptr) buffer->SetDisplayOffset(offset);
}

}  // namespace

void shSetDisplayMode(int mode, bool showBlankFrames) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  gxRenderScheme* scheme = device->GetRenderScheme();
  if (showBlankFrames) shDisplayMode_BlankFrames(*device);
  if (scheme != nullptr) {
    scheme->SetDisplayMode(mode);
    shSetCurrentRenderScheme(scheme);
    device->SetDisplayMode(mode);
  }
  if (showBlankFrames) shDisplayMode_BlankFrames(*device);
}

void shSetCurrentRenderScheme(gxRenderScheme* scheme) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  device->SetRenderScheme(scheme);
  // A null scheme has been passed to the device first; what the device then reports as current
  // receives the offset.
  if (scheme == nullptr) scheme = device->GetRenderScheme();
  if (scheme == nullptr) return;
  mlVector2D offset = utLocalisation::GetBroadcastDisplayOffset();
  // Before the options have started, the broadcast standard's offset is used alone.
  if (gmOptions::IsStarted()) {
    offset.x += gmOptions::GetOptionFloat(gmOptions::NameFloat_ScreenOffsetX);
    offset.y += gmOptions::GetOptionFloat(gmOptions::NameFloat_ScreenOffsetY);
  }
  // Subtracting the remainder rounds toward zero to an even number: 5.5 loses 1.5 and gives 4,
  // while -3 loses -1 and gives -2.
  offset.y -= std::fmod(offset.y, 2.0f);
  shDisplayMode_SetOffset(scheme->GetFrameBuffer(gxFrameBufferStatus_Front), offset);
  shDisplayMode_SetOffset(scheme->GetFrameBuffer(gxFrameBufferStatus_Back), offset);
  // A supersampling scheme has front and back buffers for each arrangement, so all of them get the
  // same offset.
  if (auto* supersampling = dynamic_cast<gxSupersamplingRenderScheme*>(scheme)) {
    for (int i = 0; i < supersampling->GetBufferArrangementCount(); ++i) {
      shDisplayMode_SetOffset(supersampling->GetFrameBufferForArrangement(gxFrameBufferStatus_Front, i), offset);
      shDisplayMode_SetOffset(supersampling->GetFrameBufferForArrangement(gxFrameBufferStatus_Back, i), offset);
    }
  }
}
