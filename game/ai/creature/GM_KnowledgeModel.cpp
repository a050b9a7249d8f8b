/*
 * Keeps what one AI creature knows of its opponent: whether it can see or shoot it, where it last
 * was, and the awareness, threat, aggression and suppression that follow. Update runs the pass in
 * a fixed order: visibility, then the choice of opponent and the distances, then threat,
 * suppression and sector. Between passes, sounds, hits, shared knowledge and messages write into
 * the same fields, often by moving the last-seen time and the has-seen flag, from which the next
 * pass decides whether to remember or forget. The constructor only resets; Initialise loads the
 * ranges that the tests compare against.
 */
#include "game/ai/creature/GM_KnowledgeModel.h"

#include "foundation/maths/ML_Scalar.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/GM_CreatureBaseStaticData.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/actors/creatures/GM_CreatureInvitationManager.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/player/abilities/GM_GizmiteAbilityStealth.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/GM_PlayerManager.h"
#include "sound/game/GM_SoundRandom.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/game/GM_SoundSystemHooks.h"

#include <algorithm>
#include <cmath>

namespace gmKnowledgeModelImpl {
constexpr float kPi = 3.14159265358979f;
// Squared distances: 2500 stands for 50 units and 250000 for 500.
constexpr float kLongRangeCloseSq = 2500.0f;
constexpr float kLongRangeFarSq = 250000.0f;
// Cosines of half angles. 0.9998 leaves about 1.1 degrees either side of the sensor's forward
// axis; -0.99 below leaves out only some 8 degrees either side of straight behind.
constexpr float kLongRangeCone = 0.9998f;
constexpr float kThreatCone = -0.99f;
constexpr float kJetBikeNearSq = 2500.0f;
// Multiplies a squared range, so the distance itself grows by 1.75: a range of 100 becomes 175.
constexpr float kJetBikeRangeScale = 3.0625f;
constexpr float kForgetLookDelay = 3.0f;
constexpr float kForgetLookRadius = 0.5f;
constexpr float kFireLineRadius = 0.45f;

float Now() {
  return gmCreatureSystem::GetCreatureGameTime();
}

float Unit() {
  return static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax;
}

gmMorphonCreature* FirstPlayerCreature() {
  return gmPlayerManager::GetPlayerCreature(0);
}

// A creature's first aim point; its position when it offers none.
mlVector3D TargetPoint(const gmCreatureBase& creature) {
  mlVector3D point;
  if (creature.GetTargetPosition(0, point)) return point;
  return creature.GetPosition();
}

// Whether one of the robot's four companion slots holds the stealth companion, switched on.
bool StealthActive(gmMorphonCreature& robot) {
  for (int slot = 0; slot < 4; ++slot) {
    const gmGizmiteAbility* ability = robot.GetGizmiteAbility(slot);
    if (ability != nullptr && ability->GetMetaGameType() == gmGizmiteAbilityStealth::c_id && ability->GetActivated())
      return true;
  }
  return false;
}

// Its eye; its aim point when it has no actor to see with.
mlVector3D SensorPoint(const gmCreatureBase& creature) {
  return creature.GetActor() != nullptr ? creature.GetSensorPosition() : TargetPoint(creature);
}

// Whether there is a body to be seen: an actor; the player robot is always in its body while it plays
// (it walks without an actor of the pools).
bool HasBody(const gmCreatureBase& creature) {
  return creature.GetActor() != nullptr || creature.IsOfCreatureType(gmKnowledgeModel::c_playerType);
}

float Clamp(float v, float lo, float hi) {
  return std::min(std::max(v, lo), hi);
}

// Aggression up to 20 keeps the full 50, then the distance falls in a straight line to the floor
// of 10. Aggression 50 gives 50 - 50 * 30 / 80 = 31.25, and from 84 upwards the result stays 10.
float IdealDistanceFor(float aggression) {
  return Clamp(50.0f - 50.0f * std::max(aggression - 20.0f, 0.0f) / 80.0f, 10.0f, 50.0f);
}

// --- the sound layer's hooks ---

bool NextSoundHearer(void*& cursor, gmSoundHearer& hearer) {
  // The cursor is no real pointer: it carries the index of the next creature to look at, so a null
  // cursor starts at 0 and nothing has to be allocated or freed. One hearer is filled per call
  // until the list runs out.
  const int count = gmCreatureSystem::GetNumberOfActiveAICreatures();
  int index = static_cast<int>(reinterpret_cast<std::intptr_t>(cursor));
  while (index < count) {
    gmCreatureBase* creature = gmCreatureSystem::GetActiveAICreature(index++);
    // This type test is what permits the static_cast to gmCreatureAI below.
    if (creature == nullptr || !creature->IsOfCreatureType(gmCreatureAI::CREATURE_TYPE_AI_MASK)) continue;
    auto* ai = static_cast<gmCreatureAI*>(creature);
    const gmKnowledgeModel* model = ai->GetKnowledgeModel();
    // Start from a fresh hearer so that no value of the previous creature stays in a field not set
    // here.
    hearer = gmSoundHearer();
    hearer.creature = ai;
    hearer.creatureType = ai->GetCreatureType();
    hearer.status = ai->GetStatus();
    hearer.aiStateFlags = ai->GetStateFlags();
    hearer.position = ai->GetPosition();
    hearer.knowledgeModel = ai->GetKnowledgeModel();
    hearer.knowledgeStateFlags = static_cast<unsigned int>(model->m_awareness);
    hearer.opponentDistanceSquared = model->m_distanceToEnemySq;
    hearer.hearingRangeSquared = model->m_hearingRangeSq;
    hearer.seesPlayer = model->CanSeePlayer();
    cursor = reinterpret_cast<void*>(static_cast<std::intptr_t>(index));
    return true;
  }
  cursor = reinterpret_cast<void*>(static_cast<std::intptr_t>(index));
  return false;
}

// The pointer must have been a gmKnowledgeModel, such as the one NextSoundHearer puts into the
// hearer; the cast cannot check it.
void AlertToSoundHook(void* model, const mlVector3D& position, bool important, float loudness, float distanceSq) {
  if (model != nullptr) static_cast<gmKnowledgeModel*>(model)->AlertToSound(position, important, loudness, distanceSq);
}
}  // namespace gmKnowledgeModelImpl

