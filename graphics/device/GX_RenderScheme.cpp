/*
 * Keeps the frame bookkeeping of a render scheme and the video memory partition its surfaces are
 * made in. Derived schemes bracket their surface creation with BeginSurfaces and EndSurfaces,
 * which point the device at that partition and then away from it. The device is looked up afresh
 * at each use and may be absent, in which case the calls that need it do nothing or give null.
 */
#include "graphics/device/GX_RenderScheme.h"

#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_VideoMemoryPartition.h"

#include <cstdio>

namespace {

int s_renderSchemeCount = 0;

gxRenderDeviceBase* Device() {
  return gxRenderDeviceBase::GetInstance();
}

}  // namespace

gxRenderScheme::gxRenderScheme()
    : m_rendering(false),
      m_partition(nullptr),
      m_displayMode(Device() ? Device()->GetDisplayMode() : 0),
      m_frameCount(0),
      m_displayFieldType(2),
      m_refreshCount(0) {
  // Must exist before SetName below, which passes the name on to the partition without a null
  // check.
  m_partition = new gxVideoMemoryPartition(Device() ? Device()->GetVideoPartition() : nullptr);
  char name[32];
  std::snprintf(name, sizeof name, "RenderScheme #%d", ++s_renderSchemeCount);
  SetName(name);
}

gxRenderScheme::~gxRenderScheme() {
  delete m_partition;
  m_partition = nullptr;
  // Clears the device's pointer only when it names this scheme, so that destroying an idle scheme
  // leaves the active one in place.
  if (Device() && Device()->GetRenderScheme() == this) Device()->SetRenderScheme(nullptr);
}

void gxRenderScheme::SetName(const std::string& name) {
  m_name = name;
  m_partition->SetName(name);
}

void gxRenderScheme::BeginFrame() {
  m_rendering = true;
  if (Device()) {
    const gxFramePipelineStatus status = Device()->GetFramePipelineStatus();
    // Both values are a snapshot taken at the start of the frame; without a device the previous
    // ones stay.
    m_displayFieldType = status.fieldType;
    m_refreshCount = status.displayRefreshCount;
  }
  ++m_frameCount;
}

void gxRenderScheme::EndFrame() {
  m_rendering = false;
}

void gxRenderScheme::BeginSurfaces() {
  if (Device()) Device()->SetVideoPartition(m_partition);
}

void gxRenderScheme::EndSurfaces() {
  // Sets no partition rather than the one current before BeginSurfaces, so these pairs cannot be
  // nested.
  if (Device()) Device()->SetVideoPartition(nullptr);
  m_partition->ShrinkToFit();
}

gxRenderSurface* gxRenderScheme::CreateSurface(int width, int height, int depth, int type,
                                               gxVideoObjectAllocationContext* context) {
  if (Device() == nullptr) return nullptr;
  return Device()->CreateRenderSurface(width, height, depth, static_cast<gxRenderSurfaceType>(type), context);
}

void gxRenderScheme::DeleteSurface(gxRenderSurface* surface) {
  if (surface == nullptr) return;
  if (Device()) {
    Device()->DeleteRenderSurface(surface);
  } else {
    delete surface;
  }
}
