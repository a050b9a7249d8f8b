/*
 * Sets the device's base state at each frame start and delays changes to state blocks through
 * three queues. The setters pack their arguments into a change and pass it to Queue, which copies
 * it into a slot of the next-frame or the colour queue. BeginFrame applies what is due and swaps
 * the current and next queues. The slots are allocated once and reused, so a queue is emptied by
 * setting its count to 0. When a queue is full, the change is applied at once instead.
 */
#include "game/render/renderstates/GM_RenderStateManager.h"

#include "game/render/renderstates/GM_RegulatedRenderStateEnvironment.h"
#include "game/render/renderstates/GM_RenderStateBlockChange.h"
#include "game/render/renderstates/GM_RenderStateDefault.h"
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_RenderDeviceBase.h"

#include <utility>

gmRenderStateManager* gmRenderStateManager::s_instance = nullptr;

namespace gmRenderStateManagerImpl {

// Looked up afresh on each use and null while there is no device; the callers then skip their
// device work.
gxRenderDeviceBase* RenderStateDevice() {
  return gxRenderDeviceBase::GetInstance();
}

}  // namespace gmRenderStateManagerImpl

using namespace gmRenderStateManagerImpl;

gmRenderStateManager::gmRenderStateManager() {
  s_instance = this;
  m_currentQueue = new gmRenderStateBlockChange*[m_capacity];
  m_nextQueue = new gmRenderStateBlockChange*[m_capacity];
  m_colourQueue = new gmRenderStateBlockChange*[m_capacity];
  // Every slot gets its own change object here, so queueing later copies into a slot and allocates
  // nothing. A virtual call in a constructor reaches this class's version, so an override of the
  // creation method has no say in these slots.
  for (int i = 0; i < m_capacity; ++i) {
    m_currentQueue[i] = RenderStateBlockChange_CreationMethod();
    m_nextQueue[i] = RenderStateBlockChange_CreationMethod();
    m_colourQueue[i] = RenderStateBlockChange_CreationMethod();
  }
  m_environment = new gmRegulatedRenderStateEnvironment;
  // Reset comes before apply because ApplyDefaults reads the shared defaults, which may have been
  // altered before this manager was made.
  ResetDefaults();
  ApplyDefaults();
}

gmRenderStateManager::~gmRenderStateManager() {
  // The device is left with the plain defaults. Changes still waiting in the queues are dropped,
  // not applied.
  ResetDefaults();
  ApplyDefaults();
  delete m_environment;
  m_environment = nullptr;
  for (gmRenderStateBlockChange** queue : {m_currentQueue, m_nextQueue, m_colourQueue}) {
    // The loop runs to the capacity, not to the count, since unused slots hold objects too.
    for (int i = 0; i < m_capacity; ++i) delete queue[i];
    delete[] queue;
  }
  if (s_instance == this) s_instance = nullptr;
}

void gmRenderStateManager::ApplyBaseState() {
  gxRenderDeviceBase* device = RenderStateDevice();
  if (device == nullptr) return;
  device->SetTexture(0, nullptr);
  device->SetMaterial(gxMaterialDefault);
  device->SetRenderState(gxRenderState_PixelBlend, 0);
  device->SetRenderState(gxRenderState_TextureBlend, 2);
  device->SetRenderState(gxRenderState_TextureFilter, 1);
  device->SetRenderState(gxRenderState_StateBlockMode, 0);
  // The blend and filter settings are repeated with texture stage 1 selected, and stage 0 is
  // selected again afterwards so that later code starts from it.
  device->SetRenderState(gxRenderState_TextureStage, 1);
  device->SetRenderState(gxRenderState_PixelBlend, 0);
  device->SetRenderState(gxRenderState_TextureBlend, 2);
  device->SetRenderState(gxRenderState_TextureFilter, 1);
  device->SetRenderState(gxRenderState_TextureStage, 0);
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, true);
  device->SetRenderOption(gxRenderOption_DepthTestEnable, true);
  // Comes last because it changes the pixel blend while it works; it ends on 0, the value set
  // above.
  ApplyDefaults();
}

void gmRenderStateManager::ApplyAndEmpty(gmRenderStateBlockChange** queue, int& count) {
  // A change whose block was cleared was applied early, when the queue overflowed.
  for (int i = 0; i < count; ++i) {
    if (queue[i]->stateBlock != nullptr) queue[i]->Apply();
  }
  // The change objects stay in their slots for reuse, and the next assignment into a slot also
  // overwrites a cleared block pointer.
  count = 0;
}

// A pixel-blend change queued during frame 1 waits in the next queue, becomes current when frame 2
// starts and is applied when frame 3 starts. A colour change queued during frame 1 is applied when
// frame 2 starts.
void gmRenderStateManager::BeginFrame() {
  ApplyBaseState();
  ApplyAndEmpty(m_currentQueue, m_currentCount);
  ApplyAndEmpty(m_colourQueue, m_colourCount);
  // The swap must follow the applying: the current queue is empty by then, so the next queue
  // starts the frame with count 0. Swapping first would apply the blend changes a frame early.
  std::swap(m_currentQueue, m_nextQueue);
  std::swap(m_currentCount, m_nextCount);
}

void gmRenderStateManager::EndFrame() {
  VerifyVolatileRenderStatesPreserved();
}

