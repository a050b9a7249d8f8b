/*
 * Owns the depth-of-field effect and passes the frame calls on to it. Update and Render do nothing
 * before StartUp or after Shutdown, and repeating either of those two has no further effect.
 */
#include "game/ui/GM_UIEffectSystem.h"

#include "game/ui/GM_UIDepthOfFieldEffect.h"

gmUIEffectSystem* gmUIEffectSystem::m_instance = nullptr;

gmUIEffectSystem::gmUIEffectSystem() {
  m_instance = this;
}

gmUIEffectSystem::~gmUIEffectSystem() {
  Shutdown();
  // A newer system may have become the instance meanwhile.
  if (m_instance == this) m_instance = nullptr;
}

void gmUIEffectSystem::StartUp() {
  if (m_DepthOfField == nullptr) {
    m_DepthOfField = new gmUIDepthOfFieldEffect;
    m_DepthOfField->StartUp();
  }
}

void gmUIEffectSystem::Update(float dt) {
  if (m_DepthOfField != nullptr) m_DepthOfField->Update(dt);
}

void gmUIEffectSystem::Render() {
  if (m_DepthOfField != nullptr) m_DepthOfField->Render();
}

void gmUIEffectSystem::Shutdown() {
  if (m_DepthOfField != nullptr) {
    m_DepthOfField->Shutdown();
    delete m_DepthOfField;
    m_DepthOfField = nullptr;
  }
}
