/*
 * Makes two linked surfaces, a colour strip and its depth buffer, when the back frame buffer has
 * fewer than 24 bits a pixel. StartUp asks the render device for both and ties the depth buffer to
 * the strip; Shutdown gives them back to the device and clears the pointers, so a later StartUp
 * can make them anew.
 */
#include "game/ui/room/GM_UIDepthOfFieldEffect.h"

#include "graphics/device/GX_DepthBuffer.h"
#include "graphics/device/GX_FrameBuffer.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderScheme.h"
#include "graphics/device/GX_VideoMemoryObject.h"

namespace {

constexpr int kDofFullColourBits = 24;
constexpr int kDofStripBits = 32;
constexpr int kDofStripDepthBits = 24;

}  // namespace

gmUIDepthOfFieldEffect* gmUIDepthOfFieldEffect::m_instance = nullptr;

gmUIDepthOfFieldEffect::gmUIDepthOfFieldEffect() {
  m_instance = this;
}

gmUIDepthOfFieldEffect::~gmUIDepthOfFieldEffect() {
  if (m_instance == this) m_instance = nullptr;
}

void gmUIDepthOfFieldEffect::StartUp() {
  m_Enabled = false;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  gxRenderScheme* scheme = device != nullptr ? device->GetRenderScheme() : nullptr;
  // Each lookup passes a null on, so the one test below covers a missing device, scheme or frame
  // buffer.
  gxFrameBuffer* frame = scheme != nullptr ? scheme->GetFrameBuffer(gxFrameBufferStatus_Back) : nullptr;
  if (frame == nullptr || frame->GetBitsPerPixel() >= kDofFullColourBits) return;
  // A strip left from an earlier StartUp is kept, not made twice.
  if (m_StripBuffer == nullptr) {
    gxVideoObjectAllocationContext after{nullptr, gxVideoObjectPlacement_PlaceAtEnd, 0};
    m_StripBuffer = device->CreateRenderSurface(frame->GetWidth(), c_stripLines, kDofStripBits,
                                                gxRenderSurfaceType_FrameBuffer, &after);
    if (m_StripBuffer != nullptr) m_StripBuffer->SetName(c_stripName);
  }
  // The depth buffer is placed after the strip, so it is not tried without one.
  if (m_StripDepthBuffer == nullptr && m_StripBuffer != nullptr) {
    gxVideoObjectAllocationContext after{m_StripBuffer, gxVideoObjectPlacement_PlaceAfter, 0};
    m_StripDepthBuffer = device->CreateRenderSurface(frame->GetWidth(), c_stripLines, kDofStripDepthBits,
                                                     gxRenderSurfaceType_DepthBuffer, &after);
    if (m_StripDepthBuffer != nullptr) {
      m_StripDepthBuffer->SetName(c_stripDepthName);
      auto* strip = dynamic_cast<gxFrameBuffer*>(m_StripBuffer);
      auto* depth = dynamic_cast<gxDepthBuffer*>(m_StripDepthBuffer);
      // Both surfaces come back as the base type; they are linked if both casts succeed.
      if (strip != nullptr && depth != nullptr) strip->SetDepthBuffer(depth);
    }
  }
}

void gmUIDepthOfFieldEffect::Shutdown() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  // The loop holds the members' addresses, so clearing through them resets the members themselves.
  for (gxRenderSurface** buffer : {&m_StripBuffer, &m_StripDepthBuffer}) {
    if (*buffer == nullptr) continue;
    if (device != nullptr) device->DeleteRenderSurface(*buffer);
    *buffer = nullptr;
  }
}
