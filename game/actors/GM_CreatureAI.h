// A creature that thinks: every enemy soldier, vehicle, turret and boss. Its body comes from the actor pool
// its class names.
// Least form: the thinking hooks only count their calls; UpdateActor updates the body, and CheckForDeath
// starts the death of a creature whose body has no health left.
#pragma once
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_KnowledgeModel.h"
#include "game/actors/GM_StealthSuit.h"

#include <array>
#include <string>

class gmCreatureSpawnerBalanced;

class gmCreatureAI : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_stateDying = 0x2000ull;
  static constexpr std::uint64_t c_stateNoSpawnEvent = 0x200000000ull;
  static constexpr std::uint64_t c_bossTypes = 0x9C000000ull;
  // Set on a creature let out of a bunker until it has walked out.
  static constexpr std::uint64_t c_stateInBunker = 0x200000000ull;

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

  bool IsStateFlagSet(std::uint64_t bits) const { return (m_stateFlags & bits) != 0; }
  void SetStateFlag(std::uint64_t bits) { m_stateFlags |= bits; }
  void ClearStateFlag(std::uint64_t bits) { m_stateFlags &= ~bits; }
  // The bunker spawner the creature came out of; it keeps its bunker flags through its start while it has one.
  void SetBunkerSpawner(gmCreatureSpawnerBalanced* spawner) { m_bunkerSpawner = spawner; }
  gmCreatureSpawnerBalanced* GetBunkerSpawner() const { return m_bunkerSpawner; }
  // Out of the bunker (at the first node of its way, or killed still inside): the spawner may let out the
  // next, and the creature forgets it.
  void LeftBunker();
  // The four bosses.
  virtual bool IsBoss() const { return IsOfCreatureType(c_bossTypes); }

  virtual void UpdateKnowledgeModel(float dt);
  virtual void UpdateDecisionLogic(float dt);
  virtual void UpdateBehaviour(float dt);
  void UpdateActor(float dt);
  // A body without health left: the creature starts dying (flag 0x2000), tells its parent, records its
  // death in the morgue and is killed.
  void CheckForDeath(float dt);
  void UpdateSuspended(float dt);
  void NormaliseActorOrientation(float dt);

  gmActorPoolBase* GetActorPool() const override;
  gmKnowledgeModel* GetKnowledgeModel() { return &m_knowledgeModel; }
  const gmKnowledgeModel* GetKnowledgeModel() const { return &m_knowledgeModel; }
  // Null for a creature without a stealth suit.
  gmStealthSuit* GetStealthSuit() { return m_hasStealthSuit ? &m_stealthSuit : nullptr; }
  void SetHasStealthSuit(bool has) { m_hasStealthSuit = has; }
  void SetAlert(bool alert) { m_alert = alert; }
  bool IsAlert() const { return m_alert; }
  const std::string& GetActorPoolName() const { return m_actorPoolName; }

  // How often each hook ran, and the time it was last given.
  int GetHookCount(Hook hook) const { return m_hookCounts[hook]; }
  float GetHookTime(Hook hook) const { return m_hookTimes[hook]; }
  void ResetHookCounts();

 protected:
  void DoInitialise() override;
  void DoKill(bool announce) override;
  void Count(Hook hook, float dt) {
    ++m_hookCounts[hook];
    m_hookTimes[hook] = dt;
  }

 private:
  std::uint64_t m_stateFlags = 0;
  gmCreatureSpawnerBalanced* m_bunkerSpawner = nullptr;
  gmKnowledgeModel m_knowledgeModel;
  std::string m_actorPoolName;
  std::array<int, Hook_Count> m_hookCounts{};
  std::array<float, Hook_Count> m_hookTimes{};
  gmStealthSuit m_stealthSuit;
  bool m_hasStealthSuit = false;
  bool m_alert = false;
};
