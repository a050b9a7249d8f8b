// The heavy soldier's death: the soldiers' death, whose burst into limbs also switches off the five
// procedural controllers that drive the heavy body's armour plates.
#pragma once
#include "game/enemies/commands/GM_ShadelingDeath.h"

class gmHeavyGruntDeath : public gmShadelingDeath {
 public:
  // The animation actor's controllers stopped as the body bursts; a name the body lacks is skipped.
  static constexpr const char* c_plateControllers[] = {"Chest", "LeftArm", "RightArm", "LeftLeg", "RightLeg"};

  explicit gmHeavyGruntDeath(gmActorSimple* actor) : gmShadelingDeath(actor) {}

  void StopProceduralControllers() override;
};
