// The handler of the area impacts that act on every contact, frame after frame (the scrambler's sphere and
// the dark vitrion's pull): a creature's contact reaches the impact's HitCreatureBase, a background object's
// (or the world's incidental geometry's) its HitTakeDamageBase.
#pragma once
#include "game/weapons/launcher/GM_LauncherImpactHandler.h"

class gmLauncherImpactAnyHandler : public gmLauncherImpactHandler {
 public:
  void SceneCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler(const plCollisionEvent& event) override;
};
