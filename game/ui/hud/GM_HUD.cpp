/*
 * Builds the HUD's components, then updates, draws and finally deletes them through one list.
 * Initialise should run once after construction: the constructor leaves the list empty, and a
 * second call would append another full set. Updates reach each component in the list, while
 * drawing also needs the HUD enabled, the component's bit in the mask and the show flag.
 */
#include "game/ui/hud/GM_HUD.h"

#include "game/flow/UT_GameConfig.h"
#include "game/ui/hud/GM_BossHealthComponent.h"
#include "game/ui/hud/GM_CrosshairSelectorComponent.h"
#include "game/ui/hud/GM_GizmiteBarComponent.h"
#include "game/ui/hud/GM_GizmiteCollectionCount.h"
#include "game/ui/hud/GM_GizmiteComponent.h"
#include "game/ui/hud/GM_GizmiteIconComponent.h"
#include "game/ui/ingame/GM_HQMessageBrief.h"
#include "game/ui/hud/GM_HUDContextMessage.h"
#include "game/ui/hud/GM_HeliantHealthComponent.h"
#include "game/ui/hud/GM_PlayerHUD.h"
#include "game/ui/hud/GM_SniperCrosshair.h"
#include "game/ui/hud/GM_StandardModelPredictionCrosshair.h"

gmHUD::gmHUD(gmPlayerHUD* playerHUD) : m_playerHUD(playerHUD) {
  SetFlags(GetFlags() | 0x1u | 0x2u);
  m_enabled = utGameConfig::GetBoolean(utGameConfig::GetIndexForLabel("showHUD"));
}

gmHUD::~gmHUD() {
  // The list is emptied first, so a component's destructor that reaches back into the HUD does not
  // meet pointers already deleted.
  std::vector<gmHUDComponent*> components;
  components.swap(m_components);
  for (gmHUDComponent* component : components) delete component;
}

void gmHUD::Initialise() {
  const gxDeviceRect rect = m_playerHUD != nullptr ? m_playerHUD->GetRect() : gxDeviceRect(0.0f, 0.0f, 640.0f, 448.0f);
  const float l = rect.left;
  const float t = rect.top;
  const float r = rect.right;
  const float b = rect.bottom;
  // The horizontal centre is half the right edge, not the middle of left and right.
  const mlVector2D gizmites(0.5f * r, b - 100.0f);
  // The gauges go under the bar and the bar under the icons. HUD y grows upwards, so b - 100 lies
  // near the top edge.
  for (const int slot : {2, 1, 0, 3}) AddComponent(new gmGizmiteComponent(gizmites, this, slot));
  AddComponent(new gmGizmiteBarComponent(gizmites, this));
  for (const int slot : {2, 1, 0, 3}) AddComponent(new gmGizmiteIconComponent(gizmites, this, slot));
  AddComponent(new gmHUDContextMessage(mlVector2D(l, t + 85.0f), this));
  AddComponent(new gmHeliantHealthComponent(mlVector2D(l, t + 120.0f), this));
  AddComponent(new gmBossHealthComponent(mlVector2D(r - 50.0f, t + 167.0f), this));
  const mlVector2D origin(0.0f, 0.0f);
  AddComponent(new gmCrosshairSelectorComponent(this, new gmStandardModelPredictionCrosshair(origin, this),
                                                new gmSniperCrosshair(origin, this, 0)));
  AddComponent(new gmHQMessageBrief(mlVector2D(l, b - 45.0f), this));
  AddComponent(new gmGizmiteCollectionCount(mlVector2D(0.5f * r, b - 55.0f), this));
}

void gmHUD::Render() {
  if (!m_enabled) return;
  for (gmHUDComponent* component : m_components) {
    // Bit 0x0080 is absent from the default mask 0x037F, so a component with only that bit stays
    // hidden until the mask changes.
    if ((m_visibleMask & component->GetBit()) != 0) component->Render(m_show, m_showSecond);
  }
  gxSceneNode::Render();
}

void gmHUD::UpdateComponents(float dt) {
  // Runs for hidden components too, so their timers keep going. An Update must not call
  // AddComponent, because growing the vector can invalidate this loop's iterators.
  for (gmHUDComponent* component : m_components) component->Update(dt);
}

void gmHUD::SetBossHealthPercentage(float fraction) {
  for (gmHUDComponent* component : m_components) {
    if (component->GetBit() != c_bitBossHealth) continue;
    if (auto* boss = dynamic_cast<gmBossHealthComponent*>(component)) boss->SetHealth(fraction);
  }
}
