// Something that can be hit: it takes damage and has a scene node to be aimed at.
#pragma once
#include "game/actors/GM_Positionable.h"

class gmDamageDetails;
class gxSceneNode;

class gmTakeDamageBase : public gmPositionable {
 public:
  virtual void TakeDamage(const gmDamageDetails& damage) = 0;
  virtual gxSceneNode* GetNode() const = 0;
};
