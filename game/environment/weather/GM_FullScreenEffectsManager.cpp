/*
 * Owns the lens filters and prepares the picture they draw with. Startup builds the filters and
 * hangs them in the scene tree; Update then feeds the weather filter and steps the fades. When a
 * filter draws, it calls GetTexture, which copies the frame so far into a surface made on first
 * use and returns an 8-bit view of it. That one texture is shared, so a filter has to draw with it
 * before the next GetTexture call overwrites the contents.
 */
#include "game/environment/weather/GM_FullScreenEffectsManager.h"

#include "game/environment/weather/GM_WeatherManager.h"
#include "game/flow/UT_GameConfig.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "graphics/device/GX_DeviceRect.h"
#include "graphics/device/GX_FrameBuffer.h"
#include "graphics/device/GX_GSMemSlot.h"
#include "graphics/device/GX_PS2DualTransform.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_RenderScheme.h"
#include "graphics/device/GX_RenderSurfaceUtility.h"
#include "graphics/device/GX_TexturePS2.h"

gmFullScreenEffectsManager* gmFullScreenEffectsManager::s_instance = nullptr;

namespace gmFullScreenEffectsManagerImpl {

// One palette for each filter: the constructor gives filter i the index i, and the filter
// activates that palette when it draws.
constexpr int kPaletteCount = 7;

}  // namespace gmFullScreenEffectsManagerImpl

const char* gmFullScreenEffectsManager::SlotName(int slot) {
  static const char* const kNames[c_filterCount] = {"DebugFilter",        "CutSceneFilter",     "WeatherFilter",
                                                    "DeathSequencePlayer", "DeathSequenceWorld", "VitrionSensor",
                                                    "FirstPersonDamage"};
  // An unknown slot gives an empty string, not null.
  return slot >= 0 && slot < c_filterCount ? kNames[slot] : "";
}

void gmFullScreenEffectsManager::Startup() {
  if (s_instance == nullptr) s_instance = new gmFullScreenEffectsManager;
}

void gmFullScreenEffectsManager::Shutdown() {
  delete s_instance;
  s_instance = nullptr;
}

gmLensFilter* gmFullScreenEffectsManager::GetFilter(int slot) {
  if (s_instance == nullptr || slot < 0 || slot >= c_filterCount) return nullptr;
  return s_instance->m_filters[slot];
}

gmFullScreenEffectsManager::gmFullScreenEffectsManager() {
  for (int i = 0; i < gmLensFilter::c_tableSize; ++i) {
    // The same values as a filter's contrast table at gamma 1: entry 128 gives 127 and entry 255
    // gives 254, since the index is divided by 256 and the product truncated.
    const std::uint32_t g = static_cast<std::uint32_t>(255.0f * static_cast<float>(i) / 256.0f);
    m_greyRamp[i] = (255u << 24) | (g << 16) | (g << 8) | g;
  }
  gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance();
  for (int i = 0; i < c_filterCount; ++i) {
    m_filters[i] = new gmLensFilter;
    m_filters[i]->SetName(SlotName(i));
    m_filters[i]->SetIndex(i);
    // Without a scene tree the filters still exist, so GetFilter and Update work, but they are
    // attached to nothing.
    if (tree == nullptr) continue;
    tree->AttachNode(m_filters[i], c_managedNodeType);
    // After the partition's other nodes, so that the effects already there keep their order.
    if (gxSceneNode* parent = m_filters[i]->GetParent()) m_filters[i]->SetParent(parent, gxSceneNode::kLastChild);
  }
  // A new filter has alpha 0, which makes its strength 0 at any level. With alpha 1 the debug
  // filter shows as soon as its level is raised.
  m_filters[c_debugFilter]->SetColor(gxColor(1.0f, 1.0f, 1.0f, 1.0f));
  m_filters[c_debugFilter]->SetGamma(1.0f);
  m_filters[c_weatherFilter]->SetDisplayListIndex(c_weatherDisplayList);
  if (utGameConfig::IsStarted()) {
    const int index = utGameConfig::GetIndexForLabel("dynamicLensFiltersEnabled");
    m_dynamicFilters = index >= 0 && utGameConfig::GetBoolean(index);
  }
}

gmFullScreenEffectsManager::~gmFullScreenEffectsManager() {
  // The view goes first, as it was built on the slot and the surface deleted after it.
  delete m_texture;
  m_texture = nullptr;
  delete m_slot;
  m_slot = nullptr;
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance(); device != nullptr && m_alias != nullptr)
    device->DeleteRenderSurface(m_alias);
  m_alias = nullptr;
  // Deleting a filter takes it out of the scene tree.
  for (gmLensFilter*& filter : m_filters) {
    delete filter;
    filter = nullptr;
  }
}

