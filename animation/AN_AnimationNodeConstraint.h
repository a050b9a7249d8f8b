// A source that makes one node of an actor take the orientation of another (its master) every frame.
#pragma once
#include "animation/AN_AnimationNodeSource.h"
#include "animation/AN_NodeName.h"

class anAnimationNodeConstraint : public anAnimationNodeSource<anAnimationNodeConstraint> {
 public:
  static constexpr int kVersion = 0;

  static const qorString& TypeName();
  // Links the factory into programs that start the library.
  static void Startup();

  int GetAnimatedNodeNameCount() const override { return 2; }
  // 0: the master; any other index: the constrained node.
  qorString GetAnimatedNodeName(int index) const override;
  // Playing, priority 1.0.
  anAnimationController* GetController(anAnimationActor* actor) override;
  // Any stored version above 0 is fatal.
  void SerialiseData(pkSerialiser& s) override;

  anNodeName masterNode;
  anNodeName constrainedNode;
};