void gmKnowledgeModel::RegisterSoundHooks(bool on) {
  gmSoundSystemHooks& hooks = gmSoundSystem3::Hooks();
  hooks.nextSoundHearer = on ? &gmKnowledgeModelImpl::NextSoundHearer : nullptr;
  hooks.alertToSound = on ? &gmKnowledgeModelImpl::AlertToSoundHook : nullptr;
}

// The owner must not be null and must already accept state flag changes, because Reset clears one
// on it straight away.
gmKnowledgeModel::gmKnowledgeModel(gmCreatureAI* owner) : m_owner(owner), m_lastKnownPlayerPosition(this) {
  Reset();
}

// Drops what was seen, heard and suffered, together with the stored messages. Ranges, aggression,
// combat timers, sectors and the last recorded attack stay as they are, so a reset in play does
// not undo Initialise.
void gmKnowledgeModel::Reset() {
  using namespace gmKnowledgeModelImpl;
  const float now = Now();
  // Flags outside this mask survive, among them KNOW_LONG_RANGE_VIEW, which describes how the
  // creature looks rather than what it knows.
  m_flags &= ~static_cast<std::uint32_t>(KNOW_CAN_SEE | KNOW_IN_VIEW | KNOW_CAN_SHOOT | KNOW_HAS_SEEN |
                                         KNOW_HEARD_SOUND | KNOW_IMPORTANT_SOUND);
  m_lastSpottedBroadcastTime = c_farPast;
  m_lastCouldShootTime = 0.0f;
  m_owner->ClearStateFlag(gmCreatureAI::AISTATE_KNOWS_TARGET_POSITION);
  m_soundLoudness = 0.0f;
  m_soundAge = 0.0f;
  m_lastSoundPosition = mlVector3DZero;
  m_lastSeenTime = c_neverTime;
  m_lastSharedKnowledgeTime = c_neverTime;
  m_lastKnownPosition = mlVector3DZero;
  m_positionGuessOffset = mlVector3DZero;
  m_lastKnownOrientation = mlQuaternionIdentity;
  m_threatLevel = 0.0f;
  m_suppression = 0.0f;
  m_awareness = Awareness_Unaware;
  m_lastUpdateTime = now;
  m_damageKnowledge.Clear();
  m_enemyInterestTime = 0.0f;
  m_resetTime = now - 30.0f;
  m_opponentStillness = 0.0f;
  ClearMessageQueue();
}

void gmKnowledgeModel::Initialise() {
  using namespace gmKnowledgeModelImpl;
  Reset();
  const float visible = static_cast<float>(gmCreatureDataManager::GetInteger(m_owner, DataElement_VisibleRange, 100));
  // Visible, hearing and awareness ranges are stored squared, to be compared with squared
  // distances without a root. Combat and communication range stay plain: one takes a margin before
  // squaring, the other is passed on as a radius.
  m_visibleRangeSq = visible * visible;
  const float angle = static_cast<float>(gmCreatureDataManager::GetInteger(m_owner, DataElement_VisibleAngle, 40));
  // The angle counts from the forward axis to one side: 40 degrees gives a cosine of about 0.766
  // and a view 80 degrees wide in all.
  m_viewConeCos = mlCosFast(mlAngleNormalise(angle * kPi / 180.0f));
  const float hearing = static_cast<float>(gmCreatureDataManager::GetInteger(m_owner, DataElement_HearingRange, 90));
  m_hearingRangeSq = hearing * hearing;
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  // It is the squared range that is halved, so a hearing range of 90 becomes about 64, not 45.
  if (episode != nullptr && episode->GetEpisode() == 1) m_hearingRangeSq *= 0.5f;
  m_combatRange = static_cast<float>(gmCreatureDataManager::GetInteger(m_owner, DataElement_CombatRange, 100));
  m_communicationRange =
      static_cast<float>(gmCreatureDataManager::GetInteger(m_owner, DataElement_CommunicationRange, 50));
  const float awareness = gmCreatureDataManager::GetFloat(m_owner, DataElement_AwarenessRange, 40.0f);
  m_awarenessRangeSq = awareness * awareness;
  m_memoryDuration = gmCreatureDataManager::GlobalData(DataElement_MemoryDuration, 15.0f);
  m_aggression = static_cast<float>(gmCreatureDataManager::GetInteger(m_owner, DataElement_Aggression, 50));
  // Set outright here; afterwards Update lets it drift towards its target by at most 5 units a
  // second.
  m_idealDistance = IdealDistanceFor(m_aggression);
  m_maxSearchTime = gmCreatureDataManager::GetFloat(m_owner, DataElement_MaxSearchTime, 90.0f);
  m_lastUpdateTime = Now();
  m_enemyInterestTime = 0.0f;
}

// --- queries ---

bool gmKnowledgeModel::CanSeePlayer() const {
  return IsFlagSet(KNOW_CAN_SEE) || gmKnowledgeModelImpl::Now() - m_lastSeenTime < c_seenGrace;
}

bool gmKnowledgeModel::CanShootTarget() const {
  return IsFlagSet(KNOW_CAN_SHOOT) || m_lastCouldShootTime > m_lastUpdateTime;
}

