// A player's head-up display over the player's view: a small 2-D scene of its own (scene, camera of 70
// degrees, viewport, scene display with a transparent background) whose one content node is the gmHUD with
// its components. The view updates it and draws it after its own scene; other code reaches view 0's.
#pragma once
#include "graphics/device/GX_DeviceRect.h"

class gmHUD;
class gmMorphonCreature;
class gmView;
class gxCamera;
class gxScene;
class gxSceneDisplay;
class gxViewport;

class gmPlayerHUD {
 public:
  static constexpr float c_fieldOfView = 70.0f;

  // The HUD scene over the view's viewport; `playerIndex` is kept only to name the HUD.
  gmPlayerHUD(gmView* view, int playerIndex);
  ~gmPlayerHUD();
  gmPlayerHUD(const gmPlayerHUD&) = delete;
  gmPlayerHUD& operator=(const gmPlayerHUD&) = delete;

  // Creates the components, placed from the rectangle as it stands now.
  void Initialise();
  // Every component, whatever the mask.
  void Update(float dt);
  // The HUD scene over the view, with the device's state blocks sent again first.
  void Render();

  // The viewport rectangle in device pixels (y down); the components keep their places.
  void SetRect(float left, float top, float right, float bottom);
  gxDeviceRect GetRect() const { return m_rect; }

  void RegisterPlayer(gmMorphonCreature* player) { m_player = player; }
  gmMorphonCreature* GetPlayer() const { return m_player; }
  gmView* GetView() const { return m_view; }
  int GetPlayerIndex() const { return m_playerIndex; }
  gmHUD* GetHUDNode() const { return m_hud; }
  gxSceneDisplay* GetSceneDisplay() const { return m_sceneDisplay; }

  void ShowHUD(bool show, bool second);
  void SetComponentsVisible(unsigned short mask);
  unsigned short GetComponentsVisible() const;
  void SetBossHealthPercentage(float fraction);

  // View 0's HUD, or null without a view manager or view.
  static gmPlayerHUD* GetMain();

 private:
  gxScene* m_scene = nullptr;
  gxViewport* m_viewport = nullptr;
  gxCamera* m_camera = nullptr;
  gxSceneDisplay* m_sceneDisplay = nullptr;
  gmHUD* m_hud = nullptr;
  gxDeviceRect m_rect;
  gmMorphonCreature* m_player = nullptr;
  gmView* m_view = nullptr;
  int m_playerIndex = 0;
};
