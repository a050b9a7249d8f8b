// The boss's health gauge in the lower right: the player gauge's wings turned by +45 degrees in purple
// around the emblem "char_Umb", shown only while its health is above 0 and the player fights a boss.
#pragma once
#include "game/ui/hud/GM_HUDComponent.h"
#include "game/ui/hud/GM_TextureTicker.h"

class gmBossHealthComponent : public gmHUDComponent {
 public:
  gmBossHealthComponent(const mlVector2D& position, gmHUD* hud);
  ~gmBossHealthComponent() override;

  void Update(float dt) override;
  void SetHealth(float fraction) { m_health = fraction; }
  float GetHealth() const { return m_health; }
  const gmTextureTicker& GetLeft() const { return m_left; }

 protected:
  void DoRender() override;

 private:
  float m_health = 0.0f;
  gxTexture* m_iconTexture = nullptr;
  gxTexture* m_gaugeTexture = nullptr;
  gmTextureTicker m_left;
  gmTextureTicker m_right;
};
