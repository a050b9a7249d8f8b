// The vehicle camera with the jet-bike tuning ("JetBikeCamera…"), for the hover-board and jet-bike forms.
#pragma once
#include "game/render/cameras/GM_VehicleCameraScript.h"

class gmJetBikeCameraScript : public gmVehicleCameraScript {
 public:
  gmJetBikeCameraScript() = default;
  ~gmJetBikeCameraScript() override = default;

  // The vehicle camera's, then with a target the jet-bike offsets and field of view.
  void SetTarget(gmCreatureBase* creature, gxSceneNode* node) override;
};
