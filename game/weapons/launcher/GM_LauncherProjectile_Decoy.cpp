#include "game/weapons/launcher/GM_LauncherProjectile_Decoy.h"

#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/logic/GM_WeaponLogicArtillery.h"

void gmLauncherProjectile_Decoy::Init() {
  m_state = State_Flying;
  if (auto* arc = dynamic_cast<gmWeaponLogicArtillery*>(GetLogic())) {
    arc->Initialise();
    if (m_inheritVelocity) arc->SetVelocity(m_inheritedVelocity);
  }
}

void gmLauncherProjectile_Decoy::SetVelocity(bool inherit, const mlVector3D& velocity) {
  m_inheritVelocity = inherit;
  m_inheritedVelocity = velocity;
}

void gmLauncherProjectile_Decoy::Reset() {
  gmLauncherProjectile::Reset();
  m_state = State_Idle;
}

void gmLauncherProjectile_Decoy::InitEffects(int weaponType) {
  if (GetLogic() == nullptr) return;
  if (weaponType == gmWeaponTypes::WeaponType_LimpetMine)
    gmWeaponManagerBase2::PlayOneShot(gmSoundID_LimpitMine_Launch, GetLogic()->GetPosition());
  else if (weaponType == gmWeaponTypes::WeaponType_DropMine)
    gmWeaponManagerBase2::PlayOneShot(gmSoundID_DropMine_Drop, GetLogic()->GetPosition());
}

bool gmLauncherProjectile_Decoy::Update(float dt) {
  switch (m_state) {
    case State_Flying:
      if (!gmLauncherProjectile::Update(dt)) {
        DisableCollision();
        m_state = State_Ending;
      }
      if (GetDistanceTravelled() > c_fizzleDistance) m_state = State_Ending;
      return true;
    case State_Ending:
      EndEffects();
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

void gmLauncherProjectile_Decoy::SceneCollisionHandler(const plCollisionEvent& event) {
  m_state = State_Ending;
  StandardHit(event);
}

void gmLauncherProjectile_Decoy::ObjectCollisionHandler(const plCollisionEvent& event) {
  m_state = State_Ending;
  StandardHit(event);
}

void gmLauncherProjectile_Decoy::ObjectCollisionHandler_SubEntity(const plCollisionEvent& event) {
  m_state = State_Ending;
  StandardHit(event);
}
