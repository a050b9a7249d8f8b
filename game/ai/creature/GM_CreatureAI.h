// A creature that thinks: every enemy soldier, vehicle, turret and boss. On top of the creature base it
// keeps a 64-bit word of state flags, 23 goal slots with one current goal, a plan of pooled actions whose
// front one is performed, a knowledge model of its opponent, squad membership, a melee token, creature
// traits and an optional stealth suit. The creature system drives it through separate passes (knowledge,
// decision logic, behaviour, actor, death check, suspended update, orientation); its body comes from the
// actor pool its class names.
#pragma once
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_StealthSuit.h"
#include "game/ai/actions/GM_AIActionType.h"
#include "game/ai/creature/GM_AiGoalType.h"
#include "game/weapons/traits/GM_CreatureTraits.h"
#include "game/ai/creature/GM_KnowledgeModel.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class gmActorEvenSimpler;
class gmAIAction;
class gmAIGoal;
class gmAIGoalParameters;
class gmDamageDetails;
class gmCreatureSpawnerBalanced;
class gmSquad;

class gmCreatureAI : public gmCreatureBase {
 public:
  // State flags. Bits not named here are set and tested by the creature types alone.
  static constexpr std::uint64_t AISTATE_INITIAL = 0x1ull;
  static constexpr std::uint64_t AISTATE_PATROL = 0x2ull;
  static constexpr std::uint64_t AISTATE_FLEEING = 0x4ull;
  static constexpr std::uint64_t AISTATE_SEARCH = 0x8ull;
  static constexpr std::uint64_t AISTATE_COMBAT = 0x20ull;
  static constexpr std::uint64_t AISTATE_KAMIKAZE = 0x40ull;
  static constexpr std::uint64_t AISTATE_ALERT = 0x200ull;
  static constexpr std::uint64_t AISTATE_TRANSFORMING = 0x400ull;
  static constexpr std::uint64_t AISTATE_VEHICLE_FORM = 0x800ull;
  static constexpr std::uint64_t AISTATE_ROBOT_FORM = 0x1000ull;
  static constexpr std::uint64_t AISTATE_DYING = 0x2000ull;
  static constexpr std::uint64_t AISTATE_PUNCHING = 0x4000ull;
  static constexpr std::uint64_t AISTATE_AIRBORNE = 0x8000ull;
  static constexpr std::uint64_t AISTATE_SHIELDING = 0x20000ull;
  static constexpr std::uint64_t AISTATE_MOVING = 0x40000ull;
  static constexpr std::uint64_t AISTATE_MELEE = 0x100000ull;
  static constexpr std::uint64_t AISTATE_DROPPING = 0x200000ull;
  static constexpr std::uint64_t AISTATE_KNOWS_TARGET_POSITION = 0x400000ull;
  static constexpr std::uint64_t AISTATE_FLYING = 0x1000000ull;
  static constexpr std::uint64_t AISTATE_CROUCHING = 0x40000000ull;
  // Carried by a carrier (the knowledge pass then sets AISTATE_TRANSPORTED).
  static constexpr std::uint64_t AISTATE_CARRIED = 0x80000000ull;
  static constexpr std::uint64_t AISTATE_SCRIPTED = 0x200000000ull;
  static constexpr std::uint64_t AISTATE_FLEEING_EXPLOSION = 0x400000000ull;
  static constexpr std::uint64_t AISTATE_TRANSPORTED = 0x800000000ull;
  static constexpr std::uint64_t AISTATE_MELEE_COMBO = 0x1000000000ull;

  static constexpr std::uint64_t AISTATE_EXCLUSIVE_MASK = 0x58C00012Aull;
  static constexpr std::uint64_t AISTATE_ALERT_MASK = 0x40C000028ull;
  static constexpr std::uint64_t AISTATE_PERSISTENT_MASK = 0xA00000000ull;