// The margin is added before squaring: range 100 with margin 10 tests against 110 * 110 = 12100. A
// negative margin must not exceed the range, or the square would grow again.
bool gmKnowledgeModel::InsideCombatRange(float margin) const {
  const float range = m_combatRange + margin;
  return m_distanceToEnemySq <= range * range;
}

// In radians: 20 degrees at aggression 0, rising evenly to 90 degrees at 100. Aggression 50 gives
// 55 degrees.
float gmKnowledgeModel::IdealAngleToMove() const {
  return gmKnowledgeModelImpl::Clamp(0.3490659f + m_aggression / 100.0f * 1.2217305f, 0.3490659f, 1.5707964f);
}

// A null m_enemyInterest reads as the first player, which is how the null left by
// UpdateEnemyInterest is resolved. The result is still null when there is no player creature, so
// callers have to test it.
gmCreatureBase* gmKnowledgeModel::GetEnemyInterest() const {
  if (m_enemyInterest != nullptr) return m_enemyInterest;
  return gmKnowledgeModelImpl::FirstPlayerCreature();
}

bool gmKnowledgeModel::BeingTargetted() const {
  const gmMorphonCreature* player = gmKnowledgeModelImpl::FirstPlayerCreature();
  return player != nullptr && player->GetTarget() == m_owner;
}

float gmKnowledgeModel::TimeSinceLastHadPlayerInSight() const {
  return gmKnowledgeModelImpl::Now() - m_lastSeenTime;
}

// A time of 0 or less means that no hit is recorded. The answer is then c_unset, which callers
// compare with their time windows just like a real age.
float gmKnowledgeModel::TimeSinceLastHit() const {
  if (m_damageKnowledge.time <= 0.0f) return c_unset;
  return gmKnowledgeModelImpl::Now() - m_damageKnowledge.time;
}

// Consuming clears the recorded flag even when the hit is older than the window, so a hit that
// came too long ago is dropped by the first consuming call and does not count for a later one with
// a longer window.
bool gmKnowledgeModel::TookDamageFromEnemy(float window, bool consume) {
  if ((m_damageKnowledge.flags & gmCreatureDamageKnowledge::c_flagRecorded) == 0) return false;
  const bool recent = TimeSinceLastHit() < window;
  if (consume) m_damageKnowledge.flags &= ~gmCreatureDamageKnowledge::c_flagRecorded;
  return recent;
}

// The big-hit flag is separate from the recorded flag, so consuming one leaves the other for
// TookDamageFromEnemy.
bool gmKnowledgeModel::NeedToReactToAttack(bool consume) {
  const bool big = (m_damageKnowledge.flags & gmCreatureDamageKnowledge::c_flagBigHit) != 0;
  if (consume) m_damageKnowledge.flags &= ~gmCreatureDamageKnowledge::c_flagBigHit;
  return big;
}

// Consuming clears the flag but not the loudness: the sound goes on competing with new ones in
// AlertToSound until UpdateVisibility lets it expire.
bool gmKnowledgeModel::NeedToReactToSound(bool consume) {
  const bool heard = IsFlagSet(KNOW_HEARD_SOUND);
  if (consume) SetFlag(KNOW_HEARD_SOUND, false);
  return heard;
}

// Points at the member itself, so a later RecordAttack changes what the caller sees. A negative
// time stands for no attack.
gmKnowledgeModel::LastAttack* gmKnowledgeModel::GetLastAttackKnowledge() {
  return m_lastAttack.time >= 0.0f ? &m_lastAttack : nullptr;
}

gmBlockedAttackKnowledge* gmKnowledgeModel::GetLastBlockedAttackKnowledge() {
  return m_blockedAttack.time >= 0.0f ? &m_blockedAttack : nullptr;
}

bool gmKnowledgeModel::OpponentIsStealthed() const {
  gmCreatureBase* opponent = GetEnemyInterest();
  if (opponent == nullptr || !opponent->IsOfCreatureType(c_playerType)) return false;
  auto* robot = dynamic_cast<gmMorphonCreature*>(opponent);
  return robot != nullptr && gmKnowledgeModelImpl::StealthActive(*robot);
}

// No null test is needed before the cast, since dynamic_cast of a null pointer gives null.
bool gmKnowledgeModel::TargetIsUsingEvasionAbility() const {
  auto* robot = dynamic_cast<gmMorphonCreature*>(GetEnemyInterest());
  if (robot == nullptr) return false;
  // The dash is the robot's evasion: its timer runs while it dashes (and through a car's dash chain).
  return gmKnowledgeModelImpl::StealthActive(*robot) || robot->GetMorphonData().dashTimer > 0.0f;
}

// The step from the opponent's position to its aim point. Adding it to a remembered position gives
// the point where the aim point would be if the opponent still stood there.
mlVector3D gmKnowledgeModel::OpponentTargetOffset() const {
  const gmCreatureBase* opponent = GetEnemyInterest();
  if (opponent == nullptr) return mlVector3DZero;
  return gmKnowledgeModelImpl::TargetPoint(*opponent) - opponent->GetPosition();
}

