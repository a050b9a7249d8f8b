// The root node of a scene tree: it owns the scene's environment (light and fog) and is in the scene
// manager's registry for its whole life.
#pragma once
#include "graphics/scene/GX_SceneNode.h"

class gxSceneEnvironment;

class gxScene : public gxSceneNode {
 public:
  // Sets kNodeIsScene, creates the environment and registers the scene.
  gxScene();
  // Unregisters the scene and deletes its environment, then the tree.
  ~gxScene() override;

  void Update() override;
  // Reports a scene that is not at the root (check 8), then validates as a node.
  void Validate(gxSceneValidationInfo& info) override;
  // "fogColor" (always written as 1, 0.2, 0.3, 0.4; a value read is dropped), then the node data.
  void SerialiseData(pkSerialiser& s) override;

  gxSceneEnvironment* GetEnvironment() const;

  void LinkMe() {}

 private:
  struct EnvironmentHolder;
  EnvironmentHolder* m_environment;
};