  static constexpr std::uint64_t CREATURE_TYPE_AI_MASK = 0x79D0FFC00ull;
  static constexpr std::uint64_t c_bossTypes = 0x9C000000ull;
  static constexpr std::uint64_t c_jetSniperType = 0x40000ull;
  // Who says which alert line when the alert flag rises.
  static constexpr std::uint64_t c_smallGruntTypes = 0xC00ull;
  static constexpr std::uint64_t c_otherSoldierTypes = 0x7F000ull;
  static constexpr int c_smallGruntAlertSound = 3;
  static constexpr int c_otherSoldierAlertSound = 2;
  static constexpr int c_planRoom = 6;
  static constexpr float c_friendKilledRadius = 100.0f;
  // A guard goal of a marked creature holds it at least this long (seconds).
  static constexpr float c_leastGuardTime = 10.0f;
  static constexpr std::uint64_t c_sargeType = 0x10000ull;
  static constexpr std::uint64_t c_shieldArmType = 0x20000ull;
  static constexpr std::uint64_t c_guerrillaType = 0x80000ull;
  static constexpr std::uint64_t c_heavyGruntType = 0x1000ull;
  static constexpr std::uint64_t c_playerRobotType = 0x2ull;
  static constexpr std::uint64_t c_mannedTurretType = 0x100000000ull;
  // Heavy grunts, spider tanks and artillery guys: a combo's last hit does not knock them down.
  static constexpr std::uint64_t c_heavyKnockDownTypes = 0xB000ull;
  static constexpr std::uint64_t c_sentryDroneType = 0x1000000ull;
  // Damage that still reaches a creature being knocked down, dying or dropping.
  static constexpr std::uint32_t c_damageThroughFilter = 0x8 | 0x10 | 0x20 | 0x100 | 0x200 | 0x800 | 0x1000 | 0x2000 | 0x4000;
  static constexpr float c_shieldFactor = 0.25f;
  static constexpr float c_sargeShieldFactor = 0.33f;
  static constexpr int c_painSound = 351;
  static constexpr float c_knockDownThreshold = 20.0f;
  static constexpr float c_meleeReactionLimit = 32.0f;
  static constexpr float c_meleeReactionFraction = 0.1f;
  static constexpr float c_explosiveDeathForce = 25.0f;
  static constexpr int c_defaultLastComboHit = 3;
  static constexpr int c_reactionKnockDown = 2;
  // The punch rule: a probe 5 ahead must come within 3.5 of the opponent.
  static constexpr float c_punchProbe = 5.0f;
  static constexpr float c_punchRangeSquared = 12.25f;
  static constexpr float c_projectileReportAge = 0.2f;
  static constexpr float c_explosionRadius = 16.0f;
  static constexpr int c_sargeSquadCommand = 41;

  // Pass counters, one per creature-system pass.
  enum Hook : int {
    Hook_UpdateKnowledgeModel,
    Hook_UpdateDecisionLogic,
    Hook_UpdateBehaviour,
    Hook_UpdateActor,
    Hook_CheckForDeath,
    Hook_UpdateSuspended,
    Hook_NormaliseActorOrientation,
    Hook_Count,
  };

  // `actorPool`: the name of the actor pool its bodies come from.
  gmCreatureAI(const dbObject* object, std::uint64_t creatureType, const char* actorPool);
  ~gmCreatureAI() override;

  void Startup(const dbObject* object) override { gmCreatureBase::Startup(object); }
  // The whole frame in one call, for creatures outside the AI types (fatal for those).
  void Update(float dt) override;
  void HandleMessage(const gmCreatureMessageHandle& handle) override;
  gmActorPoolBase* GetActorPool() const override;

  virtual void OnKnockDownFinished() {}
  gmKnowledgeModel* GetKnowledgeModel() const { return m_knowledgeModel; }
  virtual void ValidateStateFlag() {}
  // The creature type's decision logic and its goal update; a type without them stands still.
  virtual void UpdateDecisionLogic(float dt);
  virtual void UpdateGoals(float) {}
  virtual bool CanPerformAction(gmAIActionType type);
  virtual void SetupCreatureTraits();
  virtual void SetAlert(bool alert);
  virtual bool IsAlert() const { return IsStateFlagSet(AISTATE_ALERT); }
  // The four bosses.
  virtual bool IsBoss() const { return IsOfCreatureType(c_bossTypes); }
  virtual bool ShouldMakeStealthSuitActive() const { return false; }
  // Every exclusive state cleared unless `state` sets it; alert exactly when `state` is an alert state.
  virtual void DoStateChange(std::uint64_t state);
  virtual void SetupInitialState() { m_stateFlags = AISTATE_INITIAL; }
  virtual void FleeExplosionDecisionLogic(float) {}
  virtual bool CanEvadeExplosions() const { return false; }

