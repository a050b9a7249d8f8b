#include "graphics/device/GX_ShaderManager.h"

#include <map>
#include <string>

class gxShader;

unsigned int g_shaderSourceChanges = 0;

namespace {

std::map<std::string, gxShader*>* s_registry = nullptr;

}  // namespace

void gxShaderManager::Startup() {
  delete s_registry;
  s_registry = new std::map<std::string, gxShader*>;
}

void gxShaderManager::Shutdown() {
  delete s_registry;
  s_registry = nullptr;
}

bool gxShaderManager::IsStarted() {
  return s_registry != nullptr;
}
