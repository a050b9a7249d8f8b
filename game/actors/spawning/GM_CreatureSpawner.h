// A spawner that brings the creatures of its spawn list into the level in turn: each creature entry is
// spawned at a spawn point after the delay, "w" waits until every child is dead, "p" holds the list until
// the boss that drives it forces the next spawn; the list repeats for its number of cycles (-1: for ever).
// Its children are its creatures, recycled once dead; killing it kills those alive.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/spawning/GM_CreatureSpawnerUtil.h"
#include "sound/game/GM_EventCallback.h"

class gmCreatureSpawner : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x40ull;
  static constexpr int c_endlessCycles = -1;

  explicit gmCreatureSpawner(const dbObject* object);
  ~gmCreatureSpawner() override;

  // Links the list's creatures as children, then the base's start-up.
  void Startup(const dbObject* object) override;
  // Runs the current mode unless driven externally.
  void Update(float dt) override;
  // A child that died: one live child fewer.
  void HandleMessage(const gmCreatureMessageHandle& handle) override;
  // Triggers the finished event and waits for the last children to die.
  virtual void FinishSpawning();

  void Activate(gmEvent* event);
  void StopSpawningCallback(gmEvent* event);
  // The next dormant, suspended or dead creature of the list from the list index on, placed as given and
  // spawned; null when there is none or it cannot be spawned.
  gmCreatureBase* ForceSpawn(const mlVector3D& position, const mlQuaternion& orientation);
  // The creature type of the list's first creature; 1 for an empty list.
  std::uint64_t GetFirstCreatureType() const;

  void SetDrivenExternally(bool driven) { m_drivenExternally = driven; }
  int GetListIndex() const { return m_listIndex; }
  int GetCyclesDone() const { return m_cyclesDone; }
  int GetLiveChildren() const { return m_liveChildren; }
  int GetCycles() const { return m_cycles; }
  float GetDelay() const { return m_delay; }
  float GetCycleDelay() const { return m_cycleDelay; }
  const gmCreatureSpawnerUtil& GetUtil() const { return m_util; }
  // Which mode runs: none, waiting to spawn the entry at the index, waiting out the delay, waiting for the
  // children's deaths, waiting for the last children before dying.
  enum ModeName { Mode_Null, Mode_StartSpawn, Mode_Delay, Mode_WaitAllChildrenDead, Mode_FinalWait, Mode_Other };
  ModeName GetModeName() const;

 protected:
  void DoInitialise() override;
  void DoKill(bool announce) override;

 private:
  using Mode = void (gmCreatureSpawner::*)(float);

  void NullMode(float dt);
  void StartSpawnMode(float dt);
  void DelayMode(float dt);
  void SetWaitAllChildrenDeadMode(float dt);
  void FinalWaitForAllChildrenDeadMode(float dt);
  void SpawnIt();
  void PostSpawnDecision();
  void ArmActivation(bool on);
  void ArmStop(bool on);

  Mode m_mode = &gmCreatureSpawner::NullMode;
  bool m_hasActivationEvent = false;
  gmEventCallback<gmCreatureSpawner> m_activation;
  int m_listIndex = 0;
  int m_cyclesDone = 0;
  int m_liveChildren = 0;
  float m_timer = 0.0f;
  gmEventCallback<gmCreatureSpawner> m_stop;
  int m_cycles = 1;
  float m_cycleDelay = 0.0f;
  float m_delay = 0.0f;
  bool m_drivenExternally = false;
  gmCreatureSpawnerUtil m_util;
  // Whether each callback waits on its event now, so that arming twice waits once.
  bool m_activationArmed = false;
  bool m_stopArmed = false;
};