// Tests distance and view cone only; UpdateVisibility traces the line of sight afterwards. The
// sensor position serves as the eye in long-range view, the owner's aim point otherwise.
bool gmKnowledgeModel::IsTargetWithinVisibleRange(const gmCreatureBase& target) const {
  using namespace gmKnowledgeModelImpl;
  const bool longRange = IsFlagSet(KNOW_LONG_RANGE_VIEW);
  const mlVector3D aim = TargetPoint(target);
  const mlVector3D eye = longRange ? m_owner->GetSensorPosition() : TargetPoint(*m_owner);
  const mlVector3D delta = aim - eye;
  const float d2 = delta.MagnitudeSquared();
  float scale = 1.0f;
  // A medium grunt near a jet bike, not riding one, sees farther.
  if (m_owner->IsOfCreatureType(c_mediumGruntType) && gmCreatureInvitationManager::IsUsingJetBike(m_owner) == nullptr) {
    const mlVector3D here = m_owner->GetPosition();
    for (int i = 0; i < gmCreatureSystem::GetNumberOfActiveAICreatures(); ++i) {
      const gmCreatureBase* bike = gmCreatureSystem::GetActiveAICreature(i);
      if (bike == nullptr || !bike->IsOfCreatureType(c_jetBikeType)) continue;
      if (gmScriptRoutines::DistPointsSquared2D(here, bike->GetPosition()) <= kJetBikeNearSq) {
        scale = kJetBikeRangeScale;
        break;
      }
    }
  }
  // In long-range view the near zone is fixed at 50 units, and neither the configured range nor
  // the jet bike scale has a say.
  const float limit = longRange ? kLongRangeCloseSq : m_visibleRangeSq * scale;
  const gmActorBase* actor = m_owner->GetActor();
  const mlQuaternion sensor = actor != nullptr ? actor->GetSensorOrientation() : m_owner->GetOrientation();
  if (d2 < limit) {
    mlVector3D dir = delta;
    // Height counts for a tenth and the forward axis is laid flat, so the cone works almost wholly
    // sideways. A target 10 ahead and 10 up scores about 0.995 instead of 0.707 and passes a limit
    // of 0.766.
    dir.z *= 0.1f;
    dir.NormaliseSafe();
    mlVector3D forward = sensor.TransformVectorX();
    forward.z = 0.0f;
    forward.NormaliseSafe();
    // The threat level is the one of the previous pass, because Update works it out after
    // visibility. The slightest threat is enough to open the cone nearly all round.
    const float threshold = m_threatLevel > 0.0f ? kThreatCone : m_viewConeCos;
    return dir * forward > threshold;
  }
  // Between 50 and 500 units the true direction is used, height included, and the narrow cone
  // applies whatever the threat.
  if (longRange && d2 < kLongRangeFarSq) {
    mlVector3D dir = delta;
    dir.NormaliseSafe();
    return dir * sensor.TransformVectorX() > kLongRangeCone;
  }
  return false;
}

// --- the pass ---

void gmKnowledgeModel::Update(float dt) {
  using namespace gmKnowledgeModelImpl;
  // A scripted creature skips the whole pass, so its timers, flags and levels stay frozen until
  // the script lets go.
  if (m_owner->IsStateFlagSet(gmCreatureAI::AISTATE_SCRIPTED)) return;
  if (m_owner->IsStateFlagSet(gmCreatureAI::AISTATE_DROPPING | gmCreatureAI::AISTATE_CARRIED))
    m_owner->SetStateFlag(gmCreatureAI::AISTATE_TRANSPORTED);
  UpdateVisibility(dt);
  // Fleeing restores aggression by 1.3 a second, 13 points in ten seconds, which in turn lets the
  // ideal distance shrink.
  if (m_owner->IsStateFlagSet(gmCreatureAI::AISTATE_FLEEING)) m_aggression += 1.3f * dt;
  m_aggression = Clamp(m_aggression, 0.0f, 100.0f);
  if (m_owner->IsStateFlagSet(gmCreatureAI::AISTATE_COMBAT)) {
    if (m_owner->IsStateFlagSet(gmCreatureAI::AISTATE_VEHICLE_FORM))
      m_combatTimeAsVehicle += dt;
    else
      m_combatTimeAsRobot += dt;
    m_combatTime += dt;
  }
  if (m_owner->IsStateFlagSet(gmCreatureAI::AISTATE_SEARCH)) {
    m_searchTime += dt;
    // The timer goes back to 0 only when the search state ends, so a search that runs over its
    // limit is set to unaware again on each further pass.
    if (m_searchTime > m_maxSearchTime) m_awareness = Awareness_Unaware;
  } else {
    m_searchTime = 0.0f;
  }
  // Has to come before the distances, which are measured to the opponent chosen here.
  // UpdateVisibility above still worked with the choice of the previous pass.
  UpdateEnemyInterest(dt);
  if (const gmCreatureBase* opponent = GetEnemyInterest(); opponent != nullptr) {
    m_distanceToEnemySq = (opponent->GetPosition() - m_owner->GetPosition()).MagnitudeSquared();
    m_previousDistanceToEnemy = m_distanceToEnemy;
    m_distanceToEnemy = std::sqrt(m_distanceToEnemySq);
    // With next to no time passed, the flag keeps its last value.
    if (dt > 0.0001f) SetFlag(KNOW_ENEMY_IN_ACTIVE_RANGE, m_owner->PositionInsideActiveRange(opponent->GetPosition()));
  }
  const float target = IdealDistanceFor(m_aggression);
  const float step = 5.0f * dt;
  // Moves by at most 5 units a second either way, so a sudden change of aggression does not make
  // the creature jump to another distance. A pass of 0.1 seconds allows 0.5.
  m_idealDistance += Clamp(target - m_idealDistance, -step, step);
  // Reads the sight flags and the last-seen time, so it must follow UpdateVisibility.
  UpdateThreatLevel();
  ReportTargetted();
  m_suppression -= 0.05f * dt;
  // A hit since about the last pass adds between 0.05 and 0.2. With a loss of 0.05 a second, a
  // single hit wears off in one to four seconds.
  if (TimeSinceLastHit() < 0.01f + dt) m_suppression += 0.05f + 0.15f * Unit();
  m_suppression = Clamp(m_suppression, 0.0f, 1.0f);
  if (const gmCreatureBase* opponent = GetEnemyInterest(); opponent != nullptr) {
    const float s = std::min(std::sqrt(opponent->GetVelocity().MagnitudeSquared()) / 6.0f, 1.0f);
    // A running average that leans towards 1 while the opponent stands and towards 0 at a speed of
    // 6 or more. From 0, a pass of 0.1 seconds with a still opponent gives 0.07.
    m_opponentStillness = Clamp(m_opponentStillness * (1.0f - 0.7f * dt) + 0.7f * dt * (1.0f - s), 0.0f, 1.0f);
  }
  UpdateSector();
  m_coverOpportunity.Update(m_owner, dt);
  m_backupOpportunity.Update(m_owner);
  m_lastUpdateTime = Now();
}

