/*
 * Sets up the device for one display list and undoes part of that afterwards. PreRender loads and
 * locks the texture group, then sets depth, clamp and shaders; PostRender unlocks the group and
 * puts depth write back on.
 */
#include "game/render/displaylists/GM_DisplayListContextSwitcher.h"

#include "game/render/shaders/GM_ShaderManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_TextureGroup.h"
#include "graphics/scene/GX_DisplayList.h"

// Group and region are kept only as a pair: if either is null both are stored as null, so testing
// m_textureGroup alone is enough later.
gmDisplayListContextSwitcher::gmDisplayListContextSwitcher(gxDisplayList* list, gxTextureGroup* group,
                                                           gxTextureGroupRegion* region, gmShaderGroup shaderGroup,
                                                           bool depthWrite)
    : m_displayList(list),
      m_textureGroup(region ? group : nullptr),
      m_textureRegion(group ? region : nullptr),
      m_shaderGroup(shaderGroup),
      m_depthWrite(depthWrite) {}

bool gmDisplayListContextSwitcher::IsEmpty() const {
  return !m_displayList || m_displayList->GetNodeCount() < 1;
}

void gmDisplayListContextSwitcher::SetDepthWrite(bool on) {
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gmDisplayListContextSwitcher");
  // Writing the opposite first makes the second call a real change of value, whatever the device
  // held before.
  device.SetRenderOption(gxRenderOption_DepthWriteEnable, !on);
  device.SetRenderOption(gxRenderOption_DepthWriteEnable, on);
}

void gmDisplayListContextSwitcher::PreRender() {
  if (IsEmpty()) return;
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gmDisplayListContextSwitcher::PreRender");
  if (m_textureGroup) {
    m_textureGroup->Load(m_textureRegion);
    m_textureGroup->Lock();
    device.SetRenderState(gxRenderState_StateBlockMode, 1);
  }
  device.SetRenderOption(gxRenderOption_DepthTestEnable, false);
  device.SetRenderOption(gxRenderOption_DepthTestEnable, true);
  SetDepthWrite(m_depthWrite);
  device.SetRenderState(gxRenderState_TextureClamp, 0);
  device.SetRenderState(gxRenderState_TextureClamp, 3);
  if (m_shaderGroup != gmShaderGroup_Undefined)
    if (gmShaderManager* shaders = gmShaderManager::GetInstance()) shaders->LoadShaderGroup(m_shaderGroup);
}

void gmDisplayListContextSwitcher::PostRender() {
  // The same test as in PreRender keeps Lock and Unlock paired, so the list must not become empty
  // or gain its first entry between the two hooks.
  if (IsEmpty()) return;
  if (m_textureGroup) {
    gxInternal_GetRenderDevice("gmDisplayListContextSwitcher::PostRender")
        .SetRenderState(gxRenderState_StateBlockMode, 0);
    m_textureGroup->Unlock();
  }
  // Needed only when PreRender turned depth write off; otherwise it was left on.
  if (!m_depthWrite) SetDepthWrite(true);
}
