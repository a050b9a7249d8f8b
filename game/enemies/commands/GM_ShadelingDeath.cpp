/*
 * Carries a soldier's death from the killing hit to its end. Start fixes the throw direction and
 * speed, chooses a death state and begins a ragdoll, an explosion or an animation; Update advances
 * that state, and a ragdoll goes on to the explosion when its time runs out, it touches something
 * or AddDamage reports another hit. The ragdoll and the explosion are played by controllers on the
 * animation actor, registered on demand and reached through the mixer's procedural slots where
 * there is a mixer. m_deathState decides which branch runs, so it is set before the matching start
 * method is called.
 */
#include "game/enemies/commands/GM_ShadelingDeath.h"
#include "game/enemies/commands/GM_RagdollBlast.h"

#include "animation/AN_AnimationActor.h"
#include "collision/PL_CollisionModel.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_SceneNodeHeightMapHelper.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/weapons/GM_CollisionHelper.h"
#include "game/weapons/dismember/GM_AnimationControllerDismember.h"
#include "game/weapons/dismember/GM_LimbNode.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionHelper.h"
#include "game/weapons/ragdoll/GM_AnimationControllerRagdoll.h"
#include "game/weapons/ragdoll/GM_RagDoll.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace gmShadelingDeathImpl {

// The weapon groups of the ragdoll kinds, in the order they are searched.
constexpr int c_heavyShotWeapons[] = {17, 39, 47, 53, 56};
constexpr int c_blastWeapons[] = {15, 19, 20, 2};
constexpr int c_missileWeapons[] = {6, 7, 8};
constexpr int c_limpetHitType = 0x20;
// Hit types that never ask for a ragdoll.
constexpr int c_noRagdollHits = 0x40C8;
// Contains just one of the bits in c_noRagdollHits, so hits of 0x8, 0x40 or 0x80 can still make a
// jet sniper a ragdoll.
constexpr int c_jetSniperNoRagdollHits = 0x4000;
// Creature type words and bits.
constexpr std::uint64_t c_lightSoldier = 0x400;
constexpr std::uint64_t c_mediumSoldier = 0x800;
constexpr std::uint64_t c_heavySoldier = 0x1000;
constexpr std::uint64_t c_spiderTank = 0x2000;
constexpr std::uint64_t c_sergeant = 0x10000;
constexpr std::uint64_t c_shieldArm = 0x20000;
constexpr std::uint64_t c_jetSniper = 0x40000;
constexpr std::uint64_t c_guerrilla = 0x80000;
constexpr std::uint64_t c_skyrend = 0x8000000;
constexpr std::uint64_t c_gravmaul = 0x10000000;
constexpr int c_soundPriority = 5;
// Ragdoll joints.
constexpr int c_rightThigh = 0;
constexpr int c_rightShin = 1;
constexpr int c_leftThigh = 3;
constexpr int c_leftShin = 4;
constexpr int c_chestA = 6;
constexpr int c_chestB = 7;
constexpr int c_head = 8;
constexpr int c_leftUpperArm = 9;
constexpr int c_rightUpperArm = 12;

template <std::size_t N>
bool InGroup(const int (&group)[N], int weapon) {
  return std::find(std::begin(group), std::end(group), weapon) != std::end(group);
}

// The kind numbers double as death states, since CalculateDeathState returns the kind it found;
// the two numberings must stay in step. A kind outside 0 to 2 accepts any weapon.
bool InKind(int kind, int weapon) {
  switch (kind) {
    case 2:
      return InGroup(c_heavyShotWeapons, weapon);
    case 1:
      return InGroup(c_blastWeapons, weapon);
    case 0:
      return InGroup(c_missileWeapons, weapon);
    default:
      return true;
  }
}

// The creature's object id in the level's data, -1 without one.
int CreatureId(const gmActorSimple* actor) {
  const gmCreatureBase* creature = actor != nullptr ? actor->GetCreature() : nullptr;
  return gmCreatureBase::ObjectIdOf(creature);
}

// Drops the low sixteen bits of the seed and scales the rest: 32768 gives about 0.5.
float UnitDraw() {
  return static_cast<float>(StepRandomSeed() >> 16) / 65535.0f;
}

}  // namespace gmShadelingDeathImpl

gmShadelingDeath::gmShadelingDeath(gmActorSimple* actor) : gmDeathCommand(actor) {}

gmAnimationMixer* gmShadelingDeath::Mixer() const {
  return GetActor() != nullptr ? GetActor()->GetMixer() : nullptr;
}