void gmFullScreenEffectsManager::Update(float timeStep) {
  if (m_dynamicFilters) {
    if (const gmWeatherManager* weather = gmWeatherManager::GetInstance()) {
      gmLensFilter& filter = *m_filters[c_weatherFilter];
      filter.SetColor(weather->currentLensFilter.color);
      filter.SetGamma(weather->currentLensFilter.contrast);
      // A fade time of 0 makes the UpdateStep below jump straight to level 1, so the weather
      // filter's strength is the alpha of the weather's colour alone.
      filter.SetLevel(1.0f, 0.0f);
    }
  }
  m_filters[c_debugFilter]->UpdateStep(timeStep);
  if (!m_dynamicFilters) return;
  // Starts at 1 because the debug filter, slot 0, has had its step above; a second one would make
  // it fade too fast.
  for (int i = 1; i < c_filterCount; ++i) m_filters[i]->UpdateStep(timeStep);
}

bool gmFullScreenEffectsManager::MakeAlias(const gxRenderSurface& frame) {
  // The surface is made once. If its view could not be made, later calls report failure without
  // trying again.
  if (m_alias != nullptr) return m_texture != nullptr;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return false;
  // A 32-bit surface as wide as the frame and as tall as the lines of one field (the next power of two),
  // after everything else in video memory.
  int height = 1;
  // Both fields have the same height, so the first one's is enough. A field of 224 lines, for
  // example, gives a surface 256 high.
  const gxDeviceRect field = CopyRect(frame, 0);
  while (height < static_cast<int>(field.bottom - field.top)) height *= 2;
  gxVideoObjectAllocationContext atEnd{nullptr, gxVideoObjectPlacement_PlaceAtEnd, 0};
  m_alias = device->CreateRenderSurface(frame.GetWidth(), height, 32, gxRenderSurfaceType_Texture, &atEnd);
  if (m_alias == nullptr) return false;
  m_alias->SetName("Hires Lens Filter");
  m_slot = new gxGSMemSlot;
  // The grey ramp is only the starting palette; each filter puts in its own table before it draws.
  m_texture = gxRenderSurfaceUtility::CreateHi8Texture(m_alias, m_slot, m_greyRamp);
  if (m_texture != nullptr) m_texture->SetPaletteCount(gmFullScreenEffectsManagerImpl::kPaletteCount);
  return m_texture != nullptr;
}

gxDeviceRect gmFullScreenEffectsManager::CopyRect(const gxRenderSurface& frame, int field) {
  gxDeviceRect rect = frame.GetDeviceRect();
  if (!g_gxPS2_easyDualFieldEnabled) return rect;
  // A frame from 0 to 448 splits at 224: field 1 is 224 to 448, any other value 0 to 224.
  const float middle = rect.top + 0.5f * (rect.bottom - rect.top);
  if (field == 1) {
    rect.top = middle;
  } else {
    rect.bottom = middle;
  }
  return rect;
}

int gmFullScreenEffectsManager::GetFieldCount() const {
  // Both flags are needed for two passes. With the first alone CopyRect still halves the frame,
  // and a filter makes a single pass over the upper half, stretched to double height.
  return g_gxPS2_easyDualFieldEnabled && g_gxInternal_dualFieldRenderingEnabled ? 2 : 1;
}

gxTexture* gmFullScreenEffectsManager::GetTexture(int field) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  gxRenderScheme* scheme = device != nullptr ? device->GetRenderScheme() : nullptr;
  gxFrameBuffer* frame = scheme != nullptr ? scheme->GetFrameBuffer(gxFrameBufferStatus_Back) : nullptr;
  if (frame == nullptr || !MakeAlias(*frame)) return nullptr;
  // The frame so far into the alias, its green channel into the alias's alpha bytes, which the 8-bit view
  // reads as palette indices.
  const gxDeviceRect from = CopyRect(*frame, field == 1 && GetFieldCount() == 2 ? 1 : 0);
  // The copy lands at the alias's top left corner whichever field it came from, so both fields use
  // the same texture coordinates.
  const gxDeviceRect to(0.0f, 0.0f, from.right - from.left, from.bottom - from.top);
  gxDeviceViewport viewport;
  device->GetViewport(viewport);
  gxRenderSurface* target = device->GetRenderTarget();
  gxRenderSurfaceUtility::CopySurfaceRect(frame, m_alias, from, to);
  gxRenderSurfaceUtility::CopyGreenToAlphaRect(m_alias, m_alias, m_alias->GetDeviceRect());
  // The copies may leave another render target set. The caller's is put back first and the
  // viewport after it, so that the saved viewport is the one in force.
  if (target != nullptr && device->GetRenderTarget() != target) device->SetRenderTarget(target);
  device->SetViewport(viewport);
  // Kept for GetTextureBottom, as the surface's height is rounded up and its last lines may hold
  // no picture.
  m_usedLines = to.bottom;
  return m_texture;
}

float gmFullScreenEffectsManager::GetTextureBottom() const {
  // With 224 lines used of 256 this is 0.875; without a texture it is 1, the whole height.
  return m_texture != nullptr && m_texture->GetHeight() > 0 ? m_usedLines / static_cast<float>(m_texture->GetHeight()) : 1.0f;
}

float gmFullScreenEffectsManager::GetRectHeightScale() const { return g_gxPS2_easyDualFieldEnabled ? 2.0f : 1.0f; }
