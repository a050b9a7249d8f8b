// A crater left in the level once its episode is completed: hidden and without collision during an
// uncompleted episode, shown and solid once it is completed (decided when it is initialised).
#pragma once
#include "game/world/incidental/GM_IncidentalObjectStreamlined.h"

class plCollisionSceneDynamic_Object;

class gmIncidentalObjectCrater : public gmIncidentalObjectStreamlined {
 public:
  // The drawing flag the crater's node loses while hidden.
  static constexpr unsigned int c_shownFlag = 0x2;

  gmIncidentalObjectCrater(dbObject& object, gmIncidentalScene& scene);
  void Initialise(dbObject& object) override;

  bool IsShown() const;

  plCollisionSceneDynamic_Object* collision = nullptr;
};