// Without a creature the word is 0, which matches none of the type tests.
std::uint64_t gmShadelingDeath::CreatureType() const {
  const gmCreatureBase* creature = GetActor() != nullptr ? GetActor()->GetCreature() : nullptr;
  return creature != nullptr ? creature->GetCreatureType() : 0;
}

// Only looks and registers nothing. With a mixer the slot alone is consulted; the lookup by name
// serves bodies without one. A controller of another class comes back as null.
gmAnimationControllerDismember* gmShadelingDeath::GetExplosionController() const {
  if (explosionSlot == -1) return nullptr;
  anAnimationController* controller = nullptr;
  if (gmAnimationMixer* mixer = Mixer()) {
    controller = mixer->GetProceduralAnimationController(explosionSlot);
  } else if (anAnimationActor* actor = GetAnimActor()) {
    controller = actor->GetController(qorString("EXPLODE"));
  }
  return dynamic_cast<gmAnimationControllerDismember*>(controller);
}

// Returns the existing controller, or registers the explosion source on the actor and looks again.
// The result can still be null, so callers must test it.
gmAnimationControllerDismember* gmShadelingDeath::ExplosionController() {
  if (gmAnimationControllerDismember* controller = GetExplosionController()) return controller;
  anAnimationActor* actor = GetAnimActor();
  if (explosionSlot == -1 || m_explosionSource == nullptr || actor == nullptr) return nullptr;
  actor->RegisterAnimation(m_explosionSource);
  // The ragdoll's controller fills its slot in the same pass.
  if (ragdollSlot != -1 && actor->GetController(qorString(gmRagDollManager::c_sourceName)) == nullptr)
    gmRagDollManager::ApplySource(actor);
  // Runs after both registrations, because this pass fills the mixer slots from which
  // GetExplosionController reads.
  if (gmAnimationMixer* mixer = Mixer(); mixer != nullptr && m_proceduralTable != nullptr)
    mixer->SetupProceduralAnimations(m_proceduralTable, m_proceduralCount);
  return GetExplosionController();
}

// More than a query: the first call may register controllers and set up the mixer's slots.
bool gmShadelingDeath::ExplosionPossible() {
  const gmAnimationControllerDismember* controller = ExplosionController();
  return controller != nullptr && controller->CanSetPlaying();
}

// Returns the first event, in the actor's order, whose weapon belongs to the kind. The pointer is
// the one the actor handed out, not a copy.
const gmDamageDetails* gmShadelingDeath::GetDamageEvent(int kind) const {
  const gmActorSimple* actor = GetActor();
  if (actor == nullptr) return nullptr;
  for (int i = 0; i < actor->GetNumDamageEvents(); ++i) {
    const gmDamageDetails* event = actor->GetDamageEvent(i);
    if (event != nullptr && gmShadelingDeathImpl::InKind(kind, event->weaponType)) return event;
  }
  return nullptr;
}

bool gmShadelingDeath::IsRagDollDeathRequired(const gmDamageDetails& damage) const {
  using namespace gmShadelingDeathImpl;
  // A limpet mine's blast carrying its own hit type rules a ragdoll out before the other events
  // are looked at.
  if (damage.hitType == c_limpetHitType && damage.weaponType == gmRagdollBlast::c_limpetMine) return false;
  const gmActorSimple* actor = GetActor();
  if (actor == nullptr) return false;
  const int excluded = (CreatureType() & c_jetSniper) != 0 ? c_jetSniperNoRagdollHits : c_noRagdollHits;
  for (int i = 0; i < actor->GetNumDamageEvents(); ++i) {
    const gmDamageDetails* event = actor->GetDamageEvent(i);
    // One acceptable event is enough: with hits of 0x40 and 0x20 the second allows the ragdoll.
    // With no events recorded the answer is false, whatever `damage` holds.
    if (event != nullptr && (event->hitType & excluded) == 0) return true;
  }
  return false;
}

// Tries the stored controller, then the mixer's slot, then the actor's controller by name. The
// last step also serves a mixer whose slot is still empty, so the controller found need not be the
// one in the slot.
gmAnimationControllerRagdoll* gmShadelingDeath::GetRagdollController() const {
  if (m_ragdollController != nullptr) return m_ragdollController;
  if (ragdollSlot == -1) return nullptr;
  anAnimationController* controller = nullptr;
  if (gmAnimationMixer* mixer = Mixer()) controller = mixer->GetProceduralAnimationController(ragdollSlot);
  if (controller == nullptr)
    if (anAnimationActor* actor = GetAnimActor())
      controller = actor->GetController(qorString(gmRagDollManager::c_sourceName));
  return dynamic_cast<gmAnimationControllerRagdoll*>(controller);
}

