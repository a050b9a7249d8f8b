/*
 * Before its node draws, asks the shader manager, if there is one, for the UI group.
 */
#include "game/ui/room/GM_UIShaderGroupLoader.h"

#include "game/render/shaders/GM_ShaderGroup.h"
#include "game/render/shaders/GM_ShaderManager.h"

void gmUIShaderGroupLoader::PreRender() {
  if (gmShaderManager* shaders = gmShaderManager::GetInstance()) shaders->LoadShaderGroup(gmShaderGroup_UI);
}
