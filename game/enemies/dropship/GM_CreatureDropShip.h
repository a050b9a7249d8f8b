// The drop ship as a game object: placed in a level, it takes a drop-ship body from its pool while active,
// flies a route of command nodes and carries passengers (the creatures linked to it) in their drop slots. At
// a drop node it opens its doors and puts them down one by one, a delay apart; markers in the list split the
// load over several drop nodes; passengers may stay aboard and shoot; a ship of style 2 waits at the node,
// turning its loaded side to the player, until no shooter is left. When it explodes, whoever is aboard dies
// with it. It has no mind of its own.
#pragma once
#include "foundation/support/QOR_String.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/spawning/GM_CreatureSpawnerUtil.h"

#include <cstdint>
#include <vector>

class gmActorDropShip;
class gmCommandNode;

class gmCreatureDropShip : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x200000ull;
  static constexpr float c_defaultSpeed = 16.0f;
  // Hint bits of the route's nodes: drop here, end here (the ship goes), choose the link towards the player.
  static constexpr std::uint32_t c_dropNode = 0x10;
  static constexpr std::uint32_t c_endNode = 0x20;
  static constexpr std::uint32_t c_towardsPlayerNode = 0x10000;
  // Passenger kinds by type bits.
  static constexpr std::uint64_t c_heavyOrTank = 0x1000ull | 0x2000ull;
  static constexpr std::uint64_t c_shieldArm = 0x20000ull;
  static constexpr std::uint64_t c_mediumSoldier = 0x800ull;
  static constexpr std::uint64_t c_soldierKinds = 0x400ull | 0x800ull | 0x1000ull | 0x10000ull | 0x20000ull | 0x40000ull;
  static constexpr std::uint64_t c_spiderTank = 0x2000ull;
  static constexpr std::uint64_t c_notResumedOnSpawn = 0x5010FFC00ull;
  static constexpr int c_rearSlot = 4;
  static constexpr int c_bossSlot = 9;
  static constexpr int c_firstSquareSlot = 5;
  static constexpr int c_lastSquareSlot = 8;
  // The AI state bits the drop sets, clears and tests.
  static constexpr std::uint64_t c_stateAboard = 0x2000ull;
  static constexpr std::uint64_t c_stateDropping = 0x8000ull;
  static constexpr std::uint64_t c_stateArriving = 0x200000ull;
  static constexpr std::uint64_t c_stateDropped = 0x800000000ull;
  static constexpr std::uint32_t c_knowMayShoot = 0x4;
  static constexpr std::uint32_t c_knowEnemy = 0x1;
  static constexpr int c_actionAttack = 4;
  static constexpr int c_dropFromSkyState = 4;
  // The ship's own blast on its passengers.
  static constexpr int c_passengerHitType = 0x20;
  static constexpr int c_passengerWeaponType = 2;
  static constexpr float c_passengerHitSpeed = 1500.0f;
  static constexpr int c_empHitType = 0x100;
  static constexpr unsigned int c_empPowerLossPercent = 10;
  // Within 25 units of the player the waiting ship turns no more.
  static constexpr float c_turnRangeSquared = 625.0f;
  // The engine sounds and the camera shake.
  static constexpr int c_soundPriority = 5;
  static constexpr float c_shakeNear = 40.0f;
  static constexpr float c_shakeFar = 150.0f;
  static constexpr float c_carrySlerp = 0.01f;

  enum DroppingStyle : int { DroppingStyle_FlyBy = 0, DroppingStyle_StopAndDrop = 1, DroppingStyle_WaitAndAttack = 2 };
  enum gmDropCreatureBehavior : int {
    DropBehavior_Drop = 0,
    DropBehavior_StayAboard = 1,
    DropBehavior_ShootThenDrop = 2,
  };
  using Mode = void (gmCreatureDropShip::*)(float dt);

  explicit gmCreatureDropShip(const dbObject* object);
  ~gmCreatureDropShip() override;

  void TakeDamage(const gmDamageDetails& details) override;
  void Startup(const dbObject* object) override;
  void Update(float dt) override;
  gmActorPoolBase* GetActorPool() const override;
  bool ValidTarget() const override { return true; }
  bool GetTargetPosition(int index, mlVector3D& out) const override;
  int GetTargetPositionCount() const override { return 1; }

  // The modes.
  void InitialCruisingMode(float dt);
  void DoorsOpeningMode(float dt);
  void DropMode(float dt);
  void DelayMode(float dt);
  void PauseMode(float dt);
  void WaitAndAttackMode(float dt);
  void CarryChildrenAwayToDie(float dt);
  void NullMode(float dt);

  void DropIt();
  void PostSpawnDecision();
  void UpdateActorPosition(int entry);
  void UpdateShootingCreatures();
  void ActorDeathStartedCallback();
  void KillCreatureIfNecessary(int entry);
  void UpdateMovement(float dt);

  // The body's pose (the actor's body node's; the creature's own without an actor).
  mlVector3D GetBodyPosition() const;
  mlQuaternion GetBodyOrientation() const;
  bool InheritsMomentum() const { return m_inheritMomentum; }
  void SetInheritMomentum(bool inherit) { m_inheritMomentum = inherit; }

  Mode GetMode() const { return m_mode; }
  gmActorDropShip* GetShipActor() const { return m_shipActor; }
  gmCommandNode* GetNextNode() const { return m_nextNode; }
  gmCommandNode* GetCurrentNode() const { return m_currentNode; }
  bool IsDoorsOpening() const { return m_doorsOpening; }
  bool IsDropDone() const { return m_dropDone; }
  bool IsHolding() const { return m_holding; }
  int GetStartNodeLink() const { return m_startNodeLink; }
  int GetDropCursor() const { return m_dropCursor; }
  int GetSpawnedCount() const { return m_spawnedCount; }
  float GetDelayTimer() const { return m_delayTimer; }
  float GetDropDelay() const { return m_dropDelay; }
  int GetDroppingStyle() const { return m_droppingStyle; }
  float GetCruiseSpeed() const { return m_cruiseSpeed; }
  const qorString& GetDoorScheme() const { return m_doorScheme; }
  const qorString& GetBehaviorScheme() const { return m_behaviorScheme; }
  const std::vector<int>& GetSlots() const { return m_slots; }
  const std::vector<gmDropCreatureBehavior>& GetBehaviours() const { return m_behaviours; }
  const gmCreatureSpawnerUtil& GetPassengers() const { return m_passengers; }
  unsigned int GetFlightSound(int i) const { return m_flightSounds[i]; }
  unsigned int GetHoverSound() const { return m_hoverSound; }
  // The slot a passenger entry of that kind gets, from the scheme's character (-1: none) and a random side
  // door; a creature of null leaves the random door.
  static int ChooseSlot(const gmCreatureBase* creature, int schemeCharacter, int randomDoor, int randomSquare);

 protected:
  void DoInitialise() override;
  void DoUninitialise() override;
  void DoSuspend() override;
  void DoResume() override;
  void DoKill(bool announce) override;

 private:
  void CarryPassengers();
  void SpawnIfUninitialised(int entry);
  void OpenDoorsHere();
  // The ship's object id in its debug lines (-1 without placement data).
  int Id() const;
  void Finish();
  void FlyOn();
  void StopSounds();
  bool IsAlive(const gmCreatureBase* creature) const;
  gmCreatureBase* EntryCreature(int entry) const;

  gmCommandNode* m_nextNode = nullptr;
  gmCommandNode* m_currentNode = nullptr;
  bool m_doorsOpening = false;
  bool m_dropDone = false;
  int m_startNodeLink = -1;
  int m_dropCursor = 0;
  int m_spawnedCount = 0;
  float m_delayTimer = 0.0f;
  float m_dropDelay = 0.0f;
  bool m_holding = false;
  Mode m_mode = &gmCreatureDropShip::InitialCruisingMode;
  int m_droppingStyle = DroppingStyle_FlyBy;
  bool m_inheritMomentum = true;
  gmCreatureSpawnerUtil m_passengers;
  gmActorDropShip* m_shipActor = nullptr;
  float m_cruiseSpeed = c_defaultSpeed;
  qorString m_doorScheme;
  qorString m_behaviorScheme;
  std::vector<int> m_slots;
  std::vector<gmDropCreatureBehavior> m_behaviours;
  unsigned int m_flightSounds[2] = {0, 0};
  unsigned int m_hoverSound = 0;
  // The wanted heading last reported while waiting (radians; far off any heading before the first).
  float m_reportedHeading = 1000.0f;
};
