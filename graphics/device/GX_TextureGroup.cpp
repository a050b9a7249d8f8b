/*
 * Keeps a list of textures with running totals of the GS memory and upload list bytes they need,
 * and owns at most one capture built from that list. AddTexture feeds the totals, CreateCapture
 * sizes its buffer from them, and Load emits a DMA call into the finished buffer. A change to the
 * list drops the capture, so the group must be captured again before Load does anything.
 */
#include "graphics/device/GX_TextureGroup.h"

#include "graphics/device/GX_FrameBuffer.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_RenderScheme.h"
#include "graphics/device/GX_TextureGroupCapture.h"
#include "graphics/device/GX_TextureGroupRegion.h"
#include "graphics/device/GX_TexturePS2.h"
#include "platform/ee/EE_Memory.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kGroupBlockBytes = 256;
constexpr int kGroupFlushBytes = 48;
// The eight quadwords QueueTextureDMA writes for one transfer; the 48 bytes above are the three
// quadwords of QueueTextureFlush.
constexpr int kGroupPacketBytes = 128;
constexpr std::uint32_t kGroupDmaCall = 0x50000000;
constexpr gxPerformanceSwitch kTextureGroupTransferSwitch = static_cast<gxPerformanceSwitch>(11);

int s_textureGroupCount = 0;

}  // namespace

gxTextureGroup::gxTextureGroup()
    : m_memorySize(0),
      m_dmaSize(0),
      m_capture(nullptr),
      m_lockCount(0),
      m_lastLoadFrame(-1),
      m_loaded(false),
      m_flushTexturesOnRelease(true),
      m_overlappedLockedWarning(false),
      m_reloadedInFrameWarning(false) {
  char name[32];
  std::snprintf(name, sizeof name, "Texture Group #%d", ++s_textureGroupCount);
  m_name = name;
}

gxTextureGroup::~gxTextureGroup() {
  ReleaseCapture();
}

void gxTextureGroup::AddTexture(gxTexture* texture) {
  if (std::find(m_textures.begin(), m_textures.end(), texture) != m_textures.end()) return;
  // Only the console's own textures take GS memory and upload packets; another kind joins with no size.
  auto* ps2 = dynamic_cast<gxTexturePS2*>(texture);
  if (ps2 != nullptr && (texture->GetOptions() & gxTexture::TextureOptionSurface)) {
    // A surface view without a palette has nothing to upload and does not join; an indexed one
    // counts just its active palette.
    if (!(texture->GetOptions() & gxTexture::TextureOptionIndexed)) return;
    const gxTextureNative_Playstation2_ImageData* level = ps2->ImageData(ps2->GetActivePalette());
    if (level == nullptr) return;
    m_memorySize += level->blocks * kGroupBlockBytes;
    const int column = level->columnWidth > 0 ? level->columnWidth : level->width;
    m_dmaSize += ps2->CalculatePacketCount(level->width, level->height, level->bitsPerPixel) * kGroupPacketBytes *
                 (level->width / column);
  } else if (ps2 != nullptr) {
    m_memorySize += ps2->GetMemorySize();
    m_dmaSize += ps2->GetDMASize();
  }
  m_textures.push_back(texture);
  // The old capture's slots and buffer were sized for the shorter list.
  ReleaseCapture();
}

gxTextureGroupCapture* gxTextureGroup::CreateCapture() {
  if (m_capture) return m_capture;
  m_capture = new gxTextureGroupCapture(*this);
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (gxRenderScheme* scheme = device ? device->GetRenderScheme() : nullptr) {
    if (gxFrameBuffer* back = scheme->GetFrameBuffer(gxFrameBufferStatus_Back)) device->SetRenderTarget(back);
  }
  m_capture->CreateCaptureBuffer(m_dmaSize + kGroupFlushBytes);
  // A new list has not been sent yet, so the next Load must not return early.
  m_loaded = false;
  return m_capture;
}

void gxTextureGroup::ReleaseCapture() {
  m_loaded = false;
  if (m_capture == nullptr) return;
  // Levels lose their resident mark here, before the capture that holds their slots is deleted.
  if (m_flushTexturesOnRelease) {
    for (gxTexture* texture : m_textures) static_cast<gxTexturePS2*>(texture)->Flush();
  }
  delete m_capture;
  m_capture = nullptr;
}

void gxTextureGroup::Load(gxTextureGroupRegion* region) {
  if (m_loaded || m_capture == nullptr) return;
  // Coming here twice in one frame means the group was wanted again while not loaded, for instance
  // after an overlapping group pushed it out.
  if (m_lastLoadFrame == g_newFrameCount) m_reloadedInFrameWarning = true;
  m_lastLoadFrame = g_newFrameCount;
  if (!gxPerformanceManager::GetSwitch(kTextureGroupTransferSwitch)) return;
  const bool clear = region->UnloadOverlappingGroups(this, false);
  std::uint32_t* at = gxPS2Internal_ReserveQuadwords(1);
  // A DMA call tag with no data of its own: the chain jumps to the capture's list, whose closing
  // return tag brings it back behind this quadword.
  at[0] = kGroupDmaCall;
  at[1] = platform::ee::BusAddress(m_capture->GetCaptureBuffer());
  at[2] = 0;
  at[3] = 0;
  m_loaded = true;
  // A locked group in the way does not stop the upload; the clash is just recorded.
  if (!clear) m_overlappedLockedWarning = true;
}
