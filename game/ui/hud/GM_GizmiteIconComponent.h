// One companion slot's icon near the top of the view: a frame in the companion's team colour with the
// ability's icon over it (or "GZ_NON" for an empty slot), and a glow pulsing every 2 s while another
// attached companion belongs to the same team.
#pragma once
#include "game/ui/hud/GM_GizmiteStateBlock.h"
#include "game/ui/hud/GM_HUDComponent.h"

#include <cstdint>

class gmGizmiteAbility;

class gmGizmiteIconComponent : public gmHUDComponent {
 public:
  static constexpr int c_iconCount = 13;
  static constexpr int c_teamCount = 6;
  static constexpr int c_noAbilityIcon = 12;
  static const char* const c_iconTextures[c_iconCount];
  static const std::uint32_t c_teamColours[c_teamCount];

  gmGizmiteIconComponent(const mlVector2D& position, gmHUD* hud, int slot);
  ~gmGizmiteIconComponent() override;

  void Update(float dt) override;

  int GetSlot() const { return m_slot; }
  float GetGlowTimer() const { return m_glowTimer; }
  // The icon's corner for this slot (HUD space).
  mlVector2D GetIconCorner() const;
  // The team and icon number the slot's ability shows (team 0 and icon 12 without one).
  static void GetTeamAndIcon(const gmGizmiteAbility* ability, int& team, int& icon);
  // Whether another slot's attached companion shares this one's team.
  bool HasTeamMate() const;
  // Whether any slot but `slot` holds a companion of `team` (teams[i]: the team in slot i, -1 none).
  static bool SharesTeam(int slot, int team, const int (&teams)[4]);

 protected:
  void DoRender() override;

 private:
  void RenderIcon(const mlVector2D& p);
  void RenderGlow(const mlVector2D& p);
  gmGizmiteAbility* GetAbility() const;

  int m_slot;
  gmGizmiteStateBlock m_stateBlock;
  gxTexture* m_abilityIcons[c_iconCount] = {};
  gxTexture* m_emptyIcon = nullptr;
  gxTexture* m_glowTexture = nullptr;
  gxTexture* m_frameTexture = nullptr;
  float m_glowTimer = -1.0f;
  bool m_needsStateBlock = true;
};
