/*
 * Creates and destroys the single shader manager on explicit calls; shutdown nulls the pointer, so
 * a later start-up is accepted again.
 */
#include "game/render/GM_ShaderManager.h"

#include "foundation/support/QOR_FatalError.h"

gmShaderManager* gmShaderManager::s_instance = nullptr;

void gmShaderManager::Startup() {
  if (s_instance != nullptr) {
    qorPlatformOutputDebugString("gmShaderManager: started twice\n");
    qorFatalErrorMinimal();
  }
  s_instance = new gmShaderManager;
}

void gmShaderManager::Shutdown() {
  delete s_instance;
  s_instance = nullptr;
}