gmAnimationControllerRagdoll* gmShadelingDeath::RagdollController() {
  if (gmAnimationControllerRagdoll* controller = GetRagdollController()) return controller;
  anAnimationActor* actor = GetAnimActor();
  if (ragdollSlot == -1 || actor == nullptr) return nullptr;
  // A body made without the type's prototype has no "ragdoll" controller yet.
  gmRagDollManager::ApplySource(actor);
  return GetRagdollController();
}

int gmShadelingDeath::CalculateDeathState(const gmDamageDetails& damage) {
  // The explosion first: registering its source sets up the mixer's procedural slots, the ragdoll's among them.
  const bool explosion = ExplosionPossible();
  const gmRagDollManager* ragdolls = gmRagDollManager::GetInstance();
  // Asked for only when a hit calls for a ragdoll, because RagdollController may register a new
  // one on the actor.
  const gmAnimationControllerRagdoll* controller = IsRagDollDeathRequired(damage) ? RagdollController() : nullptr;
  const bool ragdoll =
      controller != nullptr && ragdolls != nullptr && ragdolls->IsRagDollAvailable(controller->GetRagDollPool());
  // A ragdoll death later turns into an explosion, so a ragdoll is not chosen unless the explosion
  // can play too. With the explosion alone the body bursts at once.
  if (!(ragdoll && explosion)) {
    if (explosion) return DeathState_Explosion;
    return deathAnimation != -1 ? DeathState_Animated : DeathState_None;
  }
  // Heavy shots win over blasts and blasts over missiles: a body hit by weapons 6 and 17 gets
  // state 2, whichever came first.
  for (const int kind : {2, 1, 0})
    if (GetDamageEvent(kind) != nullptr) return kind;
  return DeathState_RagdollOther;
}

// Damage, direction and speed are stored before the state is chosen, because the start methods
// read them from the members.
bool gmShadelingDeath::Start(const gmDamageDetails& damage, std::vector<mlVector3D>* jointVelocities) {
  gmActorSimple* actor = GetActor();
  m_active = true;
  m_damage = damage;
  m_throwDirection = damage.direction;
  m_slideSpeed = damage.pushStrength;
  m_timeSinceAnimationEnded = 0.0f;
  m_ragdollTime = 0.0f;
  actor->EnableCollision(false);
  // A hit with too little push gets the default force and a new direction: along the attacker's x
  // axis when the attacker is known, otherwise backwards along the body's own. m_damage keeps the
  // hit as it came.
  if (m_slideSpeed < c_weakForce) {
    m_slideSpeed = c_defaultForce;
    const auto* ai = dynamic_cast<const gmCreatureAI*>(actor->GetCreature());
    const gmCreatureBase* attacker = ai != nullptr && ai->GetKnowledgeModel() != nullptr
                                         ? ai->GetKnowledgeModel()->m_damageKnowledge.attacker
                                         : nullptr;
    if (attacker != nullptr) {
      m_throwDirection = attacker->GetMatrix().row0;
    } else {
      const mlTransform transform = actor->GetTransform();
      mlVector3D forward = transform.GetMatrix().row0;
      const float scale = transform.GetScale();
      if (scale != 1.0f && scale != 0.0f) forward *= 1.0f / scale;
      m_throwDirection = mlVector3D(-forward.x, -forward.y, -forward.z);
    }
  }
  // The slide and the push multiply this by a distance or a force, so it has to be of unit length.
  m_throwDirection.NormaliseSafe();
  PlayDeathSounds();
  m_deathState = CalculateDeathState(damage);
  const mlVector3D at = actor->GetPosition();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmShadelingDeath: %d dies in state %d (hit type 0x%x, weapon %d) at %.2f %.2f %.2f\n",
      gmShadelingDeathImpl::CreatureId(actor), m_deathState, damage.hitType, damage.weaponType, at.x, at.y, at.z));
  switch (m_deathState) {
    case DeathState_RagdollMissile:
    case DeathState_RagdollBlast:
    case DeathState_RagdollHeavyShot:
    case DeathState_RagdollOther:
      StartRagDollDeath(jointVelocities);
      break;
    case DeathState_Explosion:
      StartExplosionDeath();
      break;
    case DeathState_Animated:
      StartAnimatedDeath();
      break;
    default:
      Stop();
      return false;
  }
  // Marks this type dead right away. For the others here the mark comes from SnapStop, which
  // returns early when holdAtEnd is set.
  if ((CreatureType() & gmShadelingDeathImpl::c_skyrend) != 0) actor->SetDead(true);
  actor->SetGroundMode(0);
  StartCommand();
  return true;
}

