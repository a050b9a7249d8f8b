// The robot's two companion props, the glide pack (0) and the jet pack (1): models that hang on its chest (its
// back for Medrix) once their companions are attached, placed every frame by their offsets through the attach
// node's chain, shrunk smoothly away as the robot folds into its car and hidden with any hidden node of the chain.
#pragma once
#include "foundation/maths/ML_Transform.h"

#include <array>
#include <cstdint>

class anAnimationActorNodeData;
class gxSceneNode;

class gmMorphonProps {
 public:
  enum Prop : int { Prop_GlidePack = 0, Prop_JetPack = 1 };
  static constexpr int c_propCount = 2;
  static constexpr std::uint64_t c_glideId = 0x1000000;
  static constexpr std::uint64_t c_jetPackId = 0x2000000;
  // The scene node flags that show a node and its subtree; the actor node's visible-tree flag.
  static constexpr unsigned int c_shownFlags = 0x3;
  static constexpr std::uint16_t c_visibleTree = 0x2000;
  static constexpr float c_quarterTurn = 1.5707963f;
  // Where the props' models are loaded from, and their names (glide pack, jet pack).
  static constexpr const char* c_directory = "animation/morphons/game/gizmites/";
  static constexpr const char* c_modelNames[c_propCount] = {"glidepack", "jetpack"};

  // The share of a prop's offset scale at a robot blend f (1 the robot, 0 the car): 3f² − 2f³.
  static float BlendScale(float robotBlend);

  // A loaded prop: its model's root node and its offset from the attach node.
  void SetProp(int prop, gxSceneNode* node, const mlTransform& offset);
  // Hangs the prop of a companion id on the attach node, under the model node; the glide pack answers
  // Prop_GlidePack (its shader starts), the jet pack Prop_JetPack, any other id −1 (nothing attached).
  int Attach(std::uint64_t id, gxSceneNode* modelNode, anAnimationActorNodeData* attachNode);
  // Takes the prop off the robot: no longer attached, its node out of the model (hidden at once).
  void Detach(int prop);
  // Each loaded, attached prop placed on its attach node's chain.
  void Track(float robotBlend);
  // The offset of a prop from its attach node: scale, a quarter turn about Y, then the translation.
  static mlTransform Offset(float scale, const mlVector3D& translation);
  void SetOffset(int prop, const mlTransform& offset);

  gxSceneNode* GetNode(int prop) const { return m_nodes[static_cast<std::size_t>(prop)]; }
  bool IsAttached(int prop) const { return m_attached[static_cast<std::size_t>(prop)]; }

 private:
  std::array<gxSceneNode*, c_propCount> m_nodes{};
  std::array<bool, c_propCount> m_attached{};
  std::array<anAnimationActorNodeData*, c_propCount> m_attachNodes{};
  std::array<mlTransform, c_propCount> m_offsets{};
};
