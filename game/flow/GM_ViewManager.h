// The level's views: one per player ("numPlayers" in the configuration). View 0 draws the scene through a
// display of the whole picture, from the scene's camera "View" carried along behind player 0, and places the
// sound's listener 0 at that camera.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <memory>

class gxCamera;
class gmDisplayListManager;
class gxScene;
class gxSceneDisplay;
class gxViewport;

class gmViewManager {
 public:
  static constexpr int c_maxViews = 2;

  gmViewManager();
  ~gmViewManager();
  gmViewManager(const gmViewManager&) = delete;
  gmViewManager& operator=(const gmViewManager&) = delete;

  static gmViewManager* GetInstance() { return s_instance; }

  // As many views as the configuration entry `countLabel` says (at least 1, at most 2), over `scene`.
  void CreateView(const char* countLabel, gxScene* scene);
  void ActivateAllViews();
  void ResetAllViews();
  int GetViewCount() const { return m_viewCount; }

  // Follows player 0 with view 0's camera and places the listeners.
  static void Update(float dt);
  // Culls and draws every active view.
  static void Render();

  gxSceneDisplay* GetSceneDisplay(int view) const;
  gxCamera* GetCamera(int view) const;

  // Shows or hides the player HUD of a view (the menus hide view 0's while they are up); recorded until the
  // views own their HUD. A view outside the manager's range changes nothing.
  void ShowHUD(int view, bool show, bool second);
  bool IsHUDShown(int view) const;

 private:
  void Follow();

  int m_viewCount = 0;
  bool m_active = false;
  gxScene* m_scene = nullptr;
  std::unique_ptr<gxViewport> m_viewport;
  std::unique_ptr<gxSceneDisplay> m_display;
  // View 0's display lists (layout 0); they outlive the display, which only points at them.
  std::unique_ptr<gmDisplayListManager> m_displayLists;
  gxCamera* m_camera = nullptr;
  // Where the camera and player 0 stood when the camera was found: the camera keeps that offset.
  mlVector3D m_cameraStart = mlVector3DZero;
  mlVector3D m_playerStart = mlVector3DZero;
  bool m_hudShown[c_maxViews] = {true, true};
  static gmViewManager* s_instance;
};
