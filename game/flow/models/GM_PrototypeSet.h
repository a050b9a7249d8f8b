// The scene-node prototypes a model instances, each with the number of its instances met: prototypes used
// inside prototypes are gathered too.
#pragma once
#include <vector>

class gxSceneNode;
class gxSceneNodePrototype;

struct gmPrototypeReference {
  gxSceneNodePrototype* prototype;
  int count;
};

class gmPrototypeSet {
 public:
  gmPrototypeSet() { m_references.reserve(32); }

  // Walks the subtree and adds the prototype of every instance met.
  void Gather(gxSceneNode& node);
  // Counts the prototype once more; new to the set, its scene is gathered too.
  void Add(gxSceneNodePrototype* prototype);

  int GetCount() const { return static_cast<int>(m_references.size()); }
  const gmPrototypeReference& Get(int index) const { return m_references[static_cast<std::size_t>(index)]; }
  // The count of a prototype (0 when not in the set).
  int CountOf(const gxSceneNodePrototype* prototype) const;

 private:
  std::vector<gmPrototypeReference> m_references;
};

// The display lists of the scene of every prototype of the set.
void gmInitialiseDisplayLists(gmPrototypeSet& set, int displayList);
