/*
 * Collects the prototypes instanced in a scene subtree and prepares the display lists of their
 * scenes. Gather finds the instances and Add records them, calling Gather again for the scene of a
 * prototype that is new to the set.
 */
#include "game/flow/models/GM_PrototypeSet.h"

#include "game/render/displaylists/GM_InitialiseDisplayLists.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodeInstance.h"
#include "graphics/scene/GX_SceneNodePrototype.h"

void gmPrototypeSet::Gather(gxSceneNode& node) {
  if (auto* instance = dynamic_cast<gxSceneNodeInstance*>(&node)) {
    if (instance->GetPrototype() != nullptr) Add(instance->GetPrototype());
  }
  for (gxSceneNode* child = node.GetFirstChild(); child != nullptr; child = node.GetNextChild(child)) Gather(*child);
}

void gmPrototypeSet::Add(gxSceneNodePrototype* prototype) {
  for (gmPrototypeReference& reference : m_references) {
    if (reference.prototype == prototype) {
      // A known prototype's scene is not walked again: if A holds two instances of B and is itself
      // met three times, B still counts 2, not 6.
      ++reference.count;
      return;
    }
  }
  // Recorded before its scene is walked, so meeting it again further down just raises the count.
  m_references.push_back({prototype, 1});
  if (prototype->GetRoot() != nullptr) Gather(*prototype->GetRoot());
}

int gmPrototypeSet::CountOf(const gxSceneNodePrototype* prototype) const {
  for (const gmPrototypeReference& reference : m_references)
    if (reference.prototype == prototype) return reference.count;
  return 0;
}

void gmInitialiseDisplayLists(gmPrototypeSet& set, int displayList) {
  for (int i = 0; i < set.GetCount(); ++i)
    if (gxSceneNode* root = set.Get(i).prototype->GetRoot()) gmInitialiseDisplayLists(*root, displayList, false);
}
