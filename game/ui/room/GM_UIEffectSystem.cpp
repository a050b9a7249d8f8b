/*
 * Holds one pointer to each effect controller and passes start-up, frame updates and shutdown on
 * to them through three small templates. A null pointer means the effect is not running, which
 * lets StartUp and Shutdown be called again without making or deleting anything twice. Only the
 * depth-of-field effect has a render step.
 */
#include "game/ui/room/GM_UIEffectSystem.h"

#include "game/ui/room/GM_UICharacterScreensEffects.h"
#include "game/ui/room/GM_UIDepthOfFieldEffect.h"
#include "game/ui/room/GM_UIGizmiteEffects.h"
#include "game/ui/room/GM_UIOptionsScreensEffects.h"
#include "game/ui/room/GM_UIRingEffects.h"
#include "game/ui/room/GM_UIWarpGateEffects.h"

gmUIEffectSystem* gmUIEffectSystem::m_instance = nullptr;

namespace gmUIEffectSystemImpl {

template <typename Effect>
void Start(Effect*& effect) {
  if (effect != nullptr) return;
  // The pointer is stored before StartUp runs, so the effect can already be reached from here
  // while it starts.
  effect = new Effect;
  effect->StartUp();
}

template <typename Effect>
void Update(Effect* effect, float dt) {
  if (effect != nullptr) effect->Update(dt);
}

template <typename Effect>
void End(Effect*& effect) {
  if (effect == nullptr) return;
  // The effect's own Shutdown still needs its nodes and surfaces, so it comes before the delete.
  effect->Shutdown();
  delete effect;
  effect = nullptr;
}

}  // namespace gmUIEffectSystemImpl

gmUIEffectSystem::gmUIEffectSystem() {
  m_instance = this;
}

gmUIEffectSystem::~gmUIEffectSystem() {
  // Deletes whatever effects are left, while this object can still be found through GetInstance.
  Shutdown();
  if (m_instance == this) m_instance = nullptr;
}

void gmUIEffectSystem::StartUp() {
  using namespace gmUIEffectSystemImpl;
  Start(m_DepthOfField);
  Start(m_RingEffects);
  Start(m_GizmiteEffects);
  Start(m_WarpGateEffects);
  Start(m_OptionsScreensEffects);
  Start(m_CharacterScreensEffects);
}

void gmUIEffectSystem::Update(float dt) {
  // The warp gate updates before the companion robots, unlike the start-up order.
  gmUIEffectSystemImpl::Update(m_DepthOfField, dt);
  gmUIEffectSystemImpl::Update(m_RingEffects, dt);
  gmUIEffectSystemImpl::Update(m_WarpGateEffects, dt);
  gmUIEffectSystemImpl::Update(m_GizmiteEffects, dt);
  gmUIEffectSystemImpl::Update(m_OptionsScreensEffects, dt);
  gmUIEffectSystemImpl::Update(m_CharacterScreensEffects, dt);
}

void gmUIEffectSystem::Render() {
  if (m_DepthOfField != nullptr) m_DepthOfField->Render();
}

void gmUIEffectSystem::Shutdown() {
  using namespace gmUIEffectSystemImpl;
  End(m_DepthOfField);
  End(m_RingEffects);
  End(m_GizmiteEffects);
  End(m_WarpGateEffects);
  End(m_OptionsScreensEffects);
  End(m_CharacterScreensEffects);
}
