/*
 * Compiles a fixed set of render states into one device block that Apply later makes current in a
 * single call. Build must have run with a device present before Apply can succeed.
 */
#include "game/ui/hud/GM_GizmiteStateBlock.h"

#include "game/render/scenes/GM_SceneTreeManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_TextureGroupRegion.h"

gmGizmiteStateBlock::~gmGizmiteStateBlock() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (m_block != nullptr && device != nullptr) device->DeleteStateBlock(m_block);
}

void gmGizmiteStateBlock::Build(int textureClamp) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (m_block != nullptr || device == nullptr) return;
  const gmSceneTreeManager* trees = gmSceneTreeManager::GetInstance();
  gxTextureGroupRegion* region = trees != nullptr ? trees->GetTextureRegion(0) : nullptr;
  gxTextureGroup* group = trees != nullptr ? trees->GetTextureGroup(0) : nullptr;
  // The same two-pointer test guards the matching End call, so the compile is either opened and
  // closed or skipped at both ends.
  if (region != nullptr && group != nullptr) region->BeginStateBlockCompile(group);
  m_block = device->CreateStateBlock();
  device->SetRenderState(gxRenderState_PixelBlend, 2);
  device->SetRenderState(gxRenderState_TextureBlend, 0);
  device->SetRenderState(gxRenderState_TextureClamp, textureClamp);
  device->SetRenderOption(gxRenderOption_DepthTestEnable, false);
  device->SetTexture(0, nullptr);
  // The five settings above must be made before this call, which records the device's state in the
  // new block.
  if (m_block != nullptr) device->GetStateBlock(m_block);
  if (region != nullptr && group != nullptr) region->EndStateBlockCompile(group);
}

bool gmGizmiteStateBlock::Apply() const {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (m_block == nullptr || device == nullptr) return false;
  device->SetStateBlock(m_block);
  return true;
}
