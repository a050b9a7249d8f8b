/*
 * Steps a placed explosive through arming, counting down, exploding, throwing gibs and finishing,
 * while it lies still or rides what it stuck to. The setters record the carrier and the update
 * mode; Update then moves the mine first and steps its state second. Contacts arrive through the
 * Hit methods, which mark the mine as exploding and flip its effect toggles, leaving the blast
 * itself to the next Update. The carrier's status and health can force the same state.
 * SetUpdateMode has to follow Start2, which switches both detectors on again.
 */
#include "game/weapons/launcher/GM_LauncherImpactLimpetMine.h"

#include "animation/AN_AnimationActor.h"
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionHelper.h"
#include "collision/PL_CollisionMaterial.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/enemies/soldiers/GM_ActorMediumGrunt.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/dismember/GM_AnimationControllerDismember.h"
#include "game/weapons/dismember/GM_DamageGibPoolInfo.h"
#include "game/weapons/handlers/GM_WeaponCollisionHandler.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionHelper.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionSubEntity.h"
#include "game/weapons/launcher/GM_LauncherImpactAnyHandler.h"

namespace gmLauncherImpactLimpetMineImpl {

// Player, enemy and generic weapons: what may shoot a limpet mine.
constexpr unsigned int c_weaponMask = 0xE00;

}  // namespace gmLauncherImpactLimpetMineImpl

// A mine destroyed while its gibs are still flying must hand the borrowed set back to the pool.
gmLauncherImpactLimpetMine::~gmLauncherImpactLimpetMine() {
  ReleaseGibs();
}

void gmLauncherImpactLimpetMine::PlaceDetectors(const mlVector3D& position, const mlVector3D& normal) {
  MoveDetectors(position, position);
  m_block.orientation = mlQuaternionFromVectorRotation(mlVectorZ, normal);
}

// Needs the tuning from SetAttributes and the sphere from CreateCollisionData first: without
// tuning the radius falls back to 0.2, and a sphere made later starts at 0.2 whatever the tuning
// says.
void gmLauncherImpactLimpetMine::SetData(gmCreatureBase* owner) {
  m_owner = owner;
  SizeCreatureDetector();
}

void gmLauncherImpactLimpetMine::SetState(int state) {
  m_state = state;
  if (state == State_CountingDown) m_countDown = CountDownTime();
}

void gmLauncherImpactLimpetMine::SetUpdateMode(int mode) {
  m_updateMode = mode;
  // The two riding modes fall through to the switch-off below, so the carrier's own body cannot
  // set the mine off as someone walking into it. The weapon detector stays on, and a riding mine
  // can still be shot.
  if (mode != UpdateMode_Entity && mode != UpdateMode_SubEntity) return;
  if (m_creatureHelper != nullptr) m_creatureHelper->Disable();
  m_creatureHandler->Disable();
  m_creatureHandler->Reset();
}

void gmLauncherImpactLimpetMine::SetCollisionEntity(plCollisionEntity* entity) {
  m_entity = entity;
  const plCollisionMaterial* material = entity != nullptr ? entity->GetMaterial() : nullptr;
  const unsigned int bits = material != nullptr ? static_cast<unsigned int>(material->typeAttributes) : 0u;
  // The flag decides whether UpdateEntity looks at the carrier's health at all. A null entity or a
  // null material gives 0 bits and clears it.
  if ((bits & gmWeaponCollisionHandler::c_enemyBody) != 0) {
    m_creatureCarrier = true;
  } else if (bits == 0) {
    m_creatureCarrier = false;
  } else {
    const auto* creature = entity != nullptr ? dynamic_cast<const gmCreatureBase*>(
                                                   static_cast<gmTakeDamageBase*>(entity->userData))
                                             : nullptr;
    m_creatureCarrier = creature != nullptr && creature->GetCreatureType() == c_shieldSoldierType;
  }
}

void gmLauncherImpactLimpetMine::GoOff() {
  // Several contacts can arrive before the next Update. The first moves the state to exploding and
  // the rest return here, so they cannot start a second blast.
  if (m_state != State_Armed && m_state != State_CountingDown) return;
  m_state = State_Exploding;
  Trigger();
}

void gmLauncherImpactLimpetMine::HitCreatureBase(const plCollisionEvent&, gmCreatureBase* creature) {
  // Walking in counts while the mine is armed but not while it counts down; shots and thrown
  // objects set it off in both states.
  if (m_state != State_Armed || creature == nullptr) return;
  // A limpet mine lying in the open goes off the moment someone walks into it.
  SetState(State_Exploding);
  Trigger();
  ReportTrigger("is walked into");
}

void gmLauncherImpactLimpetMine::HitByWeapon(const plCollisionEvent& event) {
  const plCollisionMaterial* material = event.GetMaterial();
  // The mask 0xE00 covers bits 0x200, 0x400 and 0x800: attributes of 0x400 pass, while 0x100 gives
  // 0 and the contact is ignored. A contact without a material is let through as a shot.
  if (material != nullptr &&
      (static_cast<unsigned int>(material->typeAttributes) & gmLauncherImpactLimpetMineImpl::c_weaponMask) == 0)
    return;
  if (m_state != State_Armed && m_state != State_CountingDown) return;
  GoOff();
  m_countDown = CountDownTime();
  ReportTrigger("is shot");
}

void gmLauncherImpactLimpetMine::HitTakeDamageBase(const plCollisionEvent&, gmTakeDamageBase*) {
  if (m_state != State_Armed && m_state != State_CountingDown) return;
  GoOff();
  ReportTrigger("is struck by an object");
}

