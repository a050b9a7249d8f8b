// The effects of one of the robot's melee hit nodes: the fist glow ("enhance", only on the first node of each
// "Hand" name), the swing's trail and the blow's impact, each with the parameter block it reads. Made as an
// array, one record per hit node, when the level holds a melee companion.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

class gmDataDrivenEffectInstance;

class gmMorphonMeleeEffects {
 public:
  // The melee-position block (the fist glow).
  struct EnhanceBlock {
    mlVector3D position = mlVector3DZero;
    mlQuaternion orientation = mlQuaternionIdentity;
    int type = 0;
  };
  // The melee motion-trail block (the swing).
  struct SwingBlock {
    mlVector3D position = mlVector3DZero;
    mlVector3D centerPosition = mlVector3DZero;
    int type = 0;
  };
  // The melee-impact block.
  struct ImpactBlock {
    mlVector3D position = mlVector3DZero;
    mlVector3D normal = mlVector3DZero;
    mlQuaternion normalQuaternion = mlQuaternionIdentity;
    mlVector3D direction = mlVector3DZero;
    int type = 0;
  };
  // The character-and-companion value the three blocks carry: two per character, + 1 for the melee weapon.
  static int EffectType(int characterId, bool weapon) { return 2 * characterId + (weapon ? 1 : 0); }

  gmMorphonMeleeEffects() = default;
  ~gmMorphonMeleeEffects();
  gmMorphonMeleeEffects(const gmMorphonMeleeEffects&) = delete;
  gmMorphonMeleeEffects& operator=(const gmMorphonMeleeEffects&) = delete;

  EnhanceBlock enhanceBlock;
  SwingBlock swingBlock;
  ImpactBlock impactBlock;
  // Owned; null when absent.
  gmDataDrivenEffectInstance* enhance = nullptr;
  gmDataDrivenEffectInstance* swing = nullptr;
  gmDataDrivenEffectInstance* impact = nullptr;
};
