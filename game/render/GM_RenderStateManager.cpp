/*
 * Tracks the single manager and whether its device is set up; the frame steps do nothing.
 */
#include "game/render/GM_RenderStateManager.h"

gmRenderStateManager* gmRenderStateManager::s_instance = nullptr;

gmRenderStateManager::gmRenderStateManager() {
  s_instance = this;
}

// Clears the pointer only if it is still this object, so a manager created later stays registered.
gmRenderStateManager::~gmRenderStateManager() {
  if (s_instance == this) s_instance = nullptr;
}

int gmRenderStateManager::RenderStateBlock_GetPixelBlend(void*) {
  return 0;
}

void gmRenderStateManager::InitialiseDevice() {
  m_deviceInitialised = true;
}

void gmRenderStateManager::BeginFrame() {}

void gmRenderStateManager::ApplyBaseState() {}

void gmRenderStateManager::EndFrame() {}
