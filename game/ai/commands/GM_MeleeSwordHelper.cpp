/*
 * Does the aiming, cutting and effects for one sword move. Aiming runs from the enemy interest
 * through prediction, stand-off and ground snap to a check against the navigation map, and a point
 * that fails never replaces the caller's. The blade is driven by calling SwordOn on each cutting
 * frame and SwordOff at the end, with m_swingSpent remembering a failed start in between.
 * LookUpSwordNode has to run before the blade's point or trail can be placed, and a trail taken
 * from the pool must be returned to the same one.
 */
#include "game/ai/commands/GM_MeleeSwordHelper.h"

#include "foundation/maths/UT_Prediction.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/effects/creature/GM_CreatureEffectSwitcher.h"
#include "game/enemies/commands/GM_MeleeDamage.h"
#include "game/enemies/commands/GM_MeleeTrail.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <string>

namespace {

// Null without a pathfinder. Prediction then falls back to the enemy's present position and no
// point counts as valid, so aimed moves stop at their start.
const gmPathfinderMap* SwordNavigationMap() {
  const gmPathfinderManager* pathfinder = gmPathfinderManager::GetInstance();
  return pathfinder != nullptr ? pathfinder->GetMap() : nullptr;
}

}  // namespace

// A null record is accepted: the striking node is then -1 and the trail and shake values keep the
// defaults of gmMeleeHitData.
gmMeleeSwordHelper::gmMeleeSwordHelper(gmActorSimple* actor, const gmMeleeSwordCommonData* data, const char* name)
    : m_actor(actor), m_data(data), m_name(name), m_sphere(c_swordRadius, &gmCollisionMaterial::s_cmEnemyMeleeWeapon) {
  m_hit.strikingNode = data != nullptr ? data->swordNode : -1;
  m_hit.strikeOffset = mlVector3D(c_swordReach, 0.0f, 0.0f);
  m_hit.radius = c_swordRadius;
  if (data != nullptr) {
    m_hit.trailStart = data->trailStart;
    m_hit.trailEnd = data->trailEnd;
    m_hit.shakeStrength = data->shakeStrength;
  }
}

gmMeleeSwordHelper::~gmMeleeSwordHelper() = default;

void gmMeleeSwordHelper::GroundSnap(mlVector3D& point) {
  mlVector3D ground = point;
  // The search works on a copy, so a miss leaves the point as it was. Ground 9 units below is
  // taken, ground 10 or more away is not, which keeps the point off a distant floor.
  if (gmScriptRoutines::AdjustToGround(ground) && std::abs(ground.z - point.z) < c_groundSnapTolerance) point = ground;
}

// Both creatures must be non-null; ChooseTargetPoint checks them before it calls.
mlVector3D gmMeleeSwordHelper::CalculateTargetPosition(const gmCreatureBase* attacker, const gmCreatureBase* target,
                                                       float speed) {
  const mlVector3D from = attacker->GetPosition();
  const mlVector3D at = target->GetPosition();
  const mlVector3D velocity = target->GetVelocity();
  float t = utPredictCollisionTime(from, mlVector3DZero, at, velocity, speed);
  mlVector3D predicted = at;
  // A time of 0 or less leaves the present position. An enemy moving at 10 units a second with a
  // meeting time of 3 s is led by 2 * 10 = 20 units, not 30.
  if (t > 0.0f) {
    t = std::min(t, c_MaxPredictiveTravelTime);
    predicted = at + velocity * t;
  }
  GroundSnap(predicted);
  const gmPathfinderMap* map = SwordNavigationMap();
  if (map != nullptr && map->GetSector3D(predicted, nullptr, 0) != nullptr && map->PsuedoLineOfSight(from, predicted))
    return predicted;
  // This fallback is not tested against the map here; ChooseTargetPoint does that for whichever
  // point comes back.
  mlVector3D present = at;
  GroundSnap(present);
  return present;
}

bool gmMeleeSwordHelper::IsTargetPositionValid(const gmCreatureBase* creature, const mlVector3D& point) {
  const gmPathfinderMap* map = SwordNavigationMap();
  if (map == nullptr || creature == nullptr) return false;
  const mlVector3D from = creature->GetPosition();
  return map->GetSector3D(from, nullptr, 0) != nullptr && map->GetSector3D(point, nullptr, 0) != nullptr &&
         map->PsuedoLineOfSight(from, point);
}

gmCreatureBase* gmMeleeSwordHelper::Enemy() const {
  // The cast gives null for a missing creature and for one that is not a gmCreatureAI, and both
  // end as no enemy.
  const auto* creature = dynamic_cast<const gmCreatureAI*>(m_actor->GetCreature());
  const gmKnowledgeModel* knows = creature != nullptr ? creature->GetKnowledgeModel() : nullptr;
  return knows != nullptr ? knows->GetEnemyInterest() : nullptr;
}

