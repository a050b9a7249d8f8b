// The aim reticle of the two weapon companions (slots 0 and 1): a 3-D model in the game scene, placed on
// the line from the camera to the aim point (8 units out at an aim 10 away, never beyond 16), turned with
// the camera and growing as the aim distance shrinks. Each slot's weapon names one of the 25 meshes of
// "/FXModels/reticle" through its "CrosshairIndex". Nothing shows when the model is missing.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ui/hud/GM_CrosshairUtil.h"
#include "game/ui/hud/GM_HUDComponent.h"

class gxMeshSurface;
class gxSceneNode;

class gmModelPredictionCrosshair : public gmHUDComponent {
 public:
  static constexpr int c_meshCount = 25;
  static const char* const c_meshNames[c_meshCount];
  // Scene-node flags: 0x2 marks a mesh chosen for a slot (the scene walk passes over a mesh without it),
  // 0x1 lets it draw.
  static constexpr unsigned int c_flagSelected = gmCrosshairUtil::c_flagSelected;
  static constexpr unsigned int c_flagDrawn = gmCrosshairUtil::c_flagDrawn;
  static constexpr float c_maxDistance = 16.0f;
  static constexpr float c_nearGap = 2.0f;
  static constexpr float c_farAim = 500.0f;

  gmModelPredictionCrosshair(const mlVector2D& position, gmHUD* hud, unsigned short bit);
  ~gmModelPredictionCrosshair() override;

  void Update(float dt) override;

  // How far from the camera the reticle sits for an aim point `distance` away, with the zoom factor k:
  // min(16, distance - 2) times k, never behind the camera.
  static float PlacementDistance(float distance, float k);
  // The size the reticle eases toward: 2 ((500 - r) / 500)^2 within 1.3 and 4 for the aim distance r (0 to
  // 500), times fieldOfView / 90 and k.
  static float TargetScale(float aimDistance, float fieldOfView, float k);

  bool IsVisible() const { return m_visible; }
  gxSceneNode* GetModel() const { return m_model; }
  gxMeshSurface* GetMesh(int index) const { return index >= 0 && index < c_meshCount ? m_meshes[index] : nullptr; }
  gxMeshSurface* GetPrimaryMesh() const { return m_primaryMesh; }
  gxMeshSurface* GetSecondaryMesh() const { return m_secondaryMesh; }
  // Clears the draw flag of every mesh (the selector, while the sniper sight is in use).
  void HideAll();
  // Takes the reticle meshes from `model` (a tree the caller keeps): what the constructor does with the
  // loaded model.
  void AdoptModel(gxSceneNode* model);

 protected:
  void DoRender() override;

 private:
  void Place();

  bool m_visible = true;
  mlVector3D m_aimPoint = mlVector3DZero;
  float m_aimDistance = 0.0f;
  gxSceneNode* m_model = nullptr;
  gxMeshSurface* m_meshes[c_meshCount] = {};
  gxMeshSurface* m_primaryMesh = nullptr;
  gxMeshSurface* m_secondaryMesh = nullptr;
  // The last placement, kept while the aim distance is 0.
  mlVector3D m_lastPlacement = mlVector3DZero;
};
