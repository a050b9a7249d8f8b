// Plays a ragdoll on an actor as one more animation. Started, it borrows a ragdoll from the manager, fits it
// to the actor's pose and cuts the 10 bone nodes loose from the hierarchy; each frame it steps the ragdoll,
// writes the bones into those nodes and moves the actor to follow the shins. Paused, it gives the ragdoll
// back, restores the hierarchy and keeps the last pose as local transforms, which its weight blends over
// the actor's animation.
#pragma once
#include "animation/AN_AnimationController.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector3D.h"

struct anAnimationActor_HierarchyData;
class anAnimationActorNodeData;
class gmAnimationSourceRagdoll;
class gmRagDoll;

class gmAnimationControllerRagdoll : public anAnimationController {
 public:
  static constexpr int c_recordRoom = 16;

  struct InternalData {
    anAnimationActorNodeData* m_node = nullptr;
    mlTransform m_transform;
  };

  // Saves the actor's hierarchy; type and pool 1.
  gmAnimationControllerRagdoll(gmAnimationSourceRagdoll* source, anAnimationActor* actor);
  // Gives back a ragdoll it still holds, frees the saved hierarchy.
  ~gmAnimationControllerRagdoll() override;

  void SetPlaying(bool play) override;
  void SetPaused(bool pause) override;
  void Update(float dt) override;
  void Apply() override;
  void Reset() override;

  // The world position of a joint: the ragdoll's particle, or without one the node the joint database
  // names for it.
  mlVector3D GetJointPosition(int joint) const;
  gmRagDoll* GetRagDoll() const { return m_ragDoll; }
  bool IsFrozen() const { return m_frozen; }
  int GetRecordCount() const { return m_numRecords; }
  const InternalData& GetRecord(int i) const { return m_records[i]; }

  // The four settings.
  void SetRagDollActor(anAnimationActor* actor) { m_ragDollActor = actor; }
  void SetRagDollSecondActor(anAnimationActor* actor) { m_ragDollSecondActor = actor; }
  void SetRagDollType(int type) { m_ragDollType = type; }
  void SetRagDollPool(int pool) { m_ragDollPool = pool; }
  anAnimationActor* GetRagDollActor() const { return m_ragDollActor; }
  int GetRagDollType() const { return m_ragDollType; }
  int GetRagDollPool() const { return m_ragDollPool; }

  // The source is going: no ragdoll and no source from then on.
  void SourceDestroyed();

 private:
  void StartRagDoll();
  // Gives the ragdoll back and restores the hierarchy; the records stay.
  void ReleaseRagDoll();
  void BurnRagDollPhaseTwo();

  anAnimationActor_HierarchyData* m_hierarchy = nullptr;
  gmRagDoll* m_ragDoll = nullptr;
  anAnimationActor* m_ragDollActor = nullptr;
  anAnimationActor* m_ragDollSecondActor = nullptr;
  InternalData m_records[c_recordRoom];
  int m_numRecords = 0;
  int m_ragDollType = 1;
  int m_ragDollPool = 1;
  bool m_frozen = false;
  gmAnimationSourceRagdoll* m_ragdollSource = nullptr;
};
