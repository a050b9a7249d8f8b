// What an AI creature knows of its opponent and of its own situation: whether it sees the opponent (view
// cone, ranges, line of sight, stealth), where the opponent was last known to be and for how long that is
// remembered, the sound it heard, the damage it took and the attacks it blocked, the five latest messages
// by type, and its aggression, suppression, threat and ideal fighting distance. The opponent is the enemy
// of interest when one is set, else the first player's creature. Times are creature game times (seconds).
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/creature/GM_BlockedAttackKnowledge.h"
#include "game/ai/creature/GM_CreatureDamageKnowledge.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_CreatureMessageHandle.h"
#include "game/ai/creature/GM_LastKnownPlayerPosition.h"
#include "game/ai/goals/GM_AIOpportunity_Backup.h"
#include "game/ai/goals/GM_AIOpportunity_Cover.h"

#include <cstdint>

class gmCommandNode;
class gmCreatureAI;
class gmCreatureBase;
class gmDamageDetails;
class gmPathEstimator;
class gmPathfindSector;

class gmKnowledgeModel {
 public:
  enum Flags : std::uint32_t {
    KNOW_IN_VIEW = 0x1,
    KNOW_CAN_SEE = 0x2,
    KNOW_CAN_SHOOT = 0x4,
    KNOW_HAS_SEEN = 0x8,
    KNOW_HEARD_SOUND = 0x10,
    KNOW_IMPORTANT_SOUND = 0x20,
    KNOW_ENEMY_IN_ACTIVE_RANGE = 0x40,
    KNOW_LONG_RANGE_VIEW = 0x80,
  };
  enum Awareness : int {
    Awareness_Unaware = 1,
    Awareness_Lost = 2,
    Awareness_Aware = 4,
  };
  static constexpr int c_messageSlots = 5;
  static constexpr float c_audibleMemoryDuration = 15.0f;
  static constexpr float c_neverTime = -10000.0f;
  static constexpr float c_farPast = -3.4028235e37f;
  static constexpr float c_unset = 3.4028235e37f;
  // How long after the last sighting the opponent still counts as seen.
  static constexpr float c_seenGrace = 1.0f;
  // A position learnt without a sighting is dated this far back, so that it never counts as seen.
  static constexpr float c_unseenAge = 1.1f;
  static constexpr float c_playerSpottedArtilleryRange = 400.0f;
  static constexpr std::uint64_t c_artilleryGuyType = 0x8000ull;
  static constexpr std::uint64_t c_mediumGruntType = 0x800ull;
  static constexpr std::uint64_t c_jetBikeType = 0x400000000ull;
  static constexpr std::uint64_t c_silentSpotterTypes = 0x500000000ull;
  static constexpr std::uint64_t c_playerType = 0x2ull;
  // The player robot's car and ragdoll states.
  static constexpr int c_robotCarState = 8;
  static constexpr int c_robotRagdollState = 10;

  // The projectile last reported near the creature.
  struct ProximalProjectile {
    gmCreatureBase* shooter = nullptr;
    const gmPathEstimator* estimator = nullptr;
    float time = 0.0f;
    mlVector3D position = mlVector3DZero;
    mlVector3D direction = mlVector3DZero;
    mlVector3D predicted = mlVector3DZero;
  };
  // A last-attack record: the player's weapon fire writes it (kind and game time).
  struct LastAttack {
    std::int32_t type = 1;
    float time = -1.0f;
  };

  explicit gmKnowledgeModel(gmCreatureAI* owner);
  gmKnowledgeModel(const gmKnowledgeModel&) = delete;
  gmKnowledgeModel& operator=(const gmKnowledgeModel&) = delete;

  // Reset, then the creature's tuning.
  void Initialise();
  void Reset();
  // One knowledge pass.
  void Update(float dt);

  // Queries.
  bool CanSeePlayer() const;
  bool CanShootTarget() const;
  bool InsideCombatRange(float margin) const;
  float IdealDistanceFromEnemy() const { return m_idealDistance; }
  float IdealAngleToMove() const;
  float GetMaxThreatLevel() const { return 100.0f; }
  gmCreatureBase* GetEnemyInterest() const;
  bool MindfulOfTarget() const { return m_awareness >= Awareness_Lost; }
  bool BeingTargetted() const;
  float TimeSinceLastHadPlayerInSight() const;
  float GetTimeSinceLastKnewPlayerPosition() const { return TimeSinceLastHadPlayerInSight(); }
  float TimeSinceLastHit() const;
  bool TookDamageFromEnemy(float window, bool consume);
  bool NeedToReactToAttack(bool consume);
  bool NeedToReactToSound(bool consume);
  const mlVector3D& LastKnownSoundPosition() const { return m_lastSoundPosition; }
  gmPathfindSector* LastValidSector() const { return m_currentSector != nullptr ? m_currentSector : m_previousSector; }
  ProximalProjectile* GetProximalProjectile() { return &m_proximalProjectile; }
  // Each answers its own record once that record has been written (time 0 or later); null before.
  LastAttack* GetLastAttackKnowledge();
  gmBlockedAttackKnowledge* GetLastBlockedAttackKnowledge();
  bool OpponentIsStealthed() const;
  // Whether the opponent is the player robot in that robot state.
  bool OpponentInState(int state) const;
  bool TargetIsUsingEvasionAbility() const;
  mlVector3D OpponentTargetOffset() const;
  bool IsTargetWithinVisibleRange(const gmCreatureBase& target) const;

