// The scene node that holds an ordered list of effects (emitters and sprites): it places them with its
// transform, culls them as one bounding volume and draws them when the scene is rendered. Class name
// "EffectGroup"; its data holds one block per effect, named by the effect's type.
#pragma once
#include "foundation/maths/ML_Matrix3x4.h"
#include "graphics/scene/GX_SceneNode.h"

#include <vector>

class gxxEffectBase;

class gxxEffectGroup : public gxSceneNode {
 public:
  // Renderable (flag 0x1), no effects.
  gxxEffectGroup();
  // Destroys every effect in order, then the node.
  ~gxxEffectGroup() override;

  // The node's own update; then, while the manager allows it, each effect's.
  void Update() override;
  // With flags 0x1 and 0x2 both set, marks the group for drawing and culls its visible effects; then the
  // node's own cull, queued only when marked.
  void Cull() override;
  // Draws the visible effects with the camera matrix in the group's space; world-space effects of a group
  // that is not at root level in a second pass with the world-to-camera transform.
  void Render() override;
  void TransformCoordinates(const mlTransform& transform) override;
  // Rebuilds the bounds from the effects' when asked (option 0x8, or 0x80000 with no finite sphere).
  void Optimise(gxSceneOptimiserInfo& info) override;
  // "effect count: ", one block per effect, then the node data. Written without child nodes.
  void SerialiseData(pkSerialiser& s) override;
  void CloneData(gxSceneNode& target) const override;

  // Directly below the root and without a transform of its own: its space is world space.
  virtual bool IsRootLevel() const;
  // Rows viewing direction, side axis, up axis and position of the current camera, in the group's space.
  // Only valid while the group draws.
  const mlMatrix3x4& GetCameraMatrix() const;

  // The i-th effect; an index outside the list is fatal.
  gxxEffectBase* GetEffect(int i) const;
  int GetEffectCount() const { return static_cast<int>(m_effects.size()); }
  // Appends the effect, which the group then owns.
  void AddEffect(gxxEffectBase* effect);
  // Takes the effect out of the list (the effect's destructor calls it); the effect keeps living.
  void RemoveEffect(gxxEffectBase* effect);
  bool NeedsDirectRender() const { return m_needsDirectRender; }

  // The camera matrix of groups that are not at root level.
  static mlMatrix3x4 s_gxxEffectGroupCameraMatrix;

 private:
  std::vector<gxxEffectBase*> m_effects;
  bool m_needsDirectRender = false;
};

// Registers the group with the scene's node factory; linked in by the effect manager's start-up.
class gxxEffectGroupMaker {
 public:
  static gxSceneNode* CreateInstance();
  static void LinkMe();
};
