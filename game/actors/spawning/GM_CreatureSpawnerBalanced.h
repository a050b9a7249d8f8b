// A spawner that keeps up to a number of its creatures alive at once, each picked at random from its list,
// until it has spawned its total (-1: for ever) or its stop event fires; it dies with its last child. A
// bunker spawner lets each creature out through a door: the next waits until the door has closed (the
// spawn event's name with "_Finished") and the last one has walked out or died.
#pragma once
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/spawning/GM_CreatureSpawnerUtil.h"
#include "sound/game/GM_EventCallback.h"

class gmCreatureSpawnerBalanced : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x80ull;
  // The AI state flags a creature let out of a bunker starts with.
  static constexpr std::uint64_t c_bunkerStateFlags = 0x200000200ull;
  static constexpr const char* c_doorSuffix = "_Finished";

  explicit gmCreatureSpawnerBalanced(const dbObject* object);
  ~gmCreatureSpawnerBalanced() override;

  void Startup(const dbObject* object) override;
  void Update(float dt) override;
  // A child that died: one active child fewer.
  void HandleMessage(const gmCreatureMessageHandle& handle) override;

  void Activate(gmEvent* event);
  void StopSpawningCallback(gmEvent* event);
  void DoorCloseCallback(gmEvent* event);
  // The creature let out last has walked out of the bunker or died there.
  void SetBunkerClear(bool clear) { m_bunkerClear = clear; }

  int GetActiveChildren() const { return m_activeChildren; }
  int GetSpawnedTotal() const { return m_spawnedTotal; }
  int GetActiveLimit() const { return m_activeLimit; }
  int GetTotalLimit() const { return m_totalLimit; }
  bool IsBunkerSpawner() const { return m_bunkerSpawner; }
  bool IsBunkerClear() const { return m_bunkerClear; }
  bool IsWaitingForDoor() const { return m_waitingForDoor; }
  const gmCreatureSpawnerUtil& GetUtil() const { return m_util; }
  enum ModeName { Mode_Null, Mode_Spawn, Mode_StartSpawn, Mode_Delay, Mode_BunkerDelay, Mode_FinalWait, Mode_Other };
  ModeName GetModeName() const;

 protected:
  void DoInitialise() override;
  void DoKill(bool announce) override;

 private:
  using Mode = void (gmCreatureSpawnerBalanced::*)(float);

  void NullMode(float dt);
  void SpawnMode(float dt);
  void StartSpawnMode(float dt);
  void DelayMode(float dt);
  void BunkerDelayMode(float dt);
  void FinalWaitForAllChildrenDeadMode(float dt);
  void SpawnIt();
  gmCreatureBase* GetSpawnCreature();
  void ArmActivation(bool on);
  void ArmStop(bool on);
  void ArmDoor(bool on);

  Mode m_mode = &gmCreatureSpawnerBalanced::NullMode;
  bool m_hasActivationEvent = false;
  gmEventCallback<gmCreatureSpawnerBalanced> m_activation;
  int m_activeChildren = 0;
  int m_spawnedTotal = 0;
  float m_timer = 0.0f;
  gmEventCallback<gmCreatureSpawnerBalanced> m_stop;
  int m_activeLimit = 1;
  int m_totalLimit = 1;
  float m_delay = 0.0f;
  gmCreatureSpawnerUtil m_util;
  bool m_bunkerSpawner = false;
  bool m_bunkerClear = true;
  bool m_waitingForDoor = false;
  gmEventCallback<gmCreatureSpawnerBalanced> m_door;
  bool m_activationArmed = false;
  bool m_stopArmed = false;
  bool m_doorArmed = false;
};