  // Damage: whether the hit counts, its impact, pain lines, and then the death or the reaction (hit
  // reaction, knock-down, impact on a raised shield).
  void TakeDamage(const gmDamageDetails& details) override;

  // Shared decision logic. The squad steps: the leader's (bit 0 of `tactics` asks for a pincer or a scatter
  // instead of a plain attack order) and the subordinate's; the switch between combat and search.
  void UpdateDecisionLogicSquadLeader(float dt, int tactics);
  void UpdateDecisionLogicSquadSubordinate(float dt);
  void DoCombatSearchLogicSquadMember(float dt);
  // A friend killed, a squad attack, an impact or a projectile (all four asked), the player seen, a sound.
  bool NeedToBecomeAlert(bool consume);
  void CheckForNearbyExplosions(float dt);
  // The punch rule for a creature about to move along `direction`.
  void CheckMovement(const mlVector3D& direction);
  bool IsCreatureAtPunchableHeight(const mlVector3D& position, gmCreatureBase* target, const mlVector3D& targetPosition);
  void StartKamikaze();

  // State flags.
  bool IsStateFlagSet(std::uint64_t mask) const { return (m_stateFlags & mask) != 0; }
  void SetStateFlag(std::uint64_t mask) { m_stateFlags |= mask; }
  void ClearStateFlag(std::uint64_t mask) { m_stateFlags &= ~mask; }
  // The word becomes `flags` plus the persistent flags that were set.
  void SetStateFlagExclusive(std::uint64_t flags) { m_stateFlags = flags | (m_stateFlags & AISTATE_PERSISTENT_MASK); }
  std::uint64_t GetStateFlags() const { return m_stateFlags; }
  std::uint64_t GetPreviousStateFlags() const { return m_previousStateFlags; }

  // Goals.
  // Makes the goal of slot `type` current (fatal for an empty slot); see the goal switch.
  void SetCurrentGoal(gmAiGoalType type, const gmAIGoalParameters* params, bool playSound);
  gmAiGoalType GetCurrentGoalType() const { return m_currentGoal; }
  // The goal of the slot, or null (also for AIGOAL_NONE).
  gmAIGoal* GetGoal(gmAiGoalType type) const;
  gmAIGoal* GetCurrentGoal() const { return GetGoal(m_currentGoal); }
  void ResetGoals();

  // The plan.
  void AddToPlan(gmAIAction* action) { m_plan.push_back(action); }
  void AddToFrontOfPlan(gmAIAction* action) { m_plan.insert(m_plan.begin(), action); }
  gmAIAction* GetCurrentAction() const { return m_plan.empty() ? nullptr : m_plan.front(); }
  gmAIAction* GetActionInPlanAt(unsigned int i) const { return m_plan[i]; }
  int GetPlanSize() const { return static_cast<int>(m_plan.size()); }
  bool CurrentlyPerformingAction(gmAIActionType type) const;
  void PlanPopFront();
  // The front action is done: released and removed. Fatal when `action` is not the front.
  void FinishedAction(gmAIAction* action);
  // Releases every action, except (with `releaseAll` false) alerts, attacks and drops from the sky, which
  // are put back at the front in reverse order.
  void ClearPlan(bool releaseAll);
  // The same, keeping the reactions: melee hit reactions, knock-downs, drops from the sky and deaths.
  void ClearPlanExceptReactions();
  // Where the plan will leave the creature.
  mlVector3D GetLastPlannedPosition() const;
  void TracePlan() const {}

  // Stops the actor's commands, clears the plan, resets every goal and gives the melee token back.
  void ResetBehaviour(bool releaseAll);

  // Squads.
  bool IsInASquad() const { return m_squad != nullptr; }
  bool LeadsASquad() const;
  bool IsSubordinateInASquad() const { return IsInASquad() && !LeadsASquad(); }
  void LeaveSquad();
  gmSquad* GetSquad() const { return m_squad; }
  int GetSquadIndex() const { return m_squadIndex; }

  // The melee token of the level's melee token system: asked only while none is held, given back only when
  // one is.
  bool RequestMeleeToken();
  void ReleaseMeleeToken();
  bool HasMeleeToken() const { return m_hasMeleeToken; }

