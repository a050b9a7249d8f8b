/*
 * Holds the size, scales and rendering flag shared by the device's surfaces, and sets the device
 * up when drawing into one begins. A surface takes its video partition from the device at
 * construction, so that partition has to be current beforehand. BeginFrame sets only the
 * screen-space transform, while BeginFrameAsTarget also binds the surface as render target and is
 * paired with EndFrameAsTarget.
 */
#include "graphics/device/GX_RenderSurface.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "graphics/device/GX_RenderDeviceBase.h"

namespace {

constexpr gxRenderOption kRenderOptionScreenSpaceTransform = static_cast<gxRenderOption>(14);
constexpr gxRenderValue kRenderValueScreenSpaceScaleX = static_cast<gxRenderValue>(13);
constexpr gxRenderValue kRenderValueScreenSpaceScaleY = static_cast<gxRenderValue>(14);

gxVideoMemoryPartition* CurrentPartition() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  return device ? device->GetVideoPartition() : nullptr;
}

}  // namespace

// Borrowed, not owned: whoever sets a context must keep it alive until it is replaced or cleared.
const gxVideoObjectAllocationContext* gxRenderSurface::s_allocationContext = nullptr;

gxVideoObjectAllocationContext gxRenderSurface::GetAllocationContext() {
  if (s_allocationContext) return *s_allocationContext;
  return {nullptr, gxVideoObjectPlacement_PlaceAfter, 0};
}

// Width and height must not be 0, as the texture scale divides by them. A 512 by 256 surface gets
// a scale of 1/512 by 1/256 and a device rectangle from 0, 0 to 512, 256.
gxRenderSurface::gxRenderSurface(int width, int height, int depth)
    : gxVideoMemoryObject(CurrentPartition()),
      m_viewport(new gxDeviceViewport{}),
      m_width(width),
      m_height(height),
      m_bitsPerPixel(depth),
      m_pixelScale(1.0f, 1.0f),
      m_pixelTextureScale(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)),
      m_deviceRect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)),
      m_surfaceType(gxRenderSurfaceType_Texture),
      m_rendering(false) {}

gxRenderSurface::~gxRenderSurface() = default;

void gxRenderSurface::Trace() {
  gxVideoMemoryObject::Trace();
  TraceText(qorInternal::FormatDebugString("  %dx%d %d-bit\n", m_width, m_height, m_bitsPerPixel));
}

void gxRenderSurface::BeginFrame() {
  m_rendering = true;
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    device->SetRenderOption(kRenderOptionScreenSpaceTransform, true);
    device->SetRenderValue(kRenderValueScreenSpaceScaleX, m_pixelScale.x);
    device->SetRenderValue(kRenderValueScreenSpaceScaleY, m_pixelScale.y);
  }
}

// The screen-space transform set by BeginFrame stays on in the device.
void gxRenderSurface::EndFrame() {
  m_rendering = false;
}

void gxRenderSurface::BeginFrameAsTarget() {
  // The qualified name bypasses virtual dispatch, so a derived BeginFrame can call this method
  // without calling itself again.
  gxRenderSurface::BeginFrame();
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) device->SetRenderTarget(this);
}

void gxRenderSurface::EndFrameAsTarget() {
  m_rendering = false;
  // Leaves no target bound rather than the one bound before, so these pairs do not nest.
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) device->SetRenderTarget(nullptr);
}
