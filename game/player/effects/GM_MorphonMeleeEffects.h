// The effects of one of the robot's melee hit nodes: the fist glow ("enhance", only on the first node of each
// "Hand" name), the swing's trail and the blow's impact, each with the parameter block it reads. Made as an
// array, one record per hit node, when the level holds a melee companion.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/effects/parameters/GM_ValueParameter.h"

class gmDataDrivenEffectInstance;

class gmMorphonMeleeEffects {
 public:
  // The blocks are laid out as the slots of their actual lists (checked below the class).
  // The melee-position block (the fist glow).
  struct EnhanceBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
    gmIntParameter type = 0;
  };
  // The melee motion-trail block (the swing).
  struct SwingBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> centerPosition = mlVector3DZero;
    gmIntParameter type = 0;
  };
  // The melee-impact block.
  struct ImpactBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlVector3D> normal = mlVector3DZero;
    gmStoredParameter<mlQuaternion> normalQuaternion = mlQuaternionIdentity;
    gmStoredParameter<mlVector3D> direction = mlVector3DZero;
    gmIntParameter type = 0;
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

static_assert(gmBlockMatches<gmMorphonMeleeEffects::EnhanceBlock>(s_MeleePositionEffectParametersDescription));
static_assert(gmBlockMatches<gmMorphonMeleeEffects::SwingBlock>(s_MeleeMotionTrailEffectParametersDescription));
static_assert(gmBlockMatches<gmMorphonMeleeEffects::ImpactBlock>(s_MeleeImpactEffectParametersDescription));
