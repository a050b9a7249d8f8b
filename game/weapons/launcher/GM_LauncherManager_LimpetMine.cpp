/*
 * Fills the weapon, projectile and mine pools, then turns a throw's hit into a laid mine. CanFire
 * looks for a free mine, and ApplyCustomImpact takes one when the throw lands. It picks a branch
 * from the struck material's type bits, starts the mine there, and either leaves it lying or has
 * StickToEntity or StickToSubEntity tie it to what was struck. The throw ends whether or not a
 * mine was free.
 */
#include "game/weapons/launcher/GM_LauncherManager_LimpetMine.h"

#include "animation/AN_AnimationActor.h"
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionMaterial.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/flow/collision/GM_CollisionEntityName.h"
#include "game/weapons/GM_WeaponLogicAttributeArtillery.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Mine.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Launcher.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionHelper.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionSubEntity.h"
#include "game/weapons/launcher/GM_LauncherImpactLimpetMine.h"
#include "game/weapons/launcher/GM_LauncherMaterials.h"
#include "game/weapons/launcher/GM_LauncherProjectile_LimpetMine.h"
#include "game/weapons/logic/GM_WeaponLogicArtillery.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"

void gmLauncherManager_LimpetMine::Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) {
  StartWeapons(attribute, weaponCount, {true, 1.0f, true}, true);
  const qorString material = GetWeaponMaterial();
  // Null when sub logic 0 is absent or not of the artillery kind. The one attribute is shared by
  // all the projectile logics.
  const auto* arc = dynamic_cast<const gmWeaponLogicAttributeArtillery*>(SubLogic(0));
  for (int i = 0; i < projectileCount; ++i)
    AddLauncherProjectile(new gmLauncherProjectile_LimpetMine(m_bulletEffect), new gmWeaponLogicArtillery(arc),
                          material);
  const gmWeaponLogicAttribute_Launcher* launcher = GetLauncherAttribute();
  // The damage is null when there is no launcher attribute or its first damage is not of the mine
  // kind.
  const auto* damage =
      launcher != nullptr ? dynamic_cast<const gmWeaponDamageAttribute_Mine*>(launcher->GetDamage(0)) : nullptr;
  plCollisionMaterial* detector = gmLauncherMaterials::Find(gmCollisionEntityName::c_strCreatureDetector);
  // More mines than throws, since a laid mine outlasts the throw that brought it: with
  // projectileCount 4 the loop makes 4 + 16 = 20.
  for (int i = 0; i < projectileCount + c_extraMines; ++i) {
    auto* mine = new gmLauncherImpactLimpetMine(m_impactEffect);
    mine->CreateCollisionData(detector);
    mine->SetAttributes(attribute, damage);
    AddImpact(mine);
  }
}

bool gmLauncherManager_LimpetMine::CanFire() const {
  // This only looks and reserves nothing, so a throw already in the air has no claim on the mine
  // seen here. No pool counts as no free mine.
  return GetImpactPool() != nullptr && GetImpactPool()->GetFirstFreeImpact() != nullptr;
}