bool gmMeleeSwordHelper::AimMove(const char* verb, float speed, float standOff, mlVector3D& point) const {
  // Set first because a failed choice leaves the point untouched: the move then aims at where the
  // body already stands.
  point = m_actor->GetPosition();
  const bool valid = ChooseTargetPoint(speed, standOff, point);
  Say("%s for (%.2f, %.2f, %.2f)%s", verb, static_cast<double>(point.x), static_cast<double>(point.y),
      static_cast<double>(point.z), valid ? "" : ", not valid");
  return valid;
}

bool gmMeleeSwordHelper::ChooseTargetPoint(float speed, float standOff, mlVector3D& point) const {
  const gmCreatureBase* self = m_actor->GetCreature();
  const gmCreatureBase* enemy = Enemy();
  if (self == nullptr || enemy == nullptr) return false;
  mlVector3D chosen = enemy->GetPosition();
  if (bUsePredictiveTargeting) chosen = CalculateTargetPosition(self, enemy, speed);
  const mlVector3D back = self->GetPosition() - chosen;
  // With the body at 0, the enemy at 10 along an axis and a stand-off of 2, the point becomes 8.
  // When the two coincide there is no direction to normalise, so the stand-off is skipped.
  if (back.MagnitudeSquared() > 0.0f) {
    mlVector3D towards = back;
    towards.Normalise();
    chosen += towards * standOff;
  }
  // Snapped again because the stand-off slides the point along a line that may slope away from the
  // ground.
  GroundSnap(chosen);
  if (!IsTargetPositionValid(self, chosen)) return false;
  point = chosen;
  return true;
}

void gmMeleeSwordHelper::TurnTowards(const mlVector3D& point, float dt) const {
  if (anAnimationActor* node = m_actor->GetAnimationActor())
    gmScriptRoutines::TurnTowardsWorldPosition2D(node, c_attackTurnRate, dt, point, 0);
}

void gmMeleeSwordHelper::LookUpSwordNode() {
  m_hit.LookUpNode(m_actor->GetAnimationActor());
}

// Callers in this class fill their point with the body's position first and ignore the result, so
// the body's position is their starting value when there is no sword node.
bool gmMeleeSwordHelper::SwordPoint(mlVector3D& out) const {
  return m_hit.PlacePoint(m_actor->GetAnimationActor(), m_hit.strikeOffset, out);
}

int gmMeleeSwordHelper::CreatureId() const {
  return gmCreatureBase::ObjectIdOf(m_actor->GetCreature());
}

// Meant to be called on every cutting frame: the first call borrows the handler, later ones sweep
// the sphere to the blade's new place.
void gmMeleeSwordHelper::SwordOn(int attack) {
  mlVector3D point = m_actor->GetPosition();
  SwordPoint(point);
  if (m_sphere.IsOn()) {
    m_sphere.Move(point);
    return;
  }
  // After a failed start the later frames stop here, so the swing neither tries again nor repeats
  // its message.
  if (m_swingSpent) return;
  // Recorded before the sphere is tried, so GetSwingAttack names the intended blow even when no
  // handler is free.
  m_swingAttack = attack;
  gmCreatureBase* creature = m_actor->GetCreature();
  if (creature == nullptr) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("%s: a sword without a creature\n", m_name));
    qorFatalErrorMinimal();
  }
  const int meleeType = m_data != nullptr ? m_data->meleeType : 5;
  if (!m_sphere.On(creature, gmMeleeDamage(meleeType, attack), meleeType, point)) {
    // Every handler is lent (a crowded fight) or the level has no collision: this swing cuts nothing.
    m_swingSpent = true;
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "%s: %d finds no free melee handler, the swing does no damage\n", m_name, CreatureId()));
  }
}

void gmMeleeSwordHelper::SwordOff() {
  m_sphere.Off();
  // Clearing this lets the next swing ask for a handler again. The charge gets here twice, at the
  // strike and again when it ends.
  m_swingSpent = false;
}

void gmMeleeSwordHelper::ImpactShake() const {
  const float s = m_data != nullptr ? m_data->shakeStrength : 0.0f;
  if (s <= 0.0f) return;
  mlVector3D point = m_actor->GetPosition();
  SwordPoint(point);
  // A strength of 0.5 gives the shake vector (-0.2, -0.2, 0.5).
  gmScriptRoutines::AddWorldShake(point, c_shakeInner, c_shakeOuter, mlVector3D(-0.4f * s, -0.4f * s, s));
}

void gmMeleeSwordHelper::PlayStartSound() const {
  if (m_data == nullptr || m_data->startSound == 0) return;
  if (gmOneShotSoundPlayer* sounds = gmOneShotSoundPlayer::Instance())
    sounds->PlayVoice(static_cast<gmSoundID>(m_data->startSound), m_actor->GetPosition(), true, 5, false, false);
}

void gmMeleeSwordHelper::TakeTrail() {
  // A trail already held is kept, since taking a second would lose the only pointer to the first.
  if (m_data == nullptr || !m_data->useMotionTrail || m_trail != nullptr) return;
  m_trail = gmMeleeTrail::Take(m_data->motionTrailPool);
}