void gmShadelingDeath::PlayDeathSounds() {
  using namespace gmShadelingDeathImpl;
  gmOneShotSoundPlayer* sounds = gmOneShotSoundPlayer::Instance();
  if (sounds == nullptr) return;
  const mlVector3D at = GetActor()->GetPosition();
  const auto now = [&](gmSoundID id) { sounds->PlayVoice(id, at, true, c_soundPriority, false, false); };
  const auto later = [&](gmSoundID id, float delay) {
    sounds->PlayVoiceDelayed(id, at, delay, true, c_soundPriority, false, false);
  };
  const std::uint64_t type = CreatureType();
  // Compares the whole type word rather than testing a bit, so a type with further bits set plays
  // none of these sounds.
  if (type == c_heavySoldier) {
    for (gmSoundID id : {gmSoundID_Explosion_Electrical_Low, gmSoundID_Explosion_Low_1, gmSoundID_Explosion_Low_2,
                         gmSoundID_Boom_Near})
      now(id);
    // The delays spread the blast over about a second, following the four sounds that play at
    // once.
    later(gmSoundID_Explosion_Debris, 0.5f);
    later(gmSoundID_Explosion_Low_3, 0.6f);
    later(gmSoundID_Explosion_Low_2, 0.9f);
    later(gmSoundID_Explosion_Low_2, 0.95f);
  } else if (type == c_spiderTank) {
    later(gmSoundID_Explosion_Debris, 0.9f);
    later(gmSoundID_Boom_Near, 0.6f);
    later(gmSoundID_Boom, 0.5f);
    later(gmSoundID_Explosion_Low_2, 0.55f);
    later(gmSoundID_Explosion_Low_2, 0.5f);
    later(gmSoundID_Explosion_Low_1, 0.2f);
    for (gmSoundID id : {gmSoundID_Explosion_Low_2, gmSoundID_Explosion_Low_3, gmSoundID_Explosion_Electrical_Low})
      now(id);
  }
}

// Sorts the hit into a quarter of the body: 0 high left, 1 high right, 2 low left, 3 low right.
// The sides are measured from the centre of the hit-location model, or from the actor's position
// without one. A hit exactly on a dividing plane counts as low or right.
int gmShadelingDeath::GetHitZone() const {
  const gmActorSimple* actor = GetActor();
  const mlTransform transform = actor->GetTransform();
  const mlMatrix3x4& m = transform.GetMatrix();
  mlVector3D centre = mlVector3DZero;
  const gmHitLocationCollisionHelper* hitLocation = actor->GetHitLocationCollision();
  const gmCollisionHelper* helper = hitLocation != nullptr ? hitLocation->GetCollisionHelper() : nullptr;
  if (helper != nullptr && helper->GetCollisionModel() != nullptr) centre = helper->GetCollisionModel()->GetCenter();
  // The model's centre is given in the body's own axes, so it is turned into the world before the
  // actor's position is added.
  const mlVector3D rotated = m.row0 * centre.x + m.row1 * centre.y + m.row2 * centre.z;
  const mlVector3D d = m_damage.position - (rotated + actor->GetPosition());
  const bool high = d * m.row2 > 0.0f;
  const bool left = d * m.row1 > 0.0f;
  return (high ? 0 : 2) + (left ? 0 : 1);
}

