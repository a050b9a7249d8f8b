// A standing figure for the ragdoll tests, built in memory: a prototype whose nodes carry the joint
// database's names of type 0 (the player robot's tree: the pelvis at the root, the stomach, head and arms
// above it, the legs below), or any list of nodes, and an actor of it placed in the world, with the
// ragdoll manager's "ragdoll" source registered when a manager exists. z is up, the figure faces +X and its
// left is +Y; `scale` stretches every offset. Header-only.
#pragma once
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationPrototype.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/weapons/ragdoll/GM_AnimationControllerRagdoll.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_System.h"
#include "tests/support/TS_GraphicsLibrary.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ts {

class RagDollFigure {
 public:
  struct Node {
    std::string name;
    std::string parent;  // "" for the prototype itself
    mlVector3D offset;   // from the parent
  };

  // The robot's tree under type 0's names, 1.85 tall at scale 1.
  static std::vector<Node> Type0Nodes() {
    return {
        {"Pelvis", "", {0.0f, 0.0f, 1.0f}},
        {"Stomach", "Pelvis", {0.0f, 0.0f, 0.3f}},
        {"Head", "Stomach", {0.0f, 0.0f, 0.55f}},
        {"LUpperArm", "Stomach", {0.0f, 0.25f, 0.25f}},
        {"LForeArm", "LUpperArm", {0.0f, 0.0f, -0.3f}},
        {"LForeArm_geo", "LForeArm", {0.0f, 0.0f, 0.0f}},
        {"LHand", "LForeArm", {0.0f, 0.0f, -0.3f}},
        {"RUpperArm", "Stomach", {0.0f, -0.25f, 0.25f}},
        {"RForeArm", "RUpperArm", {0.0f, 0.0f, -0.3f}},
        {"RForeArm_geo", "RForeArm", {0.0f, 0.0f, 0.0f}},
        {"RHand", "RForeArm", {0.0f, 0.0f, -0.3f}},
        {"LThigh", "Pelvis", {0.0f, 0.12f, -0.1f}},
        {"LShin", "LThigh", {0.0f, 0.0f, -0.4f}},
        {"LFoot", "LShin", {0.0f, 0.0f, -0.45f}},
        {"RThigh", "Pelvis", {0.0f, -0.12f, -0.1f}},
        {"RShin", "RThigh", {0.0f, 0.0f, -0.4f}},
        {"RFoot", "RShin", {0.0f, 0.0f, -0.45f}},
    };
  }
  // The soldier's tree under type 1's names, without the weapon hand "LFIRE".
  static std::vector<Node> Type1Nodes() {
    std::vector<Node> nodes = {
        {"Fulcrum", "", {0.0f, 0.0f, 1.0f}},
        {"Chest", "Fulcrum", {0.0f, 0.0f, 0.3f}},
        {"Head", "Chest", {0.0f, 0.0f, 0.55f}},
        {"LUpperArm", "Chest", {0.0f, 0.25f, 0.25f}},
        {"LForeArm", "LUpperArm", {0.0f, 0.0f, -0.3f}},
        {"LHand_geo", "LForeArm", {0.0f, 0.0f, -0.3f}},
        {"RUpperArm", "Chest", {0.0f, -0.25f, 0.25f}},
        {"RForeArm", "RUpperArm", {0.0f, 0.0f, -0.3f}},
        {"LThigh", "Fulcrum", {0.0f, 0.12f, -0.1f}},
        {"LShin", "LThigh", {0.0f, 0.0f, -0.4f}},
        {"LFoot_geo", "LShin", {0.0f, 0.0f, -0.45f}},
        {"RThigh", "Fulcrum", {0.0f, -0.12f, -0.1f}},
        {"RShin", "RThigh", {0.0f, 0.0f, -0.4f}},
        {"RFoot_geo", "RShin", {0.0f, 0.0f, -0.45f}},
    };
    return nodes;
  }

  explicit RagDollFigure(const std::vector<Node>& nodes = Type0Nodes(), float scale = 1.0f,
                         const mlVector3D& position = mlVector3DZero,
                         const mlQuaternion& rotation = mlQuaternionIdentity) {
    if (!gxSystem::IsRunning()) m_graphics.emplace();
    m_prototype = std::make_unique<anAnimationPrototype>();
    m_prototype->SetName("AnimProto_RagDollFigure");
    std::map<std::string, gxSceneNode*> made;
    for (const Node& n : nodes) {
      auto* node = new gxSceneNode;
      node->SetName(n.name.c_str());
      node->SetPosition(n.offset * scale);
      gxSceneNode* parent = n.parent.empty() ? m_prototype.get() : made.at(n.parent);
      node->SetParent(parent, gxSceneNode::kLastChild);
      made[n.name] = node;
    }
    m_prototype->RebuildNeutralData(false);
    actor = std::make_unique<anAnimationActor>(m_prototype.get(), false);
    // Under a scene root, as the game's actors are: the root's own place is never applied.
    m_root = std::make_unique<gxSceneNode>();
    actor->SetParent(m_root.get(), gxSceneNode::kLastChild);
    actor->SetPosition(position);
    actor->SetOrientation(rotation);
    gmRagDollManager::ApplySource(actor.get());
  }
  ~RagDollFigure() {
    if (actor != nullptr) actor->SetParent(nullptr, 0);
    actor.reset();
    m_root.reset();
    m_prototype.reset();
  }
  RagDollFigure(const RagDollFigure&) = delete;
  RagDollFigure& operator=(const RagDollFigure&) = delete;

  // The actor's ragdoll controller (null without a manager when the figure was made).
  gmAnimationControllerRagdoll* Controller() const {
    return dynamic_cast<gmAnimationControllerRagdoll*>(actor->GetController(qorString("ragdoll")));
  }
  anAnimationActorNodeData* NodeData(const char* name) const { return actor->GetNodeData(qorString(name)); }

  std::unique_ptr<anAnimationActor> actor;

 private:
  std::optional<GraphicsLibrary> m_graphics;
  std::unique_ptr<anAnimationPrototype> m_prototype;
  std::unique_ptr<gxSceneNode> m_root;
};

}  // namespace ts
