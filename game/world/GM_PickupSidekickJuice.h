// Sidekick energy: a plain panel. Activated, it plays the Gizmite discovery scene and its show, and credits
// nothing.
#pragma once
#include "game/world/GM_PickupPanel.h"

class gmPickupSidekickJuice : public gmPickupPanel {
 public:
  explicit gmPickupSidekickJuice(gmPickupType type) : gmPickupPanel(type) {}
  ~gmPickupSidekickJuice() override = default;
  void DoActivateCallback(gmMorphonCreature*) override {}
};