void gmShadelingDeath::StartAnimatedDeath() {
  if (deathAnimation == -1) {
    Stop();
    return;
  }
  gmActorSimple* actor = GetActor();
  m_slideDistance = c_slideTime * m_slideSpeed;
  // Faces the body toward where the throw came from: thrown along +y, the angle is atan2(-1, 0),
  // or -90 degrees.
  m_targetOrientation.SetRotationAxisAndAngle(mlVector3D(0.0f, 0.0f, 1.0f),
                                              std::atan2(-m_throwDirection.y, -m_throwDirection.x));
  const gmPathfinderManager* pathfinder = gmPathfinderManager::GetInstance();
  const gmPathfinderMap* map = pathfinder != nullptr ? pathfinder->GetMap() : nullptr;
  const mlVector3D position = actor->GetPosition();
  if (const gmPathfindSector* sector = map != nullptr ? map->GetSector(position, nullptr, 0) : nullptr) {
    mlVector3D end = position + m_throwDirection * m_slideDistance;
    // Clipping to the sector can bring the end point nearer, so the distance is measured again and
    // the body does not slide off the walkable area.
    sector->Clip(position, end);
    m_slideDistance = (end - position).Magnitude();
  }
  // Recomputed so that a shortened slide still takes c_slideTime: half the distance gives half the
  // speed. Without a sector the speed comes out as before.
  m_slideSpeed = m_slideDistance / c_slideTime;
  if (gmAnimationMixer* mixer = Mixer()) {
    mixer->StartAnim(deathAnimation, c_defaultStartAnimDesc);
  } else {
    actor->StartAnim(deathAnimation, 1.0f, false);
  }
}

void gmShadelingDeath::StartRagDollDeath(std::vector<mlVector3D>* jointVelocities) {
  using namespace gmShadelingDeathImpl;
  m_ragdollTimeLimit = c_ragdollTimeBase + c_ragdollTimeRandom * UnitDraw();
  m_ragdollTime = 0.0f;
  gmAnimationControllerRagdoll* controller = RagdollController();
  // The time limit is already set, so Update still moves on to the explosion when it runs out.
  if (controller == nullptr) return;
  const std::uint64_t type = CreatureType();
  int body = 9;
  // Matches the whole type word; a type not listed, the heavy soldier among them, takes body 9.
  switch (type) {
    case c_lightSoldier:
      body = c_lightSoldierBody;
      break;
    case c_mediumSoldier:
      body = 5;
      break;
    case c_sergeant:
      body = 3;
      break;
    case c_jetSniper:
      body = 4;
      break;
    case c_shieldArm:
      body = 6;
      break;
    case c_guerrilla:
      body = 7;
      break;
    case c_gravmaul:
      body = 8;
      break;
    default:
      break;
  }
  controller->SetRagDollType(body);
  controller->SetRagDollActor(GetAnimActor());
  controller->SetRagDollSecondActor(GetAnimActor());
  gmAnimationMixer* mixer = Mixer();
  if (mixer != nullptr) {
    // Ordinary and procedural animations are halted before the ragdoll starts. Afterwards, the
    // second call would stop the ragdoll as well.
    mixer->SuspendAllAnims(true);
    mixer->StopAllProceduralAnims();
  }
  // RagdollController may have found its controller by name, outside the slot. Starting the slot
  // would then miss it, so it is set playing directly at full weight.
  if (mixer != nullptr && mixer->GetProceduralAnimationController(ragdollSlot) == controller) {
    mixer->StartProceduralAnim(ragdollSlot);
  } else {
    controller->SetPlaying(true);
    controller->SetWeight(1.0f);
  }
  // PushRagDoll uses the ragdoll without testing it, so a missing one has to end the method here.
  gmRagDoll* ragdoll = controller->GetRagDoll();
  if (ragdoll == nullptr) return;
  // A jet sniper can die in flight, so each joint first takes on the creature's velocity.
  // Velocities passed in by the caller then replace it joint by joint.
  if ((type & c_jetSniper) != 0) {
    const mlVector3D velocity = GetActor()->GetCreature()->GetVelocity();
    for (int j = 0; j < ragdoll->GetJointCount(); ++j) ragdoll->SetJointVelocity(j, velocity);
  }
  if (jointVelocities != nullptr && !jointVelocities->empty()) {
    // Lists of different length are allowed: with ten velocities for fourteen joints the last four
    // keep what they had, and surplus velocities are ignored.
    const int joints = std::min(ragdoll->GetJointCount(), static_cast<int>(jointVelocities->size()));
    for (int j = 0; j < joints; ++j) ragdoll->SetJointVelocity(j, (*jointVelocities)[static_cast<std::size_t>(j)]);
  }
  PushRagDoll();
}

