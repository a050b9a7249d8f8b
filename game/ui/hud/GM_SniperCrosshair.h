// The sniper sight: six shared models (range-finder, indicator, circles) held 16 units in front of the
// camera, turned with it and sized by the tangent of half its field of view so that they keep their size on
// screen. Loaded once while any sniper crosshair exists; the shared pointers go with the last one (the
// models themselves stay in the level's scene tree).
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ui/hud/GM_HUDComponent.h"

class gxMeshSurface;
class gxSceneNode;
struct gxColor;

class gmSniperCrosshair : public gmHUDComponent {
 public:
  static constexpr int c_modelCount = 6;
  static constexpr float c_distance = 16.0f;

  gmSniperCrosshair(const mlVector2D& position, gmHUD* hud, unsigned short bit);
  ~gmSniperCrosshair() override;

  void Update(float dt) override;

  // Once the level's scene is built: optimises the six meshes with 32-bit vertex colours and draws them
  // over the scene.
  static void Optimise();
  static int GetReferenceCount() { return s_referenceCount; }
  static gxSceneNode* GetNode(int index);
  static gxMeshSurface* GetMesh(int index);
  // Clears the draw flag of the six meshes.
  static void HideAll();
  // Takes shared model `index`'s mesh from `node` (the first child of its first child), gives each of its
  // elements the colour and the pixel blend mode, and readies it to draw: what loading does with a loaded
  // model, below its motion interpolator. Null where the model has no such mesh.
  static void AdoptNode(int index, gxSceneNode* node, const gxColor& colour, int blend);

  bool IsVisible() const { return m_visible; }

 protected:
  void DoRender() override;

 private:
  static void LoadModel(const char* name, int index, const gxColor& colour, int blend);

  bool m_visible = true;
  mlVector3D m_aimPoint = mlVector3DZero;
  float m_aimDistance = 0.0f;

  static int s_referenceCount;
  static gxSceneNode* s_nodes[c_modelCount];
  static gxMeshSurface* s_meshes[c_modelCount];
};