  // Takes `suit` (null ignored), deleting the old one.
  void EquipStealthSuit(gmStealthSuit* suit);
  gmStealthSuit* GetStealthSuit() const { return m_stealthSuit; }
  const gmCreatureTraits& GetTraits() const { return m_traits; }
  gmCreatureTraits& GetTraits() { return m_traits; }
  // The creature's full actor; null without one or while its body is a placeholder.
  gmActorEvenSimpler* GetFullActor() const { return m_actor; }
  bool PositionInsideActiveRange(const mlVector3D&) const { return true; }
  // How fast the creature's placeholder moves while suspended, units per second.
  float GetMovementSpeed() const { return m_movementSpeed; }
  void SetMovementSpeed(float speed) { m_movementSpeed = speed; }

  // The balanced spawner that let the creature out under script control, told when it is out of play.
  void SetBunkerSpawner(gmCreatureSpawnerBalanced* spawner) { m_spawner = spawner; }
  gmCreatureSpawnerBalanced* GetBunkerSpawner() const { return m_spawner; }
  // Out of the bunker: the spawner may let out the next, and the creature forgets it.
  void LeftBunker();

  // The creature system's passes.
  void UpdateKnowledgeModel(float dt);
  void UpdateBehaviour(float dt);
  void UpdateActor(float dt);
  // A body without health left: the creature starts dying, tells its parent, records its death in the
  // morgue and is killed.
  void CheckForDeath(float dt);
  // Jet snipers only: the front action and the current goal go on while suspended.
  void UpdateSuspended(float dt);
  void NormaliseActorOrientation(float dt);

  const std::string& GetActorPoolName() const { return m_actorPoolName; }
  int GetHookCount(Hook hook) const { return m_hookCounts[hook]; }
  float GetHookTime(Hook hook) const { return m_hookTimes[hook]; }
  void ResetHookCounts();

 protected:
  void DoInitialise() override;
  void DoUninitialise() override;
  void DoSuspend() override;
  void DoResume() override;
  void DoKill(bool announce) override;
  void SetActor(gmActorBase* actor) override;
  // Records the squad slot `AddMember` gave (a full squad's -1 leaves the creature out of squads).
  void JoinedSquad(gmSquad* squad, int slot);
  // Creature types fill their goal slots in their constructors; the creature owns the goal.
  void SetGoal(gmAiGoalType type, gmAIGoal* goal);
  // Empties a slot without destroying its goal and returns the goal (for a goal that fills several slots).
  gmAIGoal* TakeGoal(gmAiGoalType type);
  void Count(Hook hook, float dt) {
    ++m_hookCounts[hook];
    m_hookTimes[hook] = dt;
  }

 private:
  void ExitCurrentGoal();
  // Releases the plan's actions but those `keep` answers true for, which go back in front in reverse order.
  template <typename Keep>
  void ClearPlanKeeping(Keep keep);

  // The alert reaction: behaviour reset, the alert and a short wait planned, the actor alert.
  void AlertReaction();
  // Tells the squad's leader, after half a second to a second, that this member is alert; without a squad a
  // debug line says so instead.
  void ReportAlertToLeader(const char* step);
  // The death of step 11 of the damage reaction.
  void StartDeath(gmDamageDetails& copy);

  std::array<gmAIGoal*, AIGOAL_NONE> m_goals{};
  gmAiGoalType m_currentGoal = AIGOAL_NONE;
  gmCreatureTraits m_traits;
  std::uint64_t m_stateFlags = AISTATE_INITIAL;
  std::uint64_t m_previousStateFlags = AISTATE_INITIAL;
  std::vector<gmAIAction*> m_plan;
  gmActorEvenSimpler* m_actor = nullptr;
  gmKnowledgeModel* m_knowledgeModel = nullptr;
  gmStealthSuit* m_stealthSuit = nullptr;
  gmSquad* m_squad = nullptr;
  int m_squadIndex = -1;
  bool m_hasMeleeToken = false;
  gmCreatureSpawnerBalanced* m_spawner = nullptr;
  float m_movementSpeed = 1.0f;

  std::string m_actorPoolName;
  std::array<int, Hook_Count> m_hookCounts{};
  std::array<float, Hook_Count> m_hookTimes{};
};
