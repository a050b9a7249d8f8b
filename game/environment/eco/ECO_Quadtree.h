// The forest: a square quadtree over the x-y plane whose nodes point at sprite groups (one per vegetation
// type and region). Game code asks it for the trees inside a frustum, an oriented rectangle or a sphere;
// each tree found of a type that has a collision model goes to an ecoVisitor.
#pragma once
#include "foundation/maths/ML_AlignedBox.h"
#include "foundation/maths/ML_Frustum.h"
#include "foundation/maths/ML_Vector2D.h"
#include "game/environment/eco/ECO_QuadtreeNode.h"
#include "game/environment/eco/ECO_SpriteGroup.h"
#include "graphics/scene/GX_SceneNode.h"

#include <memory>
#include <vector>

class ecoRectangle;
class gxSceneOptimiserInfo;
class gxTexture;
class ecoVisitor;
class mlxSphere;
class pkSerialiser;

class ecoQuadtree : public gxSceneNode {
 public:
  static constexpr int c_version = 2;
  // Positions a query fetches from one node and type at most.
  static constexpr int c_queryBufferSize = 512;

  ecoQuadtree();
  ~ecoQuadtree() override;

  // A fresh root over the square; the sprite groups keep only the reserved null entry.
  void Setup(const mlVector2D& centre, float radius, int depth, const float* thresholds);

  // The "ecoQuadtree" block: false when its version is newer than 2 (the block is skipped, no nodes below
  // the root) or the node tree could not be read; older versions are fatal.
  bool Serialise(pkSerialiser& s);

  void Query(ecoVisitor* visitor, const mlxFrustum& frustum) const;
  void Query(ecoVisitor* visitor, const ecoRectangle& rectangle) const;
  void Query(ecoVisitor* visitor, const mlxSphere& sphere) const;

  void FixSpriteGroups();
  void FixVertexIterators();

  // Hides the quadtree's own scene-node children while its sprites are switched off.
  void Cull() override;
  // Draws the forest: the visible sprite groups type by type, then the promoted trees.
  void Render() override;
  // Builds every sprite group for drawing (through the node tree), then the scene node's own optimisation.
  void Optimise(gxSceneOptimiserInfo& info) override;
  const mlxFrustum& GetFrustum() const { return m_frustum; }
  const gxTexture* GetTreeTexture() const { return m_treeTexture; }

  ecoQuadtreeNode* GetRoot() const { return m_root.get(); }
  const mlVector2D& GetCentre() const { return m_centre; }
  float GetWorldRadius() const { return m_worldRadius; }
  float GetBoundingBoxOverlap() const { return m_boundingBoxOverlap; }
  int GetDepth() const { return m_depth; }
  const std::vector<float>& GetThresholds() const { return m_thresholds; }
  const mlxAlignedBox& GetWorldBox() const { return m_worldBox; }
  int GetSpriteGroupCount() const { return static_cast<int>(m_spriteGroups.size()); }
  // Null for entry 0 and indexes outside the array.
  ecoSpriteGroup* GetSpriteGroup(int index) const;
  // Appends a group; its index.
  int AddSpriteGroup(std::unique_ptr<ecoSpriteGroup> group);
  // The query's position buffer: positions of the node's sprites of one type (x, y, z and sprite scale).
  float (*GetQueryBuffer() const)[4] { return m_queryBuffer; }

  static ecoQuadtree* s_instance;

 private:
  template <class Volume>
  void RunQuery(ecoVisitor* visitor, const Volume& volume) const;

  std::unique_ptr<ecoQuadtreeNode> m_root;
  mlVector2D m_centre{0.0f, 0.0f};
  float m_worldRadius = 0.0f;
  mlxFrustum m_frustum;
  float m_boundingBoxOverlap = 5.0f;
  std::vector<float> m_thresholds;
  int m_depth = 0;
  const gxTexture* m_treeTexture = nullptr;
  mlxAlignedBox m_worldBox;
  std::vector<std::unique_ptr<ecoSpriteGroup>> m_spriteGroups;
  mutable float (*m_queryBuffer)[4] = nullptr;
};

// The range factor of a camera: tan(half field of view) x the bias, raised to the zoom power while the cheap
// zoom is on, at least the minimum; 1 while the camera's field of view is not used.
float ecoInternal_GetRangeFactorFromCameraFOV(float tanHalfFov);

extern float g_densityMapWorldRadius;
extern float g_ecoSystemCameraFOVBias;
extern float g_ecoSystemMinimumTanHalfFOV;
extern bool g_ecoSystemUseCameraFOV;
extern bool g_ecoUseCheapZoom;
extern bool g_ecoQuadtree_QueryOnScratchPad;
extern bool g_ecoSystemEnabled;
extern bool g_ecoRenderQuadtreeSprites;
extern bool g_ecoSystemEnableSprites;
extern bool g_ecoSystemRenderPromotedInstances;
extern float g_ecoSystem_rangeFactor;
extern mlVector3D g_ecoSystem_cameraPosition;
// The tree texture's name in the texture archive, set as the sprites' texture before they are drawn.
extern const char* const g_ecoTreeTextureName;
// World scale of a tree: master scale x this x mesh scale x the sprite's own scale.
extern float instanceScaleFactor;
