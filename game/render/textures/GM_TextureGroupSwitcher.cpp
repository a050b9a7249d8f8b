/*
 * Brackets a subtree's drawing: PreRenderTree loads and then locks the group before turning
 * state-block mode on, and PostRenderTree undoes these steps in reverse. Both test
 * g_gmEnableTextureGroups afresh, so it must not change between the two calls, or a group would
 * stay locked or be unlocked without having been loaded.
 */
#include "game/render/textures/GM_TextureGroupSwitcher.h"

#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_TextureGroup.h"

bool g_gmEnableTextureGroups = true;

namespace {

constexpr int kSwitcherDisplayList = 29;

void SetStateBlockMode(int mode) {
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance())
    device->SetRenderState(gxRenderState_StateBlockMode, mode);
}

}  // namespace

gmTextureGroupSwitcher::gmTextureGroupSwitcher(gxTextureGroup* group, gxTextureGroupRegion* region)
    : m_textureGroup(group), m_textureRegion(region) {
  SetDisplayListIndex(kSwitcherDisplayList);
}

void gmTextureGroupSwitcher::PreRenderTree() {
  if (g_gmEnableTextureGroups && m_textureGroup && m_textureRegion) {
    m_textureGroup->Load(m_textureRegion);
    m_textureGroup->Lock();
  }
  SetStateBlockMode(1);
}

void gmTextureGroupSwitcher::PostRenderTree() {
  SetStateBlockMode(0);
  if (g_gmEnableTextureGroups && m_textureGroup && m_textureRegion) {
    m_textureGroup->Unlock();
    m_textureGroup->Unload();
  }
}