// Needs a playing controller with a ragdoll, which StartRagDollDeath has checked. Each state takes
// its push from the same events that led CalculateDeathState to choose it.
void gmShadelingDeath::PushRagDoll() {
  using namespace gmShadelingDeathImpl;
  gmRagDoll* ragdoll = GetRagdollController()->GetRagDoll();
  const gmActorSimple* actor = GetActor();
  const gmHitLocationCollisionHelper* hitLocation = actor->GetHitLocationCollision();
  const gmCollisionHelper* helper = hitLocation != nullptr ? hitLocation->GetCollisionHelper() : nullptr;
  const float rootRadius =
      helper != nullptr && helper->GetCollisionModel() != nullptr ? helper->GetCollisionModel()->GetRadius() : 0.0f;
  const mlVector3D up(0.0f, 0.0f, 1.0f);
  switch (m_deathState) {
    case DeathState_RagdollMissile: {
      // The total push is shared out: three events apply a third each. The floor of 1 avoids a
      // division by zero, and null events still count in the divisor.
      const int events = std::max(actor->GetNumDamageEvents(), 1);
      const float strength = c_missilePush / static_cast<float>(events);
      for (int i = 0; i < actor->GetNumDamageEvents(); ++i) {
        const gmDamageDetails* event = actor->GetDamageEvent(i);
        if (event == nullptr) continue;
        // The centre lies a tenth of the body's radius below the hit, so the push comes from
        // slightly underneath. Without a collision model the radius is 0 and the hit point itself
        // is used.
        ragdoll->ApplyExplosion(event->position - up * (gmRagdollBlast::c_hitLowering * rootRadius), strength);
      }
      break;
    }
    case DeathState_RagdollBlast: {
      const gmDamageDetails* event = GetDamageEvent(1);
      if (event == nullptr) break;
      const float strength = gmRagdollBlast::Force(*event);
      const mlVector3D centre = gmRagdollBlast::Centre(actor->GetPosition(), event->position, rootRadius);
      ragdoll->ApplyExplosion(centre, strength);
      break;
    }
    case DeathState_RagdollHeavyShot: {
      const gmDamageDetails* event = GetDamageEvent(2);
      const mlVector3D impulse =
          event != nullptr ? event->direction * event->pushStrength : mlVector3D(1.0f, 0.0f, 0.0f);
      // Indexed by the result of GetHitZone, so the rows must keep its order: upper left, upper
      // right, lower left, lower right.
      static constexpr int c_zoneJoints[4][2] = {{c_leftUpperArm, c_chestA},
                                                 {c_rightUpperArm, c_chestB},
                                                 {c_leftThigh, c_leftShin},
                                                 {c_rightThigh, c_rightShin}};
      const int zone = GetHitZone();
      // Both joints of the zone receive the full impulse; it is not divided between them.
      for (const int joint : c_zoneJoints[zone]) ragdoll->ApplyPointImpact(joint, impulse * c_heavyShotPush);
      break;
    }
    default:
      // No weapon group matched, so the upper body is pushed along the direction Start settled on,
      // which may be the replacement for a weak hit.
      for (const int joint : {c_rightUpperArm, c_leftUpperArm, c_chestB, c_chestA})
        ragdoll->ApplyPointImpact(joint, m_throwDirection * c_otherPush);
      break;
  }
}

