// One node record of an animation actor: the node's current local-to-parent transform (which its scene
// copy reads by reference), visibility and channel flags, depth, rest-pose entry, parent record and scene
// node.
#pragma once
#include "animation/AN_AnimationPrototype.h"
#include "foundation/maths/ML_Transform.h"

#include <cstdint>

class gxSceneNode;

class anAnimationActorNodeData {
 public:
  enum : std::uint16_t {
    kFlagVertexBlendsThisFrame = 0x0008,  // a shape channel added vertex blends since the last reset
    kFlagVertexBlendsLastFrame = 0x0010,
    kFlagBound = 0x0020,  // bound by at least one channel instance
    kFlagTranslationAnimated = 0x0040,
    kFlagRotationAnimated = 0x0080,
    kFlagScaleAnimated = 0x0100,
    kFlagShapeAnimated = 0x0200,
    kFlagVisible = 0x1000,
    kFlagVisibleTree = 0x2000,
  };

  // Rest pose and visibility from the neutral entry, written into the scene node too; the scene node then
  // reads the record's transform by reference.
  void Setup(anAnimationPrototype::NeutralData* neutralEntry, gxSceneNode* node, anAnimationActorNodeData* parentRecord,
             int recordDepth);
  // Flag 0x1000 and the scene node's flag 1.
  void SetVisible(bool visible);
  // Flag 0x2000 and the scene node's flag 2.
  void SetVisibleTree(bool visible);
  // Unset once the prototype is gone.
  const anNodeName& GetName() const;

  mlTransform transform;
  std::uint16_t flags = 0;
  std::int16_t depth = 0;
  anAnimationPrototype::NeutralData* neutral = nullptr;
  anAnimationActorNodeData* parent = nullptr;
  gxSceneNode* sceneNode = nullptr;
};
