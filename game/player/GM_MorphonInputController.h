// The human player's controller: the input manager's answers for the player of the owning creature (its
// player id, not the active player's), so command modes, configuration and recorded input all apply. Without a
// player, or without the input manager, every query answers false or 0.
#pragma once
#include "game/player/GM_MorphonInput.h"

class gmMorphonInputController : public gmMorphonInput {
 public:
  explicit gmMorphonInputController(gmMorphonCreature* creature) : gmMorphonInput(creature) {}
  ~gmMorphonInputController() override = default;

  bool WasPressed(int command) const override;
  bool WasReleased(int command) const override;
  bool IsDown(int command) const override;
  float GetAxis(int command) const override;

 private:
  // The player id to ask for; false when the source answers nothing.
  bool PlayerId(int& id) const;
};
