/*
 * Collects the level's detail textures and compiles a render state block for each. AddDetail fills
 * the list during gathering, then CompileStateBlocks records the blocks once the texture group has
 * a region; an entry added later has no block until the next compile. The static scene reads the
 * entries through the source registered in the constructor.
 */
#include "game/effects/GM_DetailTextureManager.h"

#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_String.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_TextureGroupRegion.h"

#include <string>

namespace gmDetailTextureManagerImpl {

constexpr int c_pixelBlendSourceAlpha = 2;
constexpr int c_textureBlend = 0;
constexpr int c_textureClampRepeat = 0;

}  // namespace gmDetailTextureManagerImpl

gmDetailTextureManager* gmDetailTextureManager::s_instance = nullptr;

gmDetailTextureManager::gmDetailTextureManager() {
  // Room for all entries is taken now, so adding up to the limit does not move them and references
  // from GetDetail stay valid.
  m_details.reserve(c_maxDetails);
  s_instance = this;
  gmStaticSceneSplatSources::SetDetailTextures(this);
}

gmDetailTextureManager::~gmDetailTextureManager() {
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance())
    for (Data& detail : m_details)
      if (detail.renderStateBlock != nullptr) device->DeleteStateBlock(detail.renderStateBlock);
  // Another source may have been registered since; only this manager's own registration is
  // withdrawn.
  if (gmStaticSceneSplatSources::GetDetailTextures() == this) gmStaticSceneSplatSources::SetDetailTextures(nullptr);
  if (s_instance == this) s_instance = nullptr;
}

int gmDetailTextureManager::AddDetail(float fadeEnd, gxTexture* texture, const char* database) {
  // With 31 entries the next gets index 31, the largest five bits can hold.
  if (GetDetailCount() >= c_maxDetails) {
    const qorString line = qorString(database != nullptr ? database : "") + ": more than " +
                           std::to_string(c_maxDetails).c_str() + " detail-texture assignments\n";
    qorPlatformOutputDebugString(line.c_str());
    qorFatalErrorMinimal();
  }
  Data detail;
  // A fade end of 60 gives fog near 20 and fog far 60.
  detail.fogNear = fadeEnd / 3.0f;
  detail.fogFar = fadeEnd;
  detail.texture = texture;
  if (fadeEnd > m_largestFadeEnd) m_largestFadeEnd = fadeEnd;
  m_details.push_back(detail);
  return GetDetailCount() - 1;
}

void gmDetailTextureManager::CompileStateBlocks(gxTextureGroup* group, gxTextureGroupRegion* region) {
  using namespace gmDetailTextureManagerImpl;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  // Leaving before the compile begins keeps the begin and end calls paired.
  if (device == nullptr || group == nullptr || region == nullptr) return;
  region->BeginStateBlockCompile(group);
  for (Data& detail : m_details) {
    device->SetTexture(0, detail.texture);
    device->SetRenderState(gxRenderState_PixelBlend, c_pixelBlendSourceAlpha);
    device->SetRenderState(gxRenderState_TextureBlend, c_textureBlend);
    device->SetRenderState(gxRenderState_TextureClamp, c_textureClampRepeat);
    // A repeated compile replaces the block, so the old one is released first.
    if (detail.renderStateBlock != nullptr) device->DeleteStateBlock(detail.renderStateBlock);
    detail.renderStateBlock = device->CreateStateBlock();
    if (detail.renderStateBlock != nullptr) device->GetStateBlock(detail.renderStateBlock);
  }
  region->EndStateBlockCompile(group);
}
