#include "game/ui/GM_UIShaderGroupLoader.h"

#include "game/render/GM_ShaderGroup.h"
#include "game/render/GM_ShaderManager.h"

void gmUIShaderGroupLoader::PreRender() {
  if (gmShaderManager* shaders = gmShaderManager::GetInstance()) shaders->LoadShaderGroup(gmShaderGroup_UI);
}
