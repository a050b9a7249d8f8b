// One companion slot's charge gauge: a slanted quadrilateral (a two-edge texture ticker) that grows with
// the ability's charge, gold to pale cyan, orange when nearly empty, red while the ability cannot be used.
// "Gizmite_Charged" sounds once each time the charge climbs back to full from below one half.
#pragma once
#include "game/ui/hud/GM_GizmiteStateBlock.h"
#include "game/ui/hud/GM_HUDComponent.h"
#include "game/ui/hud/GM_TextureTicker.h"

class gmGizmiteComponent : public gmHUDComponent {
 public:
  static constexpr int c_soundCharged = 170;
  static const std::uint32_t c_defaultColours[2];

  gmGizmiteComponent(const mlVector2D& position, gmHUD* hud, int slot);
  ~gmGizmiteComponent() override;

  void Update(float dt) override;
  // The update's charge steps: the sound test on the charge read last time, then `charge` read (where the
  // slot holds an ability: `hasAbility`).
  void UpdateCharge(bool hasAbility, float charge);

  int GetSlot() const { return m_slot; }
  float GetCharge() const { return m_charge; }
  bool IsArmed() const { return m_armed; }
  int GetChargedSoundCount() const { return m_chargedSounds; }
  const gmTextureTicker& GetGauge() const { return m_gauge; }
  // The gauge's base point in device space (y down).
  float GetBaseX() const { return m_baseX; }
  float GetBaseY() const { return m_baseY; }

 protected:
  void DoRender() override;

 private:
  int m_slot;
  gmGizmiteStateBlock m_stateBlock;
  float m_charge = 1.0f;
  float m_previousCharge = 1.0f;
  bool m_mirrored;
  gmTextureTicker m_gauge;
  bool m_armed = false;
  bool m_needsStateBlock = true;
  float m_baseX = 0.0f;
  float m_baseY = 0.0f;
  int m_chargedSounds = 0;
};
