// The mind of the jet sniper and the jet laser, one class for both, chosen by the placement's
// "BehaviourType": 0 the sniper, who scans for its opponent from its snipe node and snipes with its charged
// beam; 1 the jet laser, who patrols a network of command nodes (type mask 0x2600, the one nearest its place
// within its "VisibleRange") and attacks with laser bursts and circle strafes; 2 a jet laser launched from
// the carrier boss, who flies out ahead and on in legs about the player until its opponent comes within 50
// units, and then fights. Any other value is fatal when the
// creature is made, naming the object and the value. Its decisions are a machine of modes, each choosing when
// the current goal changes.
//
// Each change is told on the debug output, with the creature's object id:
//   "gmCreatureJetSniper: <id> mode <name>"
//   "gmCreatureJetSniper: <id> strafes left|right from (x, y, z)"   (each circle strafe as it starts)
//   "gmCreatureJetSniper: <id> beam on the robot at (x, y, z)" and "... beam off the robot" as its rifle's beam
//   comes to rest on its enemy and leaves it
//   "gmCreatureJetSniper: <id> struck on its \"<body part>\" for <amount> at (x, y, z)"  (a hit on one of the
//   body's hit locations, "collision/HitLocation/HitLocation_JetSniper")
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/creature/GM_AIGoalParameters.h"
#include "game/enemies/soldiers/GM_CreatureShadeling.h"

#include <cstdint>
#include <vector>

class gmActorJetSniper;
class gmCommandNode;

class gmCreatureJetSniper : public gmCreatureShadeling {
 public:
  static constexpr std::uint64_t c_creatureType = 0x40000ull;
  enum Behaviour : int { Behaviour_Sniper = 0, Behaviour_JetLaser = 1, Behaviour_JetLaserFromBoss = 2 };
  // Bits of the behaviour word.
  static constexpr std::uint32_t c_jetLaser = 0x1u;
  static constexpr std::uint32_t c_launchPending = 0x2u;
  static constexpr std::uint32_t c_squadCalled = 0x4u;
  static constexpr std::uint32_t c_patrolNodeTypes = 0x2600u;
  static constexpr std::uint32_t c_snipeNodeTypes = 0x20000u;
  static constexpr int c_defaultVisibleRange = 250;
  // The knowledge model's sniping sensor ranges; it knows where its opponent is.
  static constexpr std::uint32_t c_snipingSensors = 0x80u;
  static constexpr std::uint32_t c_knowsWhere = 0x8u;
  static constexpr float c_launchDistanceSquared = 2500.0f;
  static constexpr float c_searchValue = 50.0f;
  static constexpr int c_beamSound = 130;
  static constexpr int c_knockDownAction = 20;

  enum Mode : int {
    Mode_None = 0,
    Mode_Dying,
    Mode_Sniping,
    Mode_Scanning,
    Mode_SpawningFromHullox,
    Mode_Search,
    Mode_Combat,
    Mode_Patrolling,
  };
  using ModeFunction = void (gmCreatureJetSniper::*)(float dt);

  explicit gmCreatureJetSniper(const dbObject* object);
  ~gmCreatureJetSniper() override;

  void TakeDamage(const gmDamageDetails& details) override;
  // The name of the lowest body part of a hit's body-part bits; null for none.
  static const char* BodyPartName(std::int32_t bodyPart);
  void DoKill(bool announce) override;
  void OnKnockDownFinished() override;
  void UpdateDecisionLogic(float dt) override;
  void UpdateGoals(float dt) override;
  void SetupCreatureTraits() override;
  void SetupInitialState() override;

  // For the goals.
  void ActivateSnipingSensorRanges();
  void DeactivateSnipingSensorRanges();
  void SetSniperBeam(float length);
  bool TrackEnemyInterest();
  bool TrackPosition(const mlVector3D& point, float rate);
  bool CanTrackPosition(const mlVector3D& point);
  bool HasTrackedToPosition() const;
  bool IsTargetingEnemyInterest() const;
  void StopTracking();
  static const std::vector<gmCommandNode*>* GetSnipeNodes() { return s_SnipeNodes; }
  static int GetSnipeNodeUsers() { return s_snipeNodeUsers; }
  const std::vector<gmCommandNode*>& GetPatrolNodes() const { return m_patrolNodes; }

  std::uint32_t GetBehaviourFlags() const { return m_behaviourFlags; }
  bool IsSniper() const { return (m_behaviourFlags & c_jetLaser) == 0; }
  Mode GetMode() const;
  static const char* ModeName(Mode mode);
  unsigned GetTrackingVoice() const { return m_trackingVoice; }
  gmCommandNode* GetHeldNode() const { return m_heldNode; }
  void SetHeldNode(gmCommandNode* node) { m_heldNode = node; }

  void SetPatrollingMode();
  void DyingMode(float dt);
  void SnipingMode(float dt);
  void ScanningMode(float dt);
  void SpawningFromHulloxMode(float dt);
  void SearchMode(float dt);
  void CombatMode(float dt);
  void PatrollingMode(float dt);

 private:
  gmActorJetSniper* Body() const;
  void GoToCombat(bool flag);
  void GoToSearch();
  void SetMode(ModeFunction mode);
  void StopTrackingSound();
  void ReleaseHeldNode();
  void ReportChanges();
  // Shared by every sniper: built by the first one that finds it missing, deleted by the last one destroyed.
  static std::vector<gmCommandNode*>* s_SnipeNodes;
  static int s_snipeNodeUsers;

  std::uint32_t m_behaviourFlags = 0;
  ModeFunction m_mode = nullptr;
  gmCommandNode* m_heldNode = nullptr;
  std::vector<gmCommandNode*> m_patrolNodes;
  unsigned m_trackingVoice = 0;
  bool m_usesSnipeNodes = false;
  int m_reportedStrafes[2] = {0, 0};
  bool m_reportedOnTarget = false;
  gmAIGoalParameters m_goalParameters;
};
