/*
 * Every method here leans on the beam logic: Update steps it and reports the shot over as soon as
 * it goes inactive, InitEffects sounds the shot from the logic's position, and Reset stops it and
 * switches the tip's collision off.
 */
#include "game/weapons/plasmacannonarea/GM_PlasmaCannonAreaProjectile.h"

#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/handlers/GM_WeaponAreaCollisionHandler.h"
#include "game/weapons/logic/GM_WeaponLogic2_BeamRay.h"

void gmPlasmaCannonAreaProjectile::Reset() {
  if (GetLogic() != nullptr) GetLogic()->Reset();
  DisableCollision();
}

bool gmPlasmaCannonAreaProjectile::Update(float dt) {
  gmWeaponLogic2* logic = GetLogic();
  if (logic == nullptr) return false;
  logic->Update(dt);
  // Checked after the step, so the update that ends the beam gives no warning.
  if (!logic->IsActive()) return false;
  WarnAround();
  return true;
}

void gmPlasmaCannonAreaProjectile::InitEffects(int) {
  if (GetLogic() == nullptr) return;
  gmWeaponManagerBase2::PlayOneShot(gmSoundID_Skyrend_Plasma_Cannon, GetLogic()->GetPosition(), c_fireVoices);
}

bool gmPlasmaCannonAreaProjectile::CreateCollisionData(const qorString& materialName) {
  return CreateSphereCollision(materialName, c_collisionRadius, new gmWeaponAreaCollisionHandler(this));
}
