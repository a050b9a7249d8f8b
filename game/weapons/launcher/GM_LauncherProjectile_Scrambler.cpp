#include "game/weapons/launcher/GM_LauncherProjectile_Scrambler.h"

#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/logic/GM_WeaponLogicArtillery.h"

void gmLauncherProjectile_Scrambler::Init() {
  m_state = State_Flying;
  if (auto* arc = dynamic_cast<gmWeaponLogicArtillery*>(GetLogic())) arc->Initialise();
  if (GetLogic() != nullptr) gmWeaponManagerBase2::PlayOneShot(gmSoundID_Scrambler_Launch, GetLogic()->GetPosition());
}

void gmLauncherProjectile_Scrambler::Reset() {
  gmLauncherProjectile::Reset();
  m_state = State_Idle;
}

void gmLauncherProjectile_Scrambler::UpdateEffects() {
  gmLauncherProjectile::UpdateEffects();
  m_block.charge = m_chargePower;
}

bool gmLauncherProjectile_Scrambler::Update(float dt) {
  switch (m_state) {
    case State_Flying:
      if (!gmLauncherProjectile::Update(dt)) {
        DisableCollision();
        m_state = State_Ending;
      }
      if (GetDistanceTravelled() > c_fizzleDistance) m_state = State_Ending;
      return true;
    case State_Ending:
      m_bullet->EndEffect();
      m_ending = 0.0f;
      m_state = State_Ended;
      return true;
    case State_Ended:
      m_state = State_Done;
      return true;
    default:
      DisableCollision();
      return false;
  }
}

void gmLauncherProjectile_Scrambler::SceneCollisionHandler(const plCollisionEvent& event) {
  m_state = State_Ending;
  StandardHit(event);
}

void gmLauncherProjectile_Scrambler::ObjectCollisionHandler(const plCollisionEvent& event) {
  m_state = State_Ending;
  StandardHit(event);
}

void gmLauncherProjectile_Scrambler::ObjectCollisionHandler_SubEntity(const plCollisionEvent& event) {
  m_state = State_Ending;
  StandardHit(event);
}