void gmLauncherImpactLimpetMine::Follow(const mlVector3D& at, const mlQuaternion& orientation) {
  m_block.position = at;
  m_block.orientation = orientation;
  // Also refreshes the stored centre, so the blast and the gibs happen where the carrier has taken
  // the mine.
  MoveDetectors(at, at);
  ReportTrigger("rides its carrier");
}

void gmLauncherImpactLimpetMine::UpdateEntity(float) {
  if (m_taker == nullptr) return;
  // A carrier that has left the active status ends the ride at once. Update runs its state switch
  // after this, so the mine explodes within the same call.
  if (m_taker->GetStatus() != c_activeStatus) {
    SetState(State_Exploding);
    return;
  }
  if (m_creatureCarrier) {
    if (auto* creature = dynamic_cast<gmCreatureBase*>(m_taker)) {
      // Written as a negated comparison so that a health that is not a number counts as dead too.
      if (!(creature->GetCurrentHealth() > 0.0f)) {
        // A dead shield soldier keeps the mine (without moving it) until its shield is spent.
        const auto* soldier = creature->GetCreatureType() == c_shieldSoldierType
                                  ? dynamic_cast<const gmActorMediumGrunt*>(creature->GetActor())
                                  : nullptr;
        // With health 0 and 40 left on the shield the mine stays where it is and its timers run
        // on; once the shield reaches 0 it explodes.
        if (soldier == nullptr || !(soldier->GetRiotShieldHealth() > 0.0f)) SetState(State_Exploding);
        return;
      }
    }
  }
  // Without an entity the mine keeps its last place, but the checks above still apply.
  if (m_entity == nullptr) return;
  Follow(m_entity->GetMatrix().TransformPoint(m_relative), m_entity->GetOrientation());
}

void gmLauncherImpactLimpetMine::UpdateSubEntity(float) {
  if (m_subEntity == nullptr || m_subEntity->GetActorNode() == nullptr || m_taker == nullptr) return;
  auto* creature = dynamic_cast<gmCreatureBase*>(m_taker);
  if (m_taker->GetStatus() != c_activeStatus || (creature != nullptr && !(creature->GetCurrentHealth() > 0.0f))) {
    SetState(State_Exploding);
    return;
  }
  // The skeleton comes from the creature's actor, or from the sub-entity's owner when the taker is
  // no creature or has no actor. Without either, the mine stays put for this step.
  const gmActorBase* actor = creature != nullptr ? creature->GetActor() : nullptr;
  if (actor == nullptr && m_subEntity->GetOwner() != nullptr) actor = m_subEntity->GetOwner()->GetActor();
  const anAnimationActor* figure = actor != nullptr ? actor->GetAnimationActor() : nullptr;
  if (figure == nullptr) return;
  mlTransform world;
  // The stored offset is in the space of the hit location's node, so the node's current world
  // transform carries the mine along with the animation.
  figure->BuildLocalToWorldTransform(world, m_subEntity->GetActorNode());
  Follow(world.TransformPoint(m_relative), world.GetRotation());
}

void gmLauncherImpactLimpetMine::ReleaseGibs() {
  if (m_gibs == nullptr) return;
  m_gibs->End();
  gmAnimationControllerDismember::AddToPool(m_gibs);
  m_gibs = nullptr;
}

bool gmLauncherImpactLimpetMine::Update(float dt) {
  if (m_state == State_Armed || m_state == State_CountingDown) {
    if (m_updateMode == UpdateMode_Entity) UpdateEntity(dt);
    if (m_updateMode == UpdateMode_SubEntity) UpdateSubEntity(dt);
  }
  switch (m_state) {
    case State_Armed:
      // With a duration of 1.0, a count-down of 1.0 and steps of 0.5, the second Update loads the
      // count-down, the fourth brings it to 0 and the fifth explodes.
      m_time -= dt;
      if (m_time <= 0.0f) {
        SetState(State_CountingDown);
        Trigger();
      }
      break;
    case State_CountingDown:
      m_countDown -= dt;
      if (m_countDown <= 0.0f) m_state = State_Exploding;
      break;
    case State_Exploding: {
      // Read before the resets below, so that the gibs burst from the same point as the blast.
      const mlVector3D centre = GetCentre();
      Explode(gmSoundID_LimpitMine_Explode);
      // The qualified call runs the base's part alone; the carrier pointers stay until the mine is
      // done and its own Reset clears them.
      gmLauncherImpact::Reset();
      DisableDetectors();
      EndEffect();
      ReleaseGibs();
      m_gibs = gmAnimationControllerDismember::GetFromPool();
      // The pool may have no set to give; the mine then skips the gib state and finishes on the
      // next Update.
      if (m_gibs != nullptr) {
        m_gibTimer = c_gibTime;
        m_state = State_Gibs;
        m_gibs->InitSpherical(centre);
      } else {
        m_state = State_Done;
      }
      break;
    }
    case State_Gibs:
      m_gibTimer -= dt;
      if (m_gibTimer > 0.0f) {
        m_gibs->Update(dt);
      } else {
        ReleaseGibs();
        m_state = State_Done;
      }
      break;
    case State_Done:
      // Reset leaves m_state alone, so a further Update also returns false until Start2 puts the
      // state back to 0.
      Reset();
      return false;
    default:
      break;
  }
  return true;
}

void gmLauncherImpactLimpetMine::Reset() {
  gmLauncherImpact::Reset();
  DisableDetectors();
  EndEffect();
  m_taker = nullptr;
  m_entity = nullptr;
  m_subEntity = nullptr;
  m_creatureCarrier = false;
  ReleaseGibs();
}