void gmShadelingDeath::StartExplosionDeath() {
  using namespace gmShadelingDeathImpl;
  gmActorSimple* actor = GetActor();
  gmAnimationControllerDismember* controller = ExplosionController();
  // Nothing can burst, so the death ends here with its shadow switched off.
  if (controller == nullptr || !controller->CanSetPlaying()) {
    actor->GetShadowSprites().SetEnabled(false);
    Stop();
    return;
  }
  controller->Initialise();
  const mlVector3D at = actor->GetPosition();
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("gmShadelingDeath: %d bursts into %d limbs at %.2f %.2f %.2f\n", CreatureId(actor),
                                     controller->GetLimbCount(), at.x, at.y, at.z));
  // The pickup appears when the body bursts, so after a ragdoll it comes with the explosion and
  // not at the moment of the killing hit.
  if (gmCreatureBase* creature = actor->GetCreature()) creature->SpawnPickup();
  // The limbs leave with the ragdoll's motion where one is running, else all along the hit.
  mlVector3D byType[LimbType_Count];
  // Built from the hit as received, not from the default force Start substitutes for a weak one.
  const mlVector3D uniform = m_damage.direction * m_damage.pushStrength;
  std::fill(std::begin(byType), std::end(byType), uniform);
  gmAnimationControllerRagdoll* ragdoll = GetRagdollController();
  // A paused ragdoll does not count as running, and its limbs then take the uniform velocity.
  const bool fromRagdoll =
      ragdoll != nullptr && ragdoll->IsPlaying() && !ragdoll->IsPaused() && ragdoll->GetRagDoll() != nullptr;
  if (fromRagdoll) {
    const gmRagDoll* body = ragdoll->GetRagDoll();
    byType[LimbType_Head] = body->GetJointVelocity(c_head);
    byType[LimbType_LeftArm] = body->GetJointVelocity(c_leftUpperArm);
    byType[LimbType_RightArm] = body->GetJointVelocity(c_rightUpperArm);
    byType[LimbType_LeftLeg] = body->GetJointVelocity(c_leftThigh);
    byType[LimbType_RightLeg] = body->GetJointVelocity(c_rightThigh);
    // The trunk spans two chest joints, so it gets their mean: 2 and 4 along an axis give 3. All
    // joint velocities are read before the ragdoll is stopped below.
    byType[LimbType_Body] = (body->GetJointVelocity(c_chestA) + body->GetJointVelocity(c_chestB)) * 0.5f;
    // Frozen first, the bones' last world pose is burnt into the rebuilt hierarchy, so the limbs leave from
    // where the ragdoll lay rather than from its bone records read as local transforms.
    ragdoll->SetPaused(true);
    ragdoll->SetPlaying(false);
  }
  if (gmAnimationMixer* mixer = Mixer()) {
    mixer->SuspendAllAnims(true);
    mixer->StopAllProceduralAnims();
    // Has to follow the call that stops all procedural animations, or the explosion would be
    // stopped with them.
    mixer->StartProceduralAnim(explosionSlot);
  } else {
    controller->SetPlaying(true);
  }
  for (int i = 0; i < controller->GetLimbCount(); ++i) {
    const int type = controller->GetLimb(i)->limbType;
    // Limb types index byType, so one outside the table falls back to the uniform velocity and
    // does not read past its end.
    const bool known = type >= 0 && type < LimbType_Count;
    controller->SetLimbVelocity(i, fromRagdoll && known ? byType[type] : uniform);
  }
  StopProceduralControllers();
  if (gmAnimationMixer* mixer = Mixer()) {
    // Advances the animation once straight away, now that the limbs have their velocities, without
    // waiting for the next regular update. A body without a mixer is evaluated with no time
    // passing.
    mixer->UpdateAnimation(c_explosionStep);
  } else if (anAnimationActor* animActor = GetAnimActor()) {
    animActor->UpdateAnimation(0.0f);
  }
  actor->GetShadowSprites().SetEnabled(false);
}

void gmShadelingDeath::Update(float dt) {
  if (!m_active) return;
  switch (m_deathState) {
    case DeathState_RagdollMissile:
    case DeathState_RagdollBlast:
    case DeathState_RagdollHeavyShot:
    case DeathState_RagdollOther: {
      m_ragdollTime += dt;
      const gmAnimationControllerRagdoll* controller = GetRagdollController();
      const gmRagDoll* ragdoll = controller != nullptr ? controller->GetRagDoll() : nullptr;
      // Contacts are ignored until c_ragdollContactTime has passed, so a body already touching the
      // ground when it dies gets a moment as a ragdoll before it bursts.
      const bool touched = ragdoll != nullptr && ragdoll->m_numCollisions > 0 && m_ragdollTime > c_ragdollContactTime;
      if (m_ragdollTime >= m_ragdollTimeLimit || touched) {
        // Set before the call because StartExplosionDeath may end the death through Stop; writing
        // it afterwards would overwrite the state left by that.
        m_deathState = DeathState_Explosion;
        StartExplosionDeath();
      }
      break;
    }
    case DeathState_Explosion: {
      gmAnimationControllerDismember* controller = GetExplosionController();
      if (controller == nullptr) {
        // Ends on whichever comes first, the time limit or all pieces lying still.
        Stop();
      } else if (controller->GetTime() >= c_explosionTimeLimit || controller->HaveGibsComeToRest()) {
        qorPlatformOutputDebugString(qorInternal::FormatDebugString(
            "gmShadelingDeath: %d limbs done after %.2f s (%s)\n", gmShadelingDeathImpl::CreatureId(GetActor()),
            controller->GetTime(), controller->HaveGibsComeToRest() ? "at rest" : "time up"));
        // Limbs still left when the time is up are blown apart before the death stops.
        controller->ExplodeRemainingLimbs();
        Stop();
      }
      break;
    }
    case DeathState_Animated:
      UpdateAnimatedDeath(dt);
      break;
    default:
      break;
  }
}

