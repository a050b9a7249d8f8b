// The level's scheduled objects (its decal sets): made all at once when the level starts, by the rows of the
// distribution table whose creation rule takes the level, kept in one set per row. A scene node of the effects
// partition: the effects manager makes it in its second start-up phase and updates it each game frame; the
// scene traversal culls and draws it. Sets with no running object are passed over.
#pragma once
#include "game/effects/GM_ScheduledObject.h"
#include "graphics/scene/GX_SceneNode.h"

#include <vector>

class gmEffectsObjectCreationRule;

// One row of the distribution table: `count` objects made by `creationMethod` when `rule` is empty or holds.
struct gmScheduledObjectDistributionEntry {
  gmScheduledObject::CreationMethod creationMethod;
  int count;
  void (*renderBegin)();
  void (*renderEnd)();
  const gmEffectsObjectCreationRule* rule;
};

extern const gmScheduledObjectDistributionEntry s_gmDefaultScheduledObjectDistribution[];
extern const int s_gmDefaultScheduledObjectDistributionCount;

class gmScheduledObjectArchive : public gxSceneNode {
 public:
  static constexpr int c_managedNodeType = 14;
  static constexpr int c_displayList = 23;

  struct Set {
    std::vector<gmScheduledObject*> objects;
    gmScheduledObject::CreationMethod creationMethod = nullptr;
    void (*renderBegin)() = nullptr;
    void (*renderEnd)() = nullptr;
    int runningCount = 0;
  };

  // From the default distribution table.
  gmScheduledObjectArchive();
  // From `count` rows of `table`; the creation rules are asked once, here.
  gmScheduledObjectArchive(const gmScheduledObjectDistributionEntry* table, int count);
  ~gmScheduledObjectArchive() override;

  // Null when no archive exists.
  static gmScheduledObjectArchive* GetInstance() { return s_instance; }

  // The first object of the first set made by `method`, or null.
  gmScheduledObject* FindFirstObject(gmScheduledObject::CreationMethod method) const;

  void Update() override;
  void Cull() override;
  void Render() override;

  const std::vector<Set>& GetSets() const { return m_sets; }
  // Called by the objects' Begin and End.
  void AddToRunningCount(int setIndex, int delta);

 private:
  void Build(const gmScheduledObjectDistributionEntry* table, int count);

  std::vector<Set> m_sets;
  static gmScheduledObjectArchive* s_instance;
};

// The first object of T's class in the archive, begun when it is not running; null when there is none (no
// archive, or the level's rules left its row out). Clients call it each time they lay a decal.
template <typename T>
T* gmScheduledObjectArchive_GetSingletonObject() {
  gmScheduledObjectArchive* archive = gmScheduledObjectArchive::GetInstance();
  if (archive == nullptr) return nullptr;
  gmScheduledObject* object = archive->FindFirstObject(&T::CreationMethod);
  if (object == nullptr) return nullptr;
  if (object->GetState() != gmScheduledObject::c_stateRunning) object->Begin();
  return static_cast<T*>(object);
}
