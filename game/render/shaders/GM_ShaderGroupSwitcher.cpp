/*
 * Loads its shader group through the shader manager before its subtree is drawn, or does nothing
 * when no manager is running.
 */
#include "game/render/shaders/GM_ShaderGroupSwitcher.h"

#include "game/render/shaders/GM_ShaderManager.h"

gmShaderGroupSwitcher::gmShaderGroupSwitcher(gmShaderGroup group, int displayList) : m_group(group) {
  SetDisplayListIndex(displayList);
  // The name lookup also checks the group, so a bad one fails here and not at the first draw.
  SetName(gmShaderGroupName(group));
}

gmShaderGroupSwitcher::~gmShaderGroupSwitcher() = default;

void gmShaderGroupSwitcher::PreRenderTree() {
  if (gmShaderManager* manager = gmShaderManager::GetInstance()) manager->LoadShaderGroup(m_group);
}

void gmShaderGroupSwitcher::PostRenderTree() {}