// An opponent without a body counts as none here, so UpdateVisibility goes on to its memory branch
// while GetEnemyInterest still names it.
gmCreatureBase* gmKnowledgeModel::VisibleOpponent() const {
  gmCreatureBase* opponent = GetEnemyInterest();
  if (opponent == nullptr || !gmKnowledgeModelImpl::HasBody(*opponent)) return nullptr;
  return opponent;
}

// Awareness falls to lost, not to unaware, and the last known position is kept; only the claim to
// know where the target is goes away.
void gmKnowledgeModel::Forget() {
  SetFlag(KNOW_HAS_SEEN, false);
  m_owner->ClearStateFlag(gmCreatureAI::AISTATE_KNOWS_TARGET_POSITION);
  m_awareness = Awareness_Lost;
}

// Tests sight and shot afresh, lets stealth take them away again, and then either records the
// sighting or ages the memory of the last one. It ends by ageing the remembered sound.
void gmKnowledgeModel::UpdateVisibility(float dt) {
  using namespace gmKnowledgeModelImpl;
  const float now = Now();
  SetFlag(KNOW_CAN_SEE | KNOW_CAN_SHOOT, false);
  gmCreatureBase* opponent = VisibleOpponent();
  if (opponent != nullptr) {
    const bool inRange = IsTargetWithinVisibleRange(*opponent);
    const mlVector3D aim = TargetPoint(*opponent);
    // Inside the awareness range the opponent is noticed without a view cone or a line of sight,
    // even from behind.
    const bool nearby = (aim - TargetPoint(*m_owner)).MagnitudeSquared() < m_awarenessRangeSq;
    if (!inRange && !nearby) {
      SetFlag(KNOW_CAN_SEE | KNOW_IN_VIEW | KNOW_CAN_SHOOT, false);
    } else {
      const bool inView =
          nearby || gmScriptRoutines::TestCreatureLOSToTarget(m_owner->GetSensorPosition(), SensorPoint(*opponent),
                                                              m_owner, opponent, 0.0f, true);
      SetFlag(KNOW_IN_VIEW, inView);
      if (inView) SetFlag(KNOW_CAN_SEE, true);
      // A shot is tried only after sight, from the weapon's fire position and with a radius of
      // 0.45, so a gap wide enough to look through may still be too narrow to shoot through.
      if (IsFlagSet(KNOW_CAN_SEE) && m_owner->GetActor() != nullptr)
        SetFlag(KNOW_CAN_SHOOT, gmScriptRoutines::TestCreatureLOSToTarget(m_owner->GetActor()->GetFirePosition(), aim,
                                                                          m_owner, opponent, kFireLineRadius, false));
    }
  }
  // Must stand between the tests and their use: it may withdraw sight of a stealthed opponent,
  // which would otherwise be recorded below as seen.
  AlterAwarenessBasedOnStealth(dt);
  if (IsFlagSet(KNOW_CAN_SHOOT)) m_lastCouldShootTime = now;
  if (IsFlagSet(KNOW_CAN_SEE) && opponent != nullptr) {
    SetFlag(KNOW_HAS_SEEN, true);
    m_owner->SetStateFlag(gmCreatureAI::AISTATE_KNOWS_TARGET_POSITION);
    // Awareness is not raised to aware for a stealthed opponent. Otherwise the pass in which the
    // stealth countdown runs out would undo its own result here and start the countdown again.
    if (OpponentIsStealthed()) {
      if (m_awareness == Awareness_Unaware) m_awareness = Awareness_Lost;
    } else {
      m_awareness = Awareness_Aware;
    }
    // A long-range watcher cannot follow a target that dashes or is stealthed: the remembered
    // place stays where it was, although the last-seen time below still moves on.
    if (!(IsFlagSet(KNOW_LONG_RANGE_VIEW) && TargetIsUsingEvasionAbility())) {
      m_lastKnownPosition = opponent->GetPosition();
      m_lastKnownOrientation = opponent->GetOrientation();
      m_lastKnownVelocity = opponent->GetVelocity();
    }
    m_lastSeenTime = now;
    m_positionGuessOffset = mlVector3DZero;
    // Limits the call to once a second while the opponent stays in sight. Without it, each pass
    // would queue new delayed messages.
    if (!m_owner->IsOfCreatureType(c_silentSpotterTypes) && now - m_lastSpottedBroadcastTime >= 1.0f) {
      // Both broadcasts share this upper bound of 0.5 to 1 second. The second one goes to
      // c_artilleryGuyType alone and has a range of its own.
      const float delay = 0.5f + 0.5f * Unit();
      gmCreatureMessageManager::BroadCastMessage(gmCreatureMessage::MSG_PLAYER_SPOTTED, m_communicationRange, m_owner,
                                                 gmCreatureAI::CREATURE_TYPE_AI_MASK,
                                                 gmCreatureMessageManager::BROADCAST_RANDOM_DELAY, delay);
      gmCreatureMessageManager::BroadCastMessage(gmCreatureMessage::MSG_PLAYER_SPOTTED, c_playerSpottedArtilleryRange,
                                                 m_owner, c_artilleryGuyType,
                                                 gmCreatureMessageManager::BROADCAST_RANDOM_DELAY, delay);
      m_lastSpottedBroadcastTime = now;
    }
  } else if (IsFlagSet(KNOW_HAS_SEEN)) {
    // Memory ends in two ways: by age, or sooner when the creature has a clear view of the
    // remembered place and the opponent is not in view. The second way needs more than 3 seconds
    // since the last sighting, so a target that has just slipped away is not forgotten at once.
    if (now - m_lastSeenTime > m_memoryDuration) {
      Forget();
    } else if (!IsFlagSet(KNOW_IN_VIEW) && now - m_lastSeenTime > kForgetLookDelay &&
               gmScriptRoutines::LineOfSight_Visible(TargetPoint(*m_owner),
                                                     m_lastKnownPosition + OpponentTargetOffset(), kForgetLookRadius)) {
      Forget();
    }
  }
  if (!IsFlagSet(KNOW_HAS_SEEN)) m_lastCouldShootTime = c_neverTime;
  // A loudness of 0 marks that no sound is remembered. Once it is set, the next sound within
  // hearing is accepted however quiet or unimportant.
  if (m_soundLoudness > 0.0f) {
    m_soundAge += dt;
    if (m_soundAge >= c_audibleMemoryDuration) {
      m_soundLoudness = 0.0f;
      SetFlag(KNOW_HEARD_SOUND, false);
    }
  }
}

