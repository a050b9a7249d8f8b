// A source that turns one node of an actor every frame so that its local x axis points at another node of
// the same actor: a head that follows a target, a turret that tracks.
#pragma once
#include "animation/AN_AnimationNodeSource.h"

class anAnimationAimAtNode : public anAnimationNodeSource<anAnimationAimAtNode> {
 public:
  static const qorString& TypeName();
  // Links the factory into programs that start the library.
  static void Startup();

  int GetAnimatedNodeNameCount() const override { return 2; }
  // 0: the aiming node; 1: the target; otherwise empty.
  qorString GetAnimatedNodeName(int index) const override;
  // Playing, priority 1.0.
  anAnimationController* GetController(anAnimationActor* actor) override;
  // The two names, unlabelled.
  void SerialiseData(pkSerialiser& s) override;

  qorString aimNodeName;
  // "NULL" names no target.
  qorString targetNodeName;
};
