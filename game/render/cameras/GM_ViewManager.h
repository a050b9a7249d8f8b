// The level's views: up to four (one per player, split screen), made under the level's scene root, laid out
// on the screen and updated and rendered while active. View 0's camera is the one the sound hears from and
// the shadow pass draws for.
#pragma once

class gmView;
class gxCamera;
class gxSceneDisplay;
class gxSceneNode;

class gmViewManager {
 public:
  static constexpr int c_maxViews = 4;

  gmViewManager();
  ~gmViewManager();
  gmViewManager(const gmViewManager&) = delete;
  gmViewManager& operator=(const gmViewManager&) = delete;

  static gmViewManager* GetInstance() { return s_instance; }

  // Views 0 to count - 1 under `sceneRoot`, view i for player i; the count is kept within 1 to 4.
  void CreateView(int count, gxSceneNode* sceneRoot);
  // Every view active, laid out and initialised.
  void ActivateAllViews();
  void AdjustViewRects();
  void ResetAllViews();
  // Null for a slot outside 0 to 3 or without a view.
  gmView* GetView(int player) const;
  int GetViewCount() const { return m_viewCount; }
  int GetActiveCount() const { return m_activeCount; }
  bool IsActive(int player) const { return player >= 0 && player < c_maxViews && m_active[player]; }

  // The active views in slot order.
  void Update(float dt);
  void Render();

  // View `player`'s scene display and camera; null without that view.
  gxSceneDisplay* GetSceneDisplay(int player) const;
  gxCamera* GetCamera(int player) const;

  static gmViewManager* s_instance;

 private:
  gmView* m_views[c_maxViews] = {};
  bool m_active[c_maxViews] = {};
  int m_viewCount = 0;
  int m_activeCount = 0;
};