// A creature that is aware when its opponent turns stealthed goes on seeing it until the countdown
// ends, then drops to lost. From the next pass the stealthed opponent is hidden from it; one that
// was not aware loses sight at once.
void gmKnowledgeModel::AlterAwarenessBasedOnStealth(float dt) {
  if (OpponentIsStealthed()) {
    if (m_awareness == Awareness_Aware) {
      // Started only when idle, so the countdown is not renewed on each pass. A duration of 3
      // seconds at 0.1 a pass lasts about 30 passes.
      if (m_stealthAwarenessTimer <= 0.0f)
        m_stealthAwarenessTimer = gmCreatureDataManager::GlobalData(DataElement_StealthAwarenessDuration, 3.0f);
    } else {
      SetFlag(KNOW_CAN_SEE | KNOW_CAN_SHOOT, false);
    }
  } else {
    // Leaving stealth stops the countdown, and the next use of stealth gets the full duration
    // again.
    m_stealthAwarenessTimer = -1.0f;
  }
  if (m_stealthAwarenessTimer > 0.0f) {
    m_stealthAwarenessTimer -= dt;
    if (m_stealthAwarenessTimer < 0.0f) {
      m_stealthAwarenessTimer = -1.0f;
      if (m_awareness == Awareness_Aware) m_awareness = Awareness_Lost;
    }
  }
}

// Adds up shares and caps the sum at 100. An opponent in sight that targets this creature gives 25
// + 25 + 25 = 75; a hit one second ago alone gives 80, and both together reach the cap.
void gmKnowledgeModel::UpdateThreatLevel() {
  using namespace gmKnowledgeModelImpl;
  float threat = 0.0f;
  const float sinceHit = TimeSinceLastHit();
  if (sinceHit < 5.0f) threat = 100.0f * (1.0f - 0.2f * sinceHit);
  if (IsFlagSet(KNOW_HAS_SEEN)) {
    threat += 25.0f;
    const float sinceSeen = TimeSinceLastHadPlayerInSight();
    if (IsFlagSet(KNOW_CAN_SEE) || sinceSeen < 1.0f) threat += 25.0f;
    if (BeingTargetted()) {
      threat += 25.0f;
      // Being targeted by an opponent out of sight grows more threatening with time: 12.5 points
      // for each second since it was last seen.
      if (sinceSeen > 0.0f) threat += 25.0f * sinceSeen / 2.0f;
    }
  }
  // Attack times run on gmGameTime's clock, not on the one behind Now(), so the age must be taken
  // from that clock; without an instance this share is left out.
  if (const LastAttack* attack = GetLastAttackKnowledge();
      attack != nullptr && gmGameTime::s_instance != nullptr && gmGameTime::s_instance->Get(0.0f) - attack->time < 3.0f)
    threat += 25.0f;
  m_threatLevel = Clamp(threat, 0.0f, 100.0f);
}

// Writes its debug line only when the state changes, not on each pass. The id is -1 for a creature
// without initial data.
void gmKnowledgeModel::ReportTargetted() {
  const bool targetted = BeingTargetted();
  if (targetted == m_reportedTargetted) return;
  m_reportedTargetted = targetted;
  const int id = m_owner->GetInitialData() != nullptr ? m_owner->GetInitialData()->GetObjectID() : -1;
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("gmKnowledgeModel.targetted %d %d\n", id, targetted ? 1 : 0));
}

// The first player is the normal opponent. While m_enemyInterestTime runs, the first friend in the
// list that is an active AI creature with an actor and health left takes its place, so creatures
// can turn on each other for a time.
void gmKnowledgeModel::UpdateEnemyInterest(float dt) {
  m_enemyInterest = gmKnowledgeModelImpl::FirstPlayerCreature();
  if (m_enemyInterestTime <= 0.0f) return;
  m_enemyInterestTime -= dt;
  m_enemyInterest = nullptr;
  // The list dates from an earlier pass, since Update refreshes the backup opportunity after this
  // call; hence the tests for life and status on each entry.
  for (const gmAIOpportunity_Backup::gmFriendData& f : m_backupOpportunity.GetFriends()) {
    gmCreatureAI* other = f.creature;
    const gmActorBase* actor = other != nullptr ? other->GetActor() : nullptr;
    if (other == nullptr || !other->IsOfCreatureType(gmCreatureAI::CREATURE_TYPE_AI_MASK) || actor == nullptr ||
        actor->GetHealth() <= 0.0f || !other->IsStatus(gmCreatureBase::Status_Active))
      continue;
    m_enemyInterest = other;
    return;
  }
}

