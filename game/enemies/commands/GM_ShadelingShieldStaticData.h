// The four animations of a soldier type's shield, shared by all its bodies (the command points at it): the
// raise, the held loop, the lowering (-1: the raise played backwards, mixer bodies only) and the blow on the
// guard (-1: blows play nothing), with the blow's playback speed.
#pragma once

class gmShadelingShieldStaticData {
 public:
  int raiseAnim = -1;
  int holdAnim = -1;
  int lowerAnim = -1;
  int blockImpactAnim = -1;
  float blockImpactSpeed = 1.0f;
};