// Ends the death when the animation does, or holds its last frame if holdAtEnd is set, and slides
// the body during the earlier part. Without a mixer the percent stays 0, so the slide runs at full
// speed for as long as the controller plays.
void gmShadelingDeath::UpdateAnimatedDeath(float dt) {
  gmActorSimple* actor = GetActor();
  bool playing = false;
  float percent = 0.0f;
  if (gmAnimationMixer* mixer = Mixer()) {
    playing = mixer->IsPlaying(deathAnimation);
    percent = mixer->GetPercent(deathAnimation);
    if (mixer->FinishesWithinTime(deathAnimation, dt)) {
      // Adds up frame by frame while the end is held, which is how the completion delay below is
      // measured.
      m_timeSinceAnimationEnded += dt;
      if (!holdAtEnd) {
        Stop();
        return;
      }
      // The sky boss's fall ends its episode once its last frame has held for the delay, while the player
      // lives; from then on every frame marks it again. Outside an episode there is none to mark.
      gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
      if ((CreatureType() & gmShadelingDeathImpl::c_skyrend) != 0 && m_timeSinceAnimationEnded >= completionDelay &&
          episode->GetEpisode() != gmMetaGameEpisodeData::c_noEpisode &&
          episode->GetHeliantData()->GetVitrionFraction() > 0.0f) {
        gmMetaGame::GetProgressData()->SetEpisodeCompleted(episode->GetEpisode());
        episode->SetMissionStatus(gmMetaGameEpisodeData::c_statusCompleted);
      }
    }
  } else {
    const anAnimationController* controller = GetAnimController(deathAnimation);
    playing = controller != nullptr && controller->IsPlaying();
  }
  if (!playing) {
    Stop();
    return;
  }
  if (percent < 0.7f && slide) {
    // Full speed up to 28 percent, then a straight fall to zero at 70: at 49 percent the factor is
    // 1 - 0.21 / 0.42 = 0.5.
    const float factor = percent <= 0.28f ? 1.0f : 1.0f - (percent - 0.28f) / 0.42f;
    anAnimationActor* animActor = GetAnimActor();
    actor->SetPosition(actor->GetPosition() + m_throwDirection * (m_slideSpeed * factor * dt));
    // Moves a small fixed share of the way to the target in each frame, so the turn eases out as
    // it nears it.
    actor->SetOrientation(mlQuaternionInterpolate(0.05f, actor->GetOrientation(), m_targetOrientation, 0));
    (void)animActor;
    // The slide follows the throw direction, so the height is corrected to the ground after each
    // step.
    if (gmSceneNodeHeightMapHelper* ground = actor->GetHeightMapHelper()) ground->NormaliseToGround();
  }
}

// A further hit brings the explosion forward for states numbered below DeathState_Explosion. The
// hit itself is not stored, so limbs that do not follow a ragdoll still fly along the first one.
void gmShadelingDeath::AddDamage(const gmDamageDetails&) {
  if (!m_active || m_deathState >= DeathState_Explosion) return;
  // Tested before the state changes: without a playable explosion StartExplosionDeath would stop
  // the death, whereas this lets it carry on.
  if (!ExplosionPossible()) return;
  m_deathState = DeathState_Explosion;
  StartExplosionDeath();
}

void gmShadelingDeath::SnapStop() {
  // A held death is left as it is, so its last pose stays and none of the cleanup below runs.
  if (!m_active || holdAtEnd) return;
  gmActorSimple* actor = GetActor();
  if (gmAnimationMixer* mixer = Mixer()) {
    if (ragdollSlot != -1) mixer->StopProceduralAnim(ragdollSlot);
    if (explosionSlot != -1) mixer->StopProceduralAnim(explosionSlot);
    if (deathAnimation != -1) mixer->StopAnim(deathAnimation);
    // Lifts the suspension that a ragdoll or explosion put on the mixer, after the death's own
    // animations have been stopped.
    mixer->SuspendAllAnims(false);
  } else {
    if (explosionSlot != -1)
      if (gmAnimationControllerDismember* controller = GetExplosionController()) controller->SetPlaying(false);
    if (deathAnimation != -1)
      if (anAnimationController* controller = GetAnimController(deathAnimation)) controller->SetPlaying(false);
  }
  // Repeated outside the mixer branch because the ragdoll may have been started directly on its
  // controller, where stopping the slot does not reach it.
  if (ragdollSlot != -1)
    if (gmAnimationControllerRagdoll* controller = GetRagdollController()) controller->SetPlaying(false);
  m_active = false;
  m_deathState = DeathState_None;
  actor->SetDead(true);
}