void gmKnowledgeModel::UpdateSector() {
  const gmPathfinderManager* pathfinder = gmPathfinderManager::GetInstance();
  const gmPathfinderMap* map = pathfinder != nullptr ? pathfinder->GetMap() : nullptr;
  if (map == nullptr) return;
  // When the creature is off the known sectors, the last one it stood in still serves as the hint
  // for the search.
  const gmPathfindSector* hint = m_currentSector != nullptr ? m_currentSector : m_previousSector;
  gmPathfindSector* sector = map->GetSector3D(m_owner->GetPosition(), hint, 0);
  if (sector != nullptr) {
    if (sector != m_currentSector) {
      m_previousSector = m_currentSector;
      m_currentSector = sector;
    }
    // Done even when the sector is unchanged, so an actor gained since the last change is told
    // too.
    if (gmActorBase* actor = m_owner->GetActor()) actor->SetNavigationSector(sector);
  } else if (m_currentSector != nullptr) {
    m_previousSector = m_currentSector;
    m_currentSector = nullptr;
  }
}

// --- changes from outside ---

void gmKnowledgeModel::AlertToSound(const mlVector3D& position, bool important, float loudness, float distanceSq) {
  if (m_owner->IsStateFlagSet(gmCreatureAI::AISTATE_SCRIPTED) || distanceSq > m_hearingRangeSq) return;
  // While a sound is remembered, an unimportant one gets in only if the remembered one is also
  // unimportant and no louder: after 0.5, a sound of 0.4 is dropped and one of 0.5 replaces it. An
  // important sound replaces whatever is there.
  if (m_soundLoudness > 0.0f && !important && (IsFlagSet(KNOW_IMPORTANT_SOUND) || m_soundLoudness > loudness)) return;
  m_lastSoundPosition = position;
  m_soundAge = 0.0f;
  SetFlag(KNOW_IMPORTANT_SOUND, important);
  m_soundLoudness = loudness;
  SetFlag(KNOW_HEARD_SOUND, true);
  // Set back by c_unseenAge instead of to the present, as nothing was seen; the memory ages from
  // that point.
  m_lastSeenTime = gmKnowledgeModelImpl::Now() - c_unseenAge;
  SetFlag(KNOW_HAS_SEEN, true);
  m_owner->SetStateFlag(gmCreatureAI::AISTATE_KNOWS_TARGET_POSITION);
  m_awareness = Awareness_Aware;
  // The opponent's true position becomes the known one, whatever made the sound. The place of the
  // sound itself stays in m_lastSoundPosition.
  if (const gmCreatureBase* opponent = GetEnemyInterest(); opponent != nullptr) {
    m_lastKnownPosition = opponent->GetPosition();
    m_lastKnownOrientation = opponent->GetOrientation();
  }
  m_positionGuessOffset = mlVector3DZero;
}

// Awareness becomes lost rather than aware, since the position is the caller's guess. The
// remembered orientation and velocity are left alone.
void gmKnowledgeModel::GuessOpponentPosition(const mlVector3D& position) {
  m_lastSeenTime = gmKnowledgeModelImpl::Now() - c_unseenAge;
  SetFlag(KNOW_HAS_SEEN, true);
  m_owner->SetStateFlag(gmCreatureAI::AISTATE_KNOWS_TARGET_POSITION);
  m_awareness = Awareness_Lost;
  m_lastKnownPosition = position;
  m_positionGuessOffset = mlVector3DZero;
}

void gmKnowledgeModel::PlayerPositionCheat(bool know) {
  m_lastSeenTime = gmKnowledgeModelImpl::Now() - c_unseenAge;
  SetFlag(KNOW_HAS_SEEN, know);
  if (know)
    m_owner->SetStateFlag(gmCreatureAI::AISTATE_KNOWS_TARGET_POSITION);
  else
    m_owner->ClearStateFlag(gmCreatureAI::AISTATE_KNOWS_TARGET_POSITION);
  m_awareness = Awareness_Aware;
  if (const gmCreatureBase* opponent = GetEnemyInterest(); opponent != nullptr) {
    m_lastKnownPosition = opponent->GetPosition();
    m_lastKnownOrientation = opponent->GetOrientation();
  }
  m_positionGuessOffset = mlVector3DZero;
}

// Takes over another creature's knowledge when that is newer than its own, and by doing so is left
// lost rather than aware, because it has seen nothing itself.
void gmKnowledgeModel::ShareKnowledge(const gmKnowledgeModel* other, const mlVector3D* offset) {
  if (other == nullptr || m_owner->IsStateFlagSet(gmCreatureAI::AISTATE_SCRIPTED)) return;
  // The own side counts news already shared, the other side only what it learned itself. If mine
  // is 12 and theirs 15, the news is copied and 15 noted; a second call compares 15 with 15 and
  // does nothing.
  const float mine = std::max({m_lastSharedKnowledgeTime, m_lastSeenTime, m_damageKnowledge.time});
  const float theirs = std::max(other->m_lastSeenTime, other->m_damageKnowledge.time);
  if (mine < theirs) {
    const bool seen = other->IsFlagSet(KNOW_HAS_SEEN);
    SetFlag(KNOW_HAS_SEEN, seen);
    if (seen)
      m_owner->SetStateFlag(gmCreatureAI::AISTATE_KNOWS_TARGET_POSITION);
    else
      m_owner->ClearStateFlag(gmCreatureAI::AISTATE_KNOWS_TARGET_POSITION);
    m_awareness = Awareness_Lost;
    m_lastSharedKnowledgeTime = theirs;
    // The other's guess offset is taken out before the own one goes in, so offsets do not pile up
    // as knowledge passes from creature to creature.
    m_lastKnownPosition = other->m_lastKnownPosition - other->m_positionGuessOffset;
    if (offset != nullptr) {
      m_positionGuessOffset = *offset;
      m_lastKnownPosition += *offset;
    }
    m_lastKnownOrientation = other->m_lastKnownOrientation;
  }
  // When this creature's own news is more than 7 seconds newer, it speaks its line for a received
  // squad alert. The actor supplies the position and the static data the sound, so both must
  // exist.
  if (mine - theirs > 7.0f && m_owner->GetActor() != nullptr && m_owner->StaticData() != nullptr)
    gmCreatureMessageManager::PlayVoiceLine(
        m_owner->StaticData()->GetCreatureMessageReceivedSoundID(gmCreatureMessage::MSG_SQUAD_ALERT),
        m_owner->GetActor()->GetSensorPosition());
}

