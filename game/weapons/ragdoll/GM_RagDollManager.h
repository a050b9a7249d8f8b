// The ragdolls of the level's creatures: made and owned by the game's animation manager, switched on for the
// level's play and off at its end, stepped each frame.
// Stand-in: the game makes no ragdoll yet, so its pools stay empty; tests put ragdolls in them.
#pragma once
#include <memory>
#include <vector>

class anAnimationActor;
class gmRagDoll;

class gmRagDollManager {
 public:
  // Becomes the single instance, ragdolls not yet in use.
  gmRagDollManager();
  ~gmRagDollManager();
  gmRagDollManager(const gmRagDollManager&) = delete;
  gmRagDollManager& operator=(const gmRagDollManager&) = delete;

  static gmRagDollManager* GetInstance() { return s_instance; }

  void Startup() { m_enabled = true; }
  void Shutdown() { m_enabled = false; }
  bool IsEnabled() const { return m_enabled; }
  // Steps the active ragdolls: nothing to do.
  static void Update(float) {}

  // Registers the ragdoll animation source on a model (its "ragdoll" controller): noted.
  static void ApplySource(anAnimationActor* actor);
  // A ragdoll of the pool is free.
  bool IsRagDollAvailable(int pool) const;
  // A free ragdoll of the pool, or null; given back by ReturnRagDoll.
  gmRagDoll* TakeRagDoll(int pool);
  void ReturnRagDoll(gmRagDoll* ragdoll);
  // Puts a ragdoll (owned from then on) into pool 0.
  void AddRagDoll(std::unique_ptr<gmRagDoll> ragdoll);

 private:
  static gmRagDollManager* s_instance;
  bool m_enabled = false;
  std::vector<std::unique_ptr<gmRagDoll>> m_pool;
  std::vector<bool> m_taken;
};
