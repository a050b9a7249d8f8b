// The scene node that receives the loaded level geometry: it takes the scene's top nodes over, prepares
// occlusion, translucency and world-space flags, compiles the static scene's render state and, for a level
// whose graph and meshes are stored apart, joins the meshes' geometry from the level's mesh container. Around
// a visit to the hub it frees the static scene's geometry and grafts it back.
#pragma once
#include "graphics/scene/GX_SceneNode.h"

class gmMasterEffectGroupSwitcher;
class gmMeshContainer;

class gmLevelModel : public gxSceneNode {
 public:
  // Scene-node attribute of nodes whose transform to the world is the identity.
  static constexpr unsigned int c_worldSpaceAttribute = 0x40000;
  // Display list of mesh surfaces with translucent elements in the embedded animation.
  static constexpr int c_translucentDisplayList = 21;
  // Within this of the identity's values a transform is the identity.
  static constexpr float c_identityTolerance = 1e-6f;

  gmLevelModel();
  ~gmLevelModel() override;
  void Update() override {}

  void ProcessScene(gxSceneNode* scene);
  void PostProcessScene();
  void Suspend();
  void Resume();
  // The fix-up of the level's model description: nothing to do.
  static void FixUpLevelModel(gxSceneNode* scene);

  gmMasterEffectGroupSwitcher* GetMasterEffectGroupSwitcher() const { return m_switcher; }
  gmMeshContainer* GetSuspendedContainer() const { return m_suspendedContainer; }
  // The level's mesh container name: the episode's directory + "geometry/geometry".
  static qorString GetMeshContainerName();
  static bool IsIdentity(const mlTransform& transform);

  // Set by the level manager for levels whose meshes are stored apart; cleared after the join.
  static bool m_joinGraphAndMesh;
  static gxSceneNode* m_StaticSceneRoot;

 private:
  void MarkTranslucentEmbeddedAnimation();
  void MarkWorldSpaceNodes(gxSceneNode& node, const mlTransform& parent);

  gmMasterEffectGroupSwitcher* m_switcher;
  gmMeshContainer* m_suspendedContainer = nullptr;
};