void gmMeleeSwordHelper::FeedTrail(float progress) {
  // The blade's edge points hang on the sword node, so without it nothing is fed.
  if (m_data == nullptr || !m_data->useMotionTrail || m_trail == nullptr || m_hit.strikingNodeData == nullptr) return;
  gmMeleeTrail::Feed(*m_trail, m_hit, m_actor->GetAnimationActor(), progress);
}

void gmMeleeSwordHelper::ReturnTrail() {
  if (m_data == nullptr || !m_data->useMotionTrail) return;
  gmMeleeTrail::Return(m_trail, m_data->motionTrailPool);
}

void gmMeleeSwordHelper::DashBlur() const {
  // The flag goes down even without a switcher, and this method then calls Update itself. A move
  // that leaves the dash must go on calling UpdateEffectSwitcher until RestoreDashBlur raises the
  // flag again.
  m_actor->SetFlag(gmActorSimple::c_flagUpdateEffect, false);
  gmCreatureEffectSwitcher* switcher = m_actor->GetEffectSwitcher();
  if (switcher == nullptr) return;
  switcher->SetMotionBlurMaxTrailLength(c_dashTrailLength);
  const gmCreatureBase* creature = m_actor->GetCreature();
  switcher->SetMotionVector(creature != nullptr ? creature->GetVelocity() : mlVector3DZero);
  switcher->SetEffect(c_motionBlurEffect);
  switcher->Update();
}

// Sets only the trail length and the flag, to fixed values, so it can be called in any phase and
// more than once.
void gmMeleeSwordHelper::RestoreDashBlur() const {
  if (gmCreatureEffectSwitcher* switcher = m_actor->GetEffectSwitcher())
    switcher->SetMotionBlurMaxTrailLength(c_restTrailLength);
  m_actor->SetFlag(gmActorSimple::c_flagUpdateEffect, true);
}

void gmMeleeSwordHelper::UpdateEffectSwitcher() const {
  if (gmCreatureEffectSwitcher* switcher = m_actor->GetEffectSwitcher()) switcher->Update();
}

gmAnimationMixer& gmMeleeSwordHelper::MixerOf(const gmActorSimple& actor, const char* name) {
  gmAnimationMixer* mixer = actor.GetMixer();
  if (mixer == nullptr) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("%s: a body without an animation mixer\n", name));
    // Does not return, so the reference below is never made from null.
    qorFatalErrorMinimal();
  }
  return *mixer;
}

std::unique_ptr<gmAnimationTimeTrigger> gmMeleeSwordHelper::MakeTrigger(gmAnimationMixer& mixer, int anim, float time) {
  // The unique_ptr takes over the raw pointer that the mixer hands out, so the trigger is deleted
  // with the move.
  return std::unique_ptr<gmAnimationTimeTrigger>(mixer.CreateAnimationTimeTrigger(anim, time));
}

void gmMeleeSwordHelper::Arm(gmAnimationTimeTrigger* trigger) {
  if (trigger != nullptr) trigger->Prepare();
}

bool gmMeleeSwordHelper::Fired(gmAnimationTimeTrigger* trigger) {
  // Without a trigger the phase passes at once, instead of waiting for an animation that cannot
  // play.
  if (trigger == nullptr) return true;
  // Asking also advances the trigger, so call this once a frame and keep the result, as the
  // charge's strike phase does.
  trigger->Update();
  return trigger->IsTriggered();
}

void gmMeleeSwordHelper::StartAnim(gmAnimationMixer& mixer, int anim) {
  mixer.StartAnim(anim, c_defaultStartAnimDesc);
}

float gmMeleeSwordHelper::Progress(const gmAnimationMixer& mixer, int anim, float elapsed) {
  const float length = mixer.GetLength(anim);
  // Not clamped: 0.9 s into a clip of 1.2 s gives 0.75, and a longer time gives more than 1.
  return length > 0.0f ? elapsed / length : 1.0f;
}

void gmMeleeSwordHelper::Say(const char* format, ...) const {
  va_list args;
  va_start(args, format);
  const std::string text = qorInternal::FormatDebugStringVarArg(format, args);
  va_end(args);
  // The finished text goes in as an argument, so a percent sign in it is not read as a format.
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("%s: %d %s\n", m_name, CreatureId(), text.c_str()));
}

void gmMeleeSwordHelper::Retarget(float speed, float standOff, mlVector3D& point, float dt) const {
  const mlVector3D kept = point;
  // The body is turned here only when the old point is kept; after a new choice the turning is
  // left to the caller.
  if (!ChooseTargetPoint(speed, standOff, point)) {
    point = kept;
    TurnTowards(point, dt);
  }
}

bool gmMeleeSwordHelper::FinishInto(gmAnimationMixer& mixer, int anim, int next, float dt) {
  // Asking about the coming dt makes the change in the clip's last frame, before it has run out.
  if (!mixer.FinishesWithinTime(anim, dt)) return false;
  mixer.StopAnim(anim);
  StartAnim(mixer, next);
  return true;
}

void gmMeleeSwordHelper::BadState(const char* name, int state) {
  // Printed first, because the fatal error that follows does not return.
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("%s: state %d\n", name, state));
  qorFatalErrorMinimal();
}