void gmLauncherManager_LimpetMine::ApplyCustomImpact(const plCollisionEvent& event, gmWeaponProjectileBase2* projectile) {
  using M = gmLauncherImpactLimpetMine;
  // The unchecked cast relies on Startup adding no other kind of impact to this manager's pool.
  auto* mine = static_cast<M*>(ReserveImpact());
  // The last mine may have gone to another throw since CanFire was asked; this one then ends
  // without laying anything.
  if (mine == nullptr) {
    EndProjectile(projectile);
    return;
  }
  const plCollisionMaterial* material = event.GetMaterial();
  // Without a material the bits are 0, which match no mask, so the mine takes the last branch.
  const unsigned int bits = material != nullptr ? static_cast<unsigned int>(material->typeAttributes) : 0u;
  const unsigned int surface = material != nullptr ? static_cast<unsigned int>(material->surfaceType) : 0u;
  const gmWeaponLogicAttribute_Launcher* launcher = GetLauncherAttribute();
  const float duration = launcher != nullptr ? launcher->duration : 0.0f;
  const mlVector3D& at = event.GetPosition();
  const mlVector3D& normal = event.GetNormal();
  mine->SetData(OwnerOf(projectile));
  mine->SetWeaponType(gmWeaponTypes::WeaponType_LimpetMine);
  // The order of the tests decides when a material carries bits of several masks: 0x00200100
  // matches here and does not reach c_bodies (0x109), though it shares 0x100 with it.
  if ((bits & c_reflectionOrContainer) != 0) {
    mine->Start2(duration, at, normal);
    // A hit that names a sub-entity rides that part; otherwise the mine rides the entity as a
    // whole.
    if (event.GetSubEntityThat() != nullptr) {
      StickToSubEntity(event, projectile, mine);
      mine->SetUpdateMode(M::UpdateMode_SubEntity);
    } else {
      StickToEntity(event, projectile, mine);
      mine->SetUpdateMode(M::UpdateMode_Entity);
    }
  } else if ((bits & c_staticWorld) != 0) {
    // With a unit normal (0, 0, 1), a hit at (10, 20, 5) starts the mine at (10, 20, 5.75). The
    // branches that ride something start it at the hit point itself.
    mine->Start2(duration, at + normal * c_surfaceLift, normal);
    if ((surface & c_explodeSurface) != 0) {
      mine->SetState(M::State_Exploding);
    } else {
      PlayOneShot(gmSoundID_Impact_Thud, at, c_thuds);
      // On the world the mine is armed and waits, where one stuck to a body or hit location starts
      // counting down.
      mine->SetState(M::State_Armed);
    }
    mine->SetUpdateMode(M::UpdateMode_World);
  } else if ((bits & c_bodies) != 0) {
    mine->Start2(duration, at, normal);
    StickToEntity(event, projectile, mine);
    mine->SetUpdateMode(M::UpdateMode_Entity);
  } else if ((bits & c_hitLocations) != 0) {
    mine->Start2(duration, at, normal);
    StickToSubEntity(event, projectile, mine);
    mine->SetUpdateMode(M::UpdateMode_SubEntity);
  } else if ((bits & c_movingObjects) != 0) {
    mine->Start2(duration, at, normal);
    // No state and no entity are set here, so the state Start2 leaves stands.
    mine->SetUpdateMode(M::UpdateMode_Moving);
  } else {
    mine->Start2(duration, at + normal * c_surfaceLift, normal);
  }
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmLauncherManager_LimpetMine: a mine holds on to material 0x%x (update mode %d, state %d)\n", bits,
      mine->GetUpdateMode(), mine->GetState()));
  // Comes last because the owner was read from the projectile above.
  EndProjectile(projectile);
}

void gmLauncherManager_LimpetMine::StickToEntity(const plCollisionEvent& event, gmWeaponProjectileBase2*,
                                                 gmLauncherImpactLimpetMine* mine) {
  // Set before the checks, so a mine that finds no damage taker or entity still counts down where
  // Start2 put it.
  mine->SetState(gmLauncherImpactLimpetMine::State_CountingDown);
  auto* taker = static_cast<gmTakeDamageBase*>(event.GetUserData());
  plCollisionEntity* entity = event.GetOtherEntity();
  if (taker == nullptr || entity == nullptr) return;
  PlayOneShot(gmSoundID_Robot_Impact, event.GetPosition(), c_stickSounds);
  mine->SetTakeDamageBase(taker);
  mine->SetCollisionEntity(entity);
  // Kept in the entity's frame so the point can follow it: for an unrotated entity at (10, 0, 0),
  // a hit at (12, 0, 1) becomes (2, 0, 1).
  mine->SetRelativePosition(entity->GetMatrix().TransformPointByTranspose(event.GetPosition()));
}

void gmLauncherManager_LimpetMine::StickToSubEntity(const plCollisionEvent& event, gmWeaponProjectileBase2*,
                                                    gmLauncherImpactLimpetMine* mine) {
  mine->SetState(gmLauncherImpactLimpetMine::State_CountingDown);
  auto* taker = static_cast<gmTakeDamageBase*>(event.GetUserData());
  // Null for a sub-entity of another kind; the mine then counts down without being tied to
  // anything.
  auto* sub = dynamic_cast<gmHitLocationCollisionSubEntity*>(event.GetSubEntityThat());
  if (taker == nullptr || sub == nullptr) return;
  PlayOneShot(gmSoundID_Robot_Impact, event.GetPosition(), c_stickSounds);
  mine->SetTakeDamageBase(taker);
  mine->SetCollisionSubEntity(sub);
  if (sub->GetActorNode() == nullptr) return;
  const auto* creature = dynamic_cast<const gmCreatureBase*>(taker);
  const gmActorBase* actor = creature != nullptr ? creature->GetActor() : nullptr;
  // The sub-entity's owner supplies the actor when the taker is no creature or has none.
  if (actor == nullptr && sub->GetOwner() != nullptr) actor = sub->GetOwner()->GetActor();
  const anAnimationActor* figure = actor != nullptr ? actor->GetAnimationActor() : nullptr;
  if (figure == nullptr) return;
  mlTransform frame;
  // The node's frame, not the entity's, so the stored point goes with the animated limb.
  figure->BuildLocalToWorldTransform(frame, sub->GetActorNode());
  mine->SetRelativePosition(frame.TransformPointInverse(event.GetPosition()));
}