void gmRenderStateManager::InitialiseDevice() {
  if (gxRenderDeviceBase* device = RenderStateDevice()) device->SetRenderOption(gxRenderOption_AlphaFadeEnable, false);
  ApplyDefaults();
}

void gmRenderStateManager::VerifyVolatileRenderStatesPreserved() {
  VerifyRenderStatePreserved(gxRenderState_CullMode, 0);
  VerifyRenderStatePreserved(gxRenderState_SpecularMode, 0);
  VerifyRenderStatePreserved(gxRenderState_TextureStage, 0);
}

void gmRenderStateManager::VerifyRenderStatePreserved(int, int) {}

// Takes a copy of the change, so callers may pass a local. Each kind of change has its own limit:
// with 512 colour changes waiting, the 513th is applied at once, while blend changes can still be
// queued.
void gmRenderStateManager::Queue(const gmRenderStateBlockChange& change) {
  if (change.IsColourChange()) {
    if (m_colourCount + 1 <= m_capacity) {
      *m_colourQueue[m_colourCount++] = change;
      return;
    }
  } else {
    if (m_nextCount + 1 <= m_capacity) {
      *m_nextQueue[m_nextCount++] = change;
      return;
    }
    // The queue is full: this block's queued changes first, in order, so the new one lands last.
    for (auto [queue, count] : {std::pair{m_currentQueue, m_currentCount}, std::pair{m_nextQueue, m_nextCount}}) {
      for (int i = 0; i < count; ++i) {
        // The current queue is searched before the next one because its changes are older. Changes
        // to other blocks keep their place and their delay.
        if (queue[i]->stateBlock != change.stateBlock) continue;
        queue[i]->Apply();
        queue[i]->stateBlock = nullptr;
      }
    }
  }
  change.Apply();
}

namespace gmRenderStateManagerImpl {

// The fields not set here keep the defaults of the change class, so each setter fills in only the
// value its kind uses.
gmRenderStateBlockChange MakeChange(void* block, int kind) {
  gmRenderStateBlockChange change;
  change.stateBlock = block;
  change.kind = kind;
  return change;
}

}  // namespace gmRenderStateManagerImpl

using namespace gmRenderStateManagerImpl;

void gmRenderStateManager::RenderStateBlock_SetPixelBlend(void* block, int mode) {
  gmRenderStateBlockChange change = MakeChange(block, gmRenderStateBlockChange::kPixelBlend);
  change.pixelBlend = mode;
  Queue(change);
}

int gmRenderStateManager::RenderStateBlock_GetPixelBlend(void*) {
  return 0;
}

void gmRenderStateManager::RenderStateBlock_SetMaterialDiffuseAndOpacity(void* block, const gxColor& colour) {
  gmRenderStateBlockChange change = MakeChange(block, gmRenderStateBlockChange::kMaterialDiffuseAndOpacity);
  change.colour = colour;
  Queue(change);
}

gxColor gmRenderStateManager::RenderStateBlock_GetMaterialDiffuseAndOpacity(void*) {
  return gxColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void gmRenderStateManager::RenderStateBlock_SetMaterialDiffuseNoOpacity(void* block, const gxColor& colour) {
  gmRenderStateBlockChange change = MakeChange(block, gmRenderStateBlockChange::kMaterialDiffuseNoOpacity);
  change.colour = colour;
  Queue(change);
}

// The opacity travels in the alpha of the colour, so this change shares the colour queue and its
// one-frame delay.
void gmRenderStateManager::RenderStateBlock_SetOpacity(void* block, float opacity) {
  gmRenderStateBlockChange change = MakeChange(block, gmRenderStateBlockChange::kOpacity);
  // Opacity in the first component (alpha), 1 in the others.
  change.colour.a = opacity;
  change.colour.r = change.colour.g = change.colour.b = 1.0f;
  Queue(change);
}

void gmRenderStateManager::RenderStateBlock_SetTextureBlend(void* block, int mode) {
  gmRenderStateBlockChange change = MakeChange(block, gmRenderStateBlockChange::kTextureBlend);
  change.textureBlend = mode;
  Queue(change);
}

int gmRenderStateManager::RenderStateBlock_GetTextureBlend(void*) {
  return 2;
}

void gmRenderStateManager::ResetDefaults() {
  gmRenderStateDefault::Reset();
}

// Each alpha reference is set while its own blend mode is selected, 2 for straight alpha and 11
// for alpha-multiply-destination. The blend then returns to 0, so a caller that needs another mode
// must select it after this call.
void gmRenderStateManager::ApplyDefaults() {
  gxRenderDeviceBase* device = RenderStateDevice();
  if (device == nullptr) return;
  device->SetRenderState(gxRenderState_PixelBlend, 2);
  device->SetRenderState(gxRenderState_PixelBlend_StraightAlphaMin, gmRenderStateDefault::PixelBlend_StraightAlphaMin);
  device->SetRenderState(gxRenderState_PixelBlend, 11);
  device->SetRenderState(gxRenderState_PixelBlend_AlphaMultiplyDestinationMin,
                         gmRenderStateDefault::PixelBlend_AlphaMultiplyDestinationMin);
  device->SetRenderState(gxRenderState_PixelBlend, 0);
}

gmRenderStateBlockChange* gmRenderStateManager::RenderStateBlockChange_CreationMethod() {
  return new gmRenderStateBlockChange;
}
