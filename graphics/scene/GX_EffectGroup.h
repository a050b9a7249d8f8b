// The scene node that holds a group of effects (emitters and sprites). Until effects exist it reads past
// their blocks and keeps only its node data.
#pragma once
#include "graphics/scene/GX_SceneNode.h"

class gxxEffectGroup : public gxSceneNode {
 public:
  ~gxxEffectGroup() override;
  // "effect count: ", one block per effect (skipped while no effect type is known), then the node data;
  // children are not written.
  void SerialiseData(pkSerialiser& s) override;
  int GetEffectCount() const { return 0; }

  void LinkMe() {}
};