  // Changes from outside.
  // A sound heard at `position`; the sound layer calls it for creatures in hearing range.
  void AlertToSound(const mlVector3D& position, bool important, float loudness, float distanceSq);
  void GuessOpponentPosition(const mlVector3D& position);
  void PlayerPositionCheat(bool know);
  void ShareKnowledge(const gmKnowledgeModel* other, const mlVector3D* offset);
  void TakeDamage(const gmDamageDetails& details);
  void RecordBlockedAttack(const gmDamageDetails& details);
  // An attack aimed at the creature: its kind and the game time (not the creature time) it came. A debug line
  // "gmKnowledgeModel.attacked <id> <kind> at <time>" says so.
  void RecordAttack(int type, float gameTime);

  // The message queue.
  void StoreMessage(const gmCreatureMessageHandle& handle);
  bool ReceivedMessage(gmCreatureMessage::Type type, bool consume);
  bool ReceivedMessage(gmCreatureMessage::Type type, gmCreatureMessage& out, bool consume);
  void ClearMessageQueue();

  // The sound layer's hooks (the creature system's hearers and AlertToSound): set while `on`.
  static void RegisterSoundHooks(bool on);

  std::uint32_t GetFlags() const { return m_flags; }
  bool IsFlagSet(std::uint32_t flag) const { return (m_flags & flag) != 0; }
  void SetFlag(std::uint32_t flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
  int GetAttentionLevel() const { return m_awareness; }
  void SetAttentionLevel(int awareness) { m_awareness = awareness; }
  const mlVector3D& GetOpponentPosition() const { return m_lastKnownPosition; }
  void SetOpponentPosition(const mlVector3D& position) { m_lastKnownPosition = position; }
  // How the opponent was turned when last seen.
  const mlQuaternion& GetOpponentOrientation() const { return m_lastKnownOrientation; }
  void SetOpponentOrientation(const mlQuaternion& orientation) { m_lastKnownOrientation = orientation; }
  float GetEnemyInterestCountdown() const { return m_enemyInterestTime; }
  void SetEnemyInterestCountdown(float seconds) { m_enemyInterestTime = seconds; }
  gmLastKnownPlayerPosition* GetLastKnownPlayerPosition() { return &m_lastKnownPlayerPosition; }
  gmCreatureAI* GetOwner() const { return m_owner; }

  // Read directly by the sound layer, goals and decision logic.
  // The creature's friends (updated after the cover opportunity).
  gmAIOpportunity_Backup m_backupOpportunity;
  gmCommandNode* m_patrolNode = nullptr;
  float m_searchTime = 0.0f;
  std::uint32_t m_flags = KNOW_ENEMY_IN_ACTIVE_RANGE;
  float m_lastSpottedBroadcastTime = c_farPast;
  float m_lastCouldShootTime = 0.0f;
  float m_soundLoudness = 0.0f;
  float m_soundAge = 0.0f;
  float m_visibleRangeSq = 10000.0f;
  float m_viewConeCos = 0.0f;
  float m_hearingRangeSq = 8100.0f;
  float m_combatRange = 100.0f;
  float m_communicationRange = 50.0f;
  float m_awarenessRangeSq = 1600.0f;
  float m_memoryDuration = 15.0f;
  float m_lastSeenTime = c_neverTime;
  float m_lastSharedKnowledgeTime = c_neverTime;
  float m_aggression = 50.0f;
  float m_suppression = 0.0f;
  float m_enemyInterestTime = 0.0f;
  float m_opponentStillness = 0.0f;
  float m_resetTime = 0.0f;
  float m_distanceToEnemy = 0.0f;
  float m_previousDistanceToEnemy = 0.0f;
  float m_distanceToEnemySq = 0.0f;
  float m_idealDistance = 50.0f;
  float m_threatLevel = 0.0f;
  float m_maxSearchTime = 90.0f;
  float m_lastUpdateTime = 0.0f;
  float m_stealthAwarenessTimer = -1.0f;
  mlVector3D m_lastSoundPosition = mlVector3DZero;
  mlVector3D m_lastKnownPosition = mlVector3DZero;
  mlVector3D m_positionGuessOffset = mlVector3DZero;
  mlVector3D m_lastKnownVelocity = mlVector3DZero;
  mlQuaternion m_lastKnownOrientation = mlQuaternionIdentity;
  gmCreatureBase* m_enemyInterest = nullptr;
  float m_combatTimeAsVehicle = 0.0f;
  float m_combatTimeAsRobot = 0.0f;
  float m_combatTime = 0.0f;
  gmCreatureDamageKnowledge m_damageKnowledge;
  LastAttack m_lastAttack;
  gmBlockedAttackKnowledge m_blockedAttack;
  gmPathfindSector* m_currentSector = nullptr;
  gmPathfindSector* m_previousSector = nullptr;
  int m_awareness = Awareness_Unaware;
  // Where it could take cover.
  gmAIOpportunity_Cover m_coverOpportunity;

 private:
  void UpdateVisibility(float dt);
  void AlterAwarenessBasedOnStealth(float dt);
  void UpdateThreatLevel();
  void UpdateEnemyInterest(float dt);
  // A debug line "gmKnowledgeModel.targetted <id> <0|1>" each time BeingTargetted changes its answer.
  void ReportTargetted();
  // The navigation sector the owner stands in (the actor's sector is the knowledge model's).
  void UpdateSector();
  void Forget();
  // The opponent as it is seen: null without one or without a body to see.
  gmCreatureBase* VisibleOpponent() const;

  gmCreatureAI* m_owner;
  gmCreatureMessageHandle m_messages[c_messageSlots];
  bool m_messageSlotUsed[c_messageSlots] = {};
  int m_nextMessageSlot = 0;
  ProximalProjectile m_proximalProjectile;
  gmLastKnownPlayerPosition m_lastKnownPlayerPosition;
  bool m_reportedTargetted = false;
};
