/*
 * Flies the impact gun's shells from the shared projectile pool and their shrapnel from a second
 * pool, which this class must update, draw, reset and delete itself. A shell's burst goes through
 * SpawnShrapnel, which starts a strong impact, throws the pieces and ends the shell. A piece's hit
 * goes through ApplyImpact, which only starts a weaker impact. Both draw on the same stock of
 * impacts.
 */
#include "game/weapons/launcher/GM_LauncherManager_ImpactGun.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightProjectile.h"
#include "game/weapons/launcher/GM_LauncherImpactBasic.h"
#include "game/weapons/launcher/GM_LauncherProjectile_ImpactGun.h"
#include "game/weapons/launcher/GM_LauncherProjectile_ImpactShrapnel.h"
#include "game/weapons/logic/GM_WeaponLogic2_StraightProjectile.h"
#include "game/weapons/managers/GM_WeaponProjectile2Pool.h"

#include <algorithm>

gmLauncherManager_ImpactGun::~gmLauncherManager_ImpactGun() {
  delete m_shrapnelPool;
}

int gmLauncherManager_ImpactGun::PieceCount(int projectileCount) {
  // One shell gives 8 pieces and two give 16; three would give 24 but are held to 16, and a count
  // of zero or less gives none.
  return std::clamp(c_piecesPerBurst * projectileCount, 0, c_mostPieces);
}

void gmLauncherManager_ImpactGun::CreateVisualEffects() {
  gmLauncherManager::CreateVisualEffects();
  // The shrapnel's trail has no place in the type table, so it is looked up by name. StartWeapons
  // reaches this override, so the handle is ready before Startup builds the pieces.
  m_shrapnelEffect = FindEffect("ImpactGunBullet2", s_ProjectileEffectParametersDescription);
}

void gmLauncherManager_ImpactGun::Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) {
  StartWeapons(attribute, weaponCount, {}, true);
  const qorString material = GetWeaponMaterial();
  const auto* shell = dynamic_cast<const gmWeaponLogicAttribute_StraightProjectile*>(SubLogic(0));
  // Sub-logic 0 tunes the shells' flight and sub-logic 1 the pieces'.
  const auto* piece = dynamic_cast<const gmWeaponLogicAttribute_StraightProjectile*>(SubLogic(1));
  for (int i = 0; i < projectileCount; ++i) {
    auto* logic = new gmWeaponLogic2_StraightProjectile;
    logic->SetLogicAttribute(shell);
    AddLauncherProjectile(new gmLauncherProjectile_ImpactGun(m_bulletEffect), logic, material);
  }
  // A repeated Startup replaces the old pool instead of leaking it; on the first run the pointer
  // is null and the delete does nothing.
  delete m_shrapnelPool;
  m_shrapnelPool = new gmWeaponProjectile2Pool;
  const int pieces = PieceCount(projectileCount);
  for (int i = 0; i < pieces; ++i) {
    auto* logic = new gmWeaponLogic2_StraightProjectile;
    logic->SetLogicAttribute(piece);
    auto* shrapnel = new gmLauncherProjectile_ImpactShrapnel(m_shrapnelEffect);
    shrapnel->SetLogic(logic);
    shrapnel->CreateCollisionData(material);
    // The pieces skip AddLauncherProjectile, which would put them in the shared pool among the
    // shells.
    m_shrapnelPool->AddProjectile(shrapnel);
  }
  for (int i = 0; i < pieces; ++i) AddImpact(new gmLauncherImpactBasic(m_impactEffect));
}

void gmLauncherManager_ImpactGun::Shutdown() {
  gmLauncherManager::Shutdown();
  delete m_shrapnelPool;
  // Cleared so that the destructor does not delete the pool twice and the update methods see there
  // is nothing to do.
  m_shrapnelPool = nullptr;
}