// Creatures that are neither active nor suspended take no notice of damage.
void gmKnowledgeModel::TakeDamage(const gmDamageDetails& details) {
  if (!m_owner->IsStatus(gmCreatureBase::Status_Active | gmCreatureBase::Status_Suspended)) return;
  const float maxHealth = m_owner->GetMaxHealth();
  m_damageKnowledge.Record(details, maxHealth, m_owner->GetTraits().GetBigHitFraction(), gmKnowledgeModelImpl::Now());
  // A maximum health of 0 counts as no loss, which avoids the division.
  const float fraction = maxHealth > 0.0f ? gmKnowledgeModelImpl::Clamp(details.amount / maxHealth, 0.0f, 1.0f) : 0.0f;
  // Measured against the configured aggression, not the present one: losing a quarter of the
  // health at a configured 50 costs 12.5 points.
  m_aggression -= fraction * static_cast<float>(gmCreatureDataManager::GetInteger(m_owner, DataElement_Aggression, 50));
  m_aggression = gmKnowledgeModelImpl::Clamp(m_aggression, 0.0f, 100.0f);
}

// Kept apart from real damage: a blocked attack does not count in TimeSinceLastHit, so it raises
// neither suppression nor the hit share of the threat, and aggression is not touched.
void gmKnowledgeModel::RecordBlockedAttack(const gmDamageDetails& details) {
  m_blockedAttack.Record(details, m_owner->GetMaxHealth(), m_owner->GetTraits().GetBigHitFraction(),
                         gmKnowledgeModelImpl::Now());
}

// The time must come from gmGameTime's clock, from which UpdateThreatLevel subtracts it. A
// negative time would make GetLastAttackKnowledge report no attack.
void gmKnowledgeModel::RecordAttack(int type, float gameTime) {
  m_lastAttack.type = type;
  m_lastAttack.time = gameTime;
  const int id = m_owner->GetInitialData() != nullptr ? m_owner->GetInitialData()->GetObjectID() : -1;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmKnowledgeModel.attacked %d %d at %.3f\n", id, type,
                                                              static_cast<double>(gameTime)));
}

// --- messages ---

void gmKnowledgeModel::StoreMessage(const gmCreatureMessageHandle& handle) {
  gmCreatureMessage message;
  handle.GetMessage(message);
  bool stored = false;
  for (int i = 0; i < c_messageSlots && !stored; ++i) {
    if (!m_messageSlotUsed[i]) continue;
    gmCreatureMessage queued;
    m_messages[i].GetMessage(queued);
    if (queued.type == message.type) {
      m_messages[i] = handle;
      stored = true;
    }
  }
  if (!stored) {
    // Slots are taken in turn whether or not they are still in use, so when all are waiting a
    // message of a further type pushes one out.
    m_messages[m_nextMessageSlot] = handle;
    m_messageSlotUsed[m_nextMessageSlot] = true;
    m_nextMessageSlot = (m_nextMessageSlot + 1) % c_messageSlots;
  }
  // Only the overall combat time starts again; the separate totals for robot and vehicle form run
  // on.
  if (message.type == gmCreatureMessage::MSG_TRANSFORMED) m_combatTime = 0.0f;
  // An order to attack gives a fleeing creature a fixed aggression, whatever it had left. The next
  // Update holds it within 0 to 100.
  if (message.type == gmCreatureMessage::MSG_SQUAD_ATTACK && m_owner->IsStateFlagSet(gmCreatureAI::AISTATE_FLEEING))
    m_aggression = 10.0f + static_cast<float>(gmCreatureDataManager::GlobalData(DataElement_BadBotFleeAggressionValue));
}

bool gmKnowledgeModel::ReceivedMessage(gmCreatureMessage::Type type, bool consume) {
  gmCreatureMessage out;
  return ReceivedMessage(type, out, consume);
}

// When no message of the type is waiting, `out` is left untouched. Consuming frees the slot but
// does not move the place where StoreMessage writes next.
bool gmKnowledgeModel::ReceivedMessage(gmCreatureMessage::Type type, gmCreatureMessage& out, bool consume) {
  for (int i = 0; i < c_messageSlots; ++i) {
    if (!m_messageSlotUsed[i]) continue;
    gmCreatureMessage queued;
    m_messages[i].GetMessage(queued);
    if (queued.type != type) continue;
    out = queued;
    if (consume) m_messageSlotUsed[i] = false;
    return true;
  }
  return false;
}

void gmKnowledgeModel::ClearMessageQueue() {
  // The handles themselves stay in place; they are not read again, because StoreMessage and
  // ReceivedMessage skip slots that are not marked as used.
  for (bool& used : m_messageSlotUsed) used = false;
  m_nextMessageSlot = 0;
}

// False for an opponent that is not a gmMorphonCreature, such as another AI creature, and when
// there is no opponent at all.
bool gmKnowledgeModel::OpponentInState(int state) const {
  const auto* robot = dynamic_cast<const gmMorphonCreature*>(GetEnemyInterest());
  return robot != nullptr && robot->GetCurrentStateIndex() == state;
}
