/*
 * Lends ragdolls out of two fixed pools and keeps the collision storage they share. GetRagDoll
 * marks a ragdoll as lent and ReleaseRagDoll accepts it back only while that mark stands. For
 * collision, a ragdoll's step fills the candidate snapshot, resets the use counts, then cuts one
 * snapshot per joint, each taking the next free part of the shared arrays. There is one such
 * store, so a step must finish with it before another ragdoll's step refills it.
 */
#include "game/weapons/ragdoll/GM_RagDollManager.h"

#include "animation/AN_AnimationActor.h"
#include "collision/PL_CollisionTriangle.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/weapons/ragdoll/GM_AnimationSourceRagdoll.h"
#include "game/weapons/ragdoll/GM_RagDoll.h"
#include "game/weapons/ragdoll/GM_RagDollJointDatabase.h"

gmRagDollManager* gmRagDollManager::s_instance = nullptr;

gmRagDollManager::gmRagDollManager() : m_snapshot(c_snapshotTriangles, c_snapshotModels) {
  s_instance = this;
  m_ragDolls.Create(c_numRagDolls);
  m_playerRagDolls.Create(c_numPlayerRagDolls);
  m_triangles = new CollisionTriangle[c_snapshotTriangles];
  m_models = new plCollisionSnapshot_Model[c_sharedModels];
  m_jointSnapshots = new plCollisionSnapshot[c_numJointSnapshots];
  m_jointDatabase = new gmRagDollJointDatabase;
  m_animationSource = new gmAnimationSourceRagdoll(qorString(c_sourceName));
}

gmRagDollManager::~gmRagDollManager() {
  // The joint snapshots only borrow parts of m_triangles and m_models, so they are detached before
  // that storage is freed.
  for (int i = 0; i < c_numJointSnapshots; ++i) {
    m_jointSnapshots[i].SetTriangleArray(nullptr, 0);
    m_jointSnapshots[i].SetModelArray(nullptr, 0);
  }
  delete m_animationSource;
  m_animationSource = nullptr;
  delete m_jointDatabase;
  m_jointDatabase = nullptr;
  delete[] m_jointSnapshots;
  delete[] m_models;
  delete[] m_triangles;
  m_ragDolls.Destroy();
  m_playerRagDolls.Destroy();
  if (s_instance == this) s_instance = nullptr;
}

void gmRagDollManager::ApplySource(anAnimationActor* actor) {
  if (s_instance == nullptr || actor == nullptr) return;
  actor->RegisterAnimation(s_instance->m_animationSource);
}

bool gmRagDollManager::IsRagDollAvailable(int pool) const {
  return m_enabled && PoolOf(pool).GetFreeCount() > 0;
}

gmRagDoll* gmRagDollManager::GetRagDoll(int pool) {
  // Covers both a disabled manager and an empty pool, so callers must be ready for null.
  if (!IsRagDollAvailable(pool)) return nullptr;
  gmRagDoll* ragDoll = PoolOf(pool).GetObject();
  bool both = false;
  if (bool* lent = LentFlag(ragDoll, both)) *lent = true;
  return ragDoll;
}

// Finds the ragdoll by address in either pool; its index there is also its index in the matching
// lent array. Null means it belongs to neither.
bool* gmRagDollManager::LentFlag(gmRagDoll* ragDoll, bool& bothPools) {
  bool* found = nullptr;
  int pools = 0;
  for (int i = 0; i < m_ragDolls.GetObjectCount(); ++i)
    if (m_ragDolls.ExamineObject(i) == ragDoll) {
      found = &m_lent[i];
      ++pools;
      break;
    }
  for (int i = 0; i < m_playerRagDolls.GetObjectCount(); ++i)
    if (m_playerRagDolls.ExamineObject(i) == ragDoll) {
      if (found == nullptr) found = &m_playerLent[i];
      ++pools;
      break;
    }
  bothPools = pools == 2;
  return found;
}

void gmRagDollManager::ReleaseRagDoll(gmRagDoll* ragDoll) {
  if (ragDoll == nullptr) return;
  bool both = false;
  bool* lent = LentFlag(ragDoll, both);
  if (both) {
    qorPlatformOutputDebugString("gmRagDollManager: a ragdoll found in both pools\n");
    qorFatalErrorMinimal();
  }
  // A second return would put the ragdoll in the free list twice, to be lent to two bodies at once.
  if (lent == nullptr || !*lent) {
    qorPlatformOutputDebugString("gmRagDollManager: a ragdoll that is not lent was released; ignored\n");
    return;
  }
  // The sound is stopped while the ragdoll is still lent, so it cannot play on in a free ragdoll
  // or under its next borrower.
  ragDoll->StopRagdollSound();
  *lent = false;
  bool inEnemies = false;
  for (int i = 0; i < m_ragDolls.GetObjectCount() && !inEnemies; ++i)
    inEnemies = m_ragDolls.ExamineObject(i) == ragDoll;
  (inEnemies ? m_ragDolls : m_playerRagDolls).ReturnObject(ragDoll);
}

gmRagDoll* gmRagDollManager::ExamineRagDoll(int pool, int i) const {
  return PoolOf(pool).ExamineObject(i);
}

void gmRagDollManager::ResetNodeCollisionSnapshots() {
  // Only the counts go back to zero; the joint snapshots keep their old contents until they are
  // built again.
  m_numTrianglesUsed = m_numModelsUsed = 0;
}

void gmRagDollManager::BuildNodeCollisionSnapshot(int particle, const mlVector3D& centre, float radius) {
  if (particle < 0 || particle >= c_numJointSnapshots) return;
  plCollisionSnapshot& joint = m_jointSnapshots[particle];
  // Each joint gets what the earlier ones left: if joint 0 took 40 triangles, joint 1 starts at
  // element 40 with room for 290. Joints built late may therefore find little room or none.
  joint.SetTriangleArray(m_triangles + m_numTrianglesUsed, c_snapshotTriangles - m_numTrianglesUsed);
  joint.SetModelArray(m_models + m_numModelsUsed, c_sharedModels - m_numModelsUsed);
  joint.SetFromOther(m_snapshot, centre, radius);
  m_numTrianglesUsed += joint.triangleCount;
  m_numModelsUsed += joint.modelCount;
}

const plCollisionSnapshot* gmRagDollManager::GetNodeCollisionSnapshot(int particle) const {
  return particle >= 0 && particle < c_numJointSnapshots ? &m_jointSnapshots[particle] : nullptr;
}
