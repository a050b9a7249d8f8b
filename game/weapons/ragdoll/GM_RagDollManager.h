// The level's ragdolls: a pool of 8 for enemies and bosses and a pool of 1 for the player robot, built when
// the game's animation manager makes the manager and lent while it is enabled; the collision snapshot store
// the ragdolls' steps share; the joint database; and the animation source "ragdoll" that gives an actor its
// ragdoll controller.
#pragma once
#include "collision/PL_CollisionSnapshot.h"
#include "foundation/util/UT_ObjectPoolLite.h"

class anAnimationActor;
class CollisionTriangle;
class gmAnimationSourceRagdoll;
class gmRagDoll;
class gmRagDollJointDatabase;
class mlVector3D;

class gmRagDollManager {
 public:
  static constexpr int c_numRagDolls = 8;
  static constexpr int c_numPlayerRagDolls = 1;
  static constexpr int c_snapshotTriangles = 330;
  static constexpr int c_snapshotModels = 10;
  static constexpr int c_sharedModels = 100;
  static constexpr int c_numJointSnapshots = 15;
  static constexpr const char* c_sourceName = "ragdoll";

  // Becomes the single instance with every ragdoll built and none lent, disabled until Startup.
  gmRagDollManager();
  // Every ragdoll goes with its pool, lent or not.
  ~gmRagDollManager();
  gmRagDollManager(const gmRagDollManager&) = delete;
  gmRagDollManager& operator=(const gmRagDollManager&) = delete;

  static gmRagDollManager* GetInstance() { return s_instance; }

  void Startup() { m_enabled = true; }
  // Leaves the pools and the switch alone: the owner destroys the manager next.
  void Shutdown() {}
  bool IsEnabled() const { return m_enabled; }
  // Nothing to do each frame: each ragdoll steps inside its controller.
  static void Update(float) {}

  // Gives the actor its "ragdoll" controller (nothing without a manager or an actor).
  static void ApplySource(anAnimationActor* actor);
  // Pool 0 is the player's single ragdoll, any other the pool of 8.
  bool IsRagDollAvailable(int pool) const;
  // A free ragdoll of the pool while enabled, else null.
  gmRagDoll* GetRagDoll(int pool);
  // Stops its sliding sound and takes it back into the pool it came from. One that is not lent is ignored.
  void ReleaseRagDoll(gmRagDoll* ragDoll);
  // The names the creatures' code used before the pools were real.
  gmRagDoll* TakeRagDoll(int pool) { return GetRagDoll(pool); }
  void ReturnRagDoll(gmRagDoll* ragDoll) { ReleaseRagDoll(ragDoll); }

  gmAnimationSourceRagdoll* GetAnimationSource() const { return m_animationSource; }
  gmRagDollJointDatabase* GetJointDatabase() const { return m_jointDatabase; }
  // The i-th ragdoll of a pool (0: the player's), for tests and tools.
  gmRagDoll* ExamineRagDoll(int pool, int i) const;

  // The snapshot store of the ragdolls' collision pass: the whole body's candidates, and one snapshot per
  // joint cut from them into the free tails of the shared arrays.
  plCollisionSnapshot& GetCandidateSnapshot() { return m_snapshot; }
  void ResetNodeCollisionSnapshots();
  void BuildNodeCollisionSnapshot(int particle, const mlVector3D& centre, float radius);
  const plCollisionSnapshot* GetNodeCollisionSnapshot(int particle) const;
  int GetTrianglesUsed() const { return m_numTrianglesUsed; }
  int GetModelsUsed() const { return m_numModelsUsed; }

 private:
  utObjectPoolLite<gmRagDoll>& PoolOf(int pool) { return pool != 0 ? m_ragDolls : m_playerRagDolls; }
  const utObjectPoolLite<gmRagDoll>& PoolOf(int pool) const { return pool != 0 ? m_ragDolls : m_playerRagDolls; }
  bool* LentFlag(gmRagDoll* ragDoll, bool& bothPools);

  static gmRagDollManager* s_instance;
  utObjectPoolLite<gmRagDoll> m_ragDolls;
  utObjectPoolLite<gmRagDoll> m_playerRagDolls;
  // Which ragdoll of each pool is lent, by its index in the pool: the pools do not check their returns.
  bool m_lent[c_numRagDolls] = {};
  bool m_playerLent[c_numPlayerRagDolls] = {};
  plCollisionSnapshot m_snapshot;
  CollisionTriangle* m_triangles = nullptr;
  int m_numTrianglesUsed = 0;
  plCollisionSnapshot_Model* m_models = nullptr;
  int m_numModelsUsed = 0;
  plCollisionSnapshot* m_jointSnapshots = nullptr;
  gmAnimationSourceRagdoll* m_animationSource = nullptr;
  gmRagDollJointDatabase* m_jointDatabase = nullptr;
  bool m_enabled = false;
};