void gmLauncherManager_ImpactGun::Update(float dt) {
  gmLauncherManager::Update(dt);
  if (m_shrapnelPool == nullptr) return;
  for (gmWeaponProjectileBase2* piece = m_shrapnelPool->GetFirstActiveProjectile(); piece != nullptr;) {
    // The next piece is fetched first, because releasing this one takes it off the active list
    // being walked.
    gmWeaponProjectileBase2* next = m_shrapnelPool->GetNextProjectile(piece);
    // A piece is over when its own update says so, or when its logic is missing or no longer
    // active.
    if (!piece->Update(dt) || piece->GetLogic() == nullptr || !piece->GetLogic()->IsActive()) {
      piece->Reset();
      m_shrapnelPool->ReleaseProjectile(piece);
    }
    piece = next;
  }
}

void gmLauncherManager_ImpactGun::UpdateEffects() {
  gmLauncherManager::UpdateEffects();
  if (m_shrapnelPool == nullptr) return;
  for (gmWeaponProjectileBase2* piece = m_shrapnelPool->GetFirstActiveProjectile(); piece != nullptr;
       piece = m_shrapnelPool->GetNextProjectile(piece))
    piece->UpdateEffects();
}

void gmLauncherManager_ImpactGun::ReclaimAllProjectile() {
  gmLauncherManager::ReclaimAllProjectile();
  // The base reclaims only the shared pool, so the shrapnel needs its own reset; the pool itself
  // stays for further shots.
  if (m_shrapnelPool != nullptr) m_shrapnelPool->Reset();
}

bool gmLauncherManager_ImpactGun::StartImpact(gmSurfaceImpactManager::ImpactEvent& event, float charge) {
  auto* impact = static_cast<gmLauncherImpactBasic*>(ReserveImpact());
  if (impact == nullptr) return false;
  impact->Start(GetImpactLength(), event.position, Onto(mlVectorZ, event.normal));
  impact->SetExtraData(event, charge);
  // The charge goes both into the extra data and to the impact itself, and both follow Start.
  impact->SetCharge(charge);
  return true;
}

void gmLauncherManager_ImpactGun::ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2*) {
  // The piece is not ended here; its collision handler stops it, and Update returns it to the pool
  // once its flight is over.
  StartImpact(event, c_hitCharge);
}

void gmLauncherManager_ImpactGun::SpawnShrapnel(gmSurfaceImpactManager::ImpactEvent& event,
                                                gmWeaponProjectileBase2* shell) {
  // The sound depends on a free impact, but the pieces do not: with none free, the shell still
  // bursts, silently.
  if (StartImpact(event, c_burstCharge)) PlayOneShot(gmSoundID_Boom, event.position);
  // Starting one normal out from the hit keeps the pieces off the surface the shell struck.
  const mlVector3D from = event.position + event.normal;
  int thrown = 0;
  for (int i = 0; i < c_piecesPerBurst && m_shrapnelPool != nullptr; ++i) {
    gmWeaponProjectileBase2* piece = m_shrapnelPool->ReserveProjectile();
    // The loop goes on with the next index, so a piece that is not available leaves a gap in the
    // ring and the others keep their directions. Two full bursts in flight use up all 16 pieces.
    if (piece == nullptr) continue;
    // The pieces take over the shell's weapon, so OwnerOf finds the same owner for their hits.
    piece->SetWeapon(shell != nullptr ? shell->GetWeapon() : nullptr);
    // The full turn is split into eighths: piece 0 is at 0 degrees, piece 1 at 45 and piece 7 at
    // 315. The turn is about the world's +Z, whatever the surface's normal.
    piece->Setup(from, mlQuaternion(mlVectorZ, 6.2831855f * static_cast<float>(i) / 8.0f));
    ++thrown;
  }
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmLauncherManager_ImpactGun: a shell bursts at (%.2f, %.2f, %.2f) into %d pieces\n",
      static_cast<double>(event.position.x), static_cast<double>(event.position.y),
      static_cast<double>(event.position.z), thrown));
  // The shell ends last, because its weapon is still read for each piece above.
  EndProjectile(shell);
}
