// A display list that stores nothing and hands every entry to several lists of the current traversal: the
// state switchers whose subtree reaches more than one list add themselves through it.
#pragma once
#include "game/render/displaylists/GM_DisplayListIndex.h"
#include "graphics/scene/GX_DisplayList.h"

class gmDisplayList_Dispatch : public gxDisplayList {
 public:
  explicit gmDisplayList_Dispatch(gmDisplayListIndex index) : m_dispatchIndex(index) {}

  void Clear() override {}
  // Index 29: lists 11 to 27 but 21. Index 28: lists 0 to 27, each list the entry would end in reached once.
  // Any other index: nothing.
  void Add(gxSceneNode& node, const mlMatrix3x4& modelToCamera, unsigned int clipFlags) override;
  void Render() override {}
  void Reserve(int) override {}
  void Release() override {}
  int GetNodeCount() const override { return 0; }

  gmDisplayListIndex GetDispatchIndex() const { return m_dispatchIndex; }

  // Where an entry added to `list` ends: a proxy's target, else the list itself.
  static const gxDisplayList* GetDestination(const gxDisplayList* list);

 private:
  gmDisplayListIndex m_dispatchIndex;
};
