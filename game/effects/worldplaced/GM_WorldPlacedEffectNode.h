// One placement scene node of the level (its name begins with "WPE_"): its cull behaviour, its effect and
// whether the level had it visible. The statics keep the tree of instance paths that lead to placements,
// built while the level is walked and followed while the scene is culled.
#pragma once
#include <vector>

class gxSceneNode;
class gxSceneNodeInstance;
class gmWorldPlacedEffectHandle;
class gmWorldPlacedEffectInstance;
class gmWorldPlacedEffectInstanceVisitor;
class gmWorldPlacedEffectNodeCullBehaviour;
class gmWorldPlacedEffectNodeID;

class gmWorldPlacedEffectNode {
 public:
  // Installs the cull behaviour (owned by the scene node), remembers and then sets the node's visible flag,
  // and gives every mesh surface of the subtree the mesh cull and render behaviours.
  gmWorldPlacedEffectNode(gxSceneNode* sceneNode, gmWorldPlacedEffectHandle* effect);
  // Takes the cull behaviour off the scene node.
  ~gmWorldPlacedEffectNode();
  gmWorldPlacedEffectNode(const gmWorldPlacedEffectNode&) = delete;
  gmWorldPlacedEffectNode& operator=(const gmWorldPlacedEffectNode&) = delete;

  // A new instance of this node under the current instance path; the pending instances become IDs first.
  gmWorldPlacedEffectInstance* CreateInstance();
  // Culled visible under the current instance path: places the instance, shows its effect and applies its
  // meshes. 2 (hidden) when the level had the node invisible, else 0.
  int PostCull(int result);

  gxSceneNode* GetSceneNode() const { return m_sceneNode; }
  gmWorldPlacedEffectHandle* GetEffect() const { return m_effect; }
  gmWorldPlacedEffectNodeCullBehaviour* GetCullBehaviour() const { return m_cullBehaviour; }
  bool GetWasVisible() const { return m_wasVisible; }

  static void SceneSetupStart();
  static void SceneSetupEnd() {}
  static void InstanceSetupStart(gxSceneNodeInstance* instance);
  static void InstanceSetupEnd();
  static void SceneCullStart();
  static void SceneCullEnd();
  static void InstanceCullStart(gxSceneNodeInstance* instance);
  static void InstanceCullEnd(gxSceneNodeInstance* instance);
  static void ForEachInstance(const gmWorldPlacedEffectInstanceVisitor& visitor);
  // Destroys the tree of instance paths and every instance in it.
  static void Shutdown();

  static gmWorldPlacedEffectNodeID* GetRootID() { return s_root; }
  static int GetIDCount() { return s_idCount; }
  static int GetIDStackDepth() { return static_cast<int>(s_currentIDStack.size()); }

 private:
  gxSceneNode* m_sceneNode;
  gmWorldPlacedEffectNodeCullBehaviour* m_cullBehaviour;
  gmWorldPlacedEffectHandle* m_effect;
  bool m_wasVisible;

  // Entry 0 is the root; both grow as deep as the level's instances nest.
  static std::vector<gmWorldPlacedEffectNodeID*> s_currentIDStack;
  static std::vector<gxSceneNodeInstance*> s_currentInstanceStack;
  static gmWorldPlacedEffectNodeID* s_root;
  static int s_idCount;
};
