// An actor's hit locations: the main volume that meets the world, the container volume that carries the
// body parts, and the body parts on the figure's nodes. Built from the actor's hit-location file, moved with
// the actor every frame, enabled and disabled with its collision, and asked by weapons which part was hit.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class gmActorBase;
class gmCollisionHelper;
class gmHitLocationCollisionSubEntity;
class gmHitLocationDescription;
class gmHitLocationDescriptionGroup;
class plCollisionMaterial;
class plCollisionModel;
class plCollisionSubEntity;

class gmHitLocationCollisionHelper {
 public:
  // No volumes until Create.
  explicit gmHitLocationCollisionHelper(gmActorBase* actor);
  ~gmHitLocationCollisionHelper();
  gmHitLocationCollisionHelper(const gmHitLocationCollisionHelper&) = delete;
  gmHitLocationCollisionHelper& operator=(const gmHitLocationCollisionHelper&) = delete;

  // The volumes of the group, in its order: the main one, the container, then one body part per description.
  void Create(const gmHitLocationDescriptionGroup& group);

  // The main volume takes a shape that outlives it (shared by every actor of a kind whose file gives it
  // none), following the actor; made when the file gave no main volume. A volume without a material is
  // never enabled: it only lends its shape.
  void ShareMainShape(const plCollisionModel* shape, plCollisionMaterial* material);

  // Both volumes on (and the body parts handed to the container) when neither is; a volume with no shape
  // stays off.
  void Enable();
  void Disable();
  bool IsEnabled() const;
  // Both volumes jump to where they stand now, without a sweep.
  void Teleport();
  void SetImmovable(bool immovable);
  bool IsImmovable() const;
  // The user data of both volumes and, with a container, of every body part (normally the creature).
  void SetUserData(void* data);
  void* GetUserData() const { return m_userData; }
  // The main and container volumes to the animation's pose (while enabled).
  void Update();

  int GetHitLocationCount() const { return static_cast<int>(m_subEntities.size()); }
  gmHitLocationCollisionSubEntity* GetHitLocation(int index) const;
  int GetHitLocationCount(std::int32_t bodyPart) const;
  // The n-th (from 0) body part of that bit; null when there are fewer.
  gmHitLocationCollisionSubEntity* GetHitLocation(std::int32_t bodyPart, int n) const;

  // The main volume; null when the file gave none.
  gmCollisionHelper* GetCollisionHelper() const { return m_main.get(); }
  gmCollisionHelper* GetContainer() const { return m_container.get(); }
  gmActorBase* GetActor() const { return m_actor; }

  // Every body part to its node's pose: what the container's handler does when a test needs them.
  void UpdateSubEntities();

 private:
  std::unique_ptr<gmCollisionHelper> MakeVolume(const gmHitLocationDescription& description);

  std::unique_ptr<gmCollisionHelper> m_main;
  std::unique_ptr<gmCollisionHelper> m_container;
  gmActorBase* m_actor;
  void* m_userData = nullptr;
  bool m_immovable = false;
  // Every body part in file order (the queries), and those the container's entity reads: the ones with a
  // shape and a material, since the collision tests read both.
  std::vector<plCollisionSubEntity*> m_subEntities;
  std::vector<plCollisionSubEntity*> m_testedSubEntities;
  std::vector<std::unique_ptr<gmHitLocationCollisionSubEntity>> m_ownedSubEntities;
};
