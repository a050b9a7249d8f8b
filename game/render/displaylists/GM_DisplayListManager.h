// Equips one scene display with the game's display lists: which kind of list sits at which index, and the
// render behaviour that sets each list's context. Layout 0 is a game view's; layout 1 is the shadow scene's,
// every index forwarding to one list.
#pragma once
#include <vector>

class gxDisplayList;
class gxSceneDisplay;
class gxTextureGroup;
class gxTextureGroupRegion;

class gmDisplayListManager {
 public:
  enum DisplayListLayout : int { Layout_Main = 0, Layout_Shadow = 1 };

  // Builds the layout on the display; `list` is layout 1's target (the display's default list when null).
  gmDisplayListManager(gxSceneDisplay* display, int layout, gxDisplayList* list);
  // Deletes the lists it made; the display's slots are left as they are.
  ~gmDisplayListManager();
  gmDisplayListManager(const gmDisplayListManager&) = delete;
  gmDisplayListManager& operator=(const gmDisplayListManager&) = delete;

  const std::vector<gxDisplayList*>& GetOwnedLists() const { return m_ownedLists; }

 private:
  void Set(int index, gxDisplayList* list);
  void BuildMain();
  void BuildShadow();

  gxDisplayList* m_externalList;
  gxSceneDisplay* m_sceneDisplay;
  std::vector<gxDisplayList*> m_ownedLists;
};
