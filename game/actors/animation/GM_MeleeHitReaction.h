// The command of a body recoiling from a hit: it picks a hit animation and plays it.
// Least form: it holds the hit animation chosen last (set by its owner) and plays nothing itself.
#pragma once
#include "game/ai/commands/GM_CommandBase.h"

class gmMeleeHitReaction : public gmCommandBase {
 public:
  explicit gmMeleeHitReaction(gmActorSimple* actor) : gmCommandBase(actor) {}

  void Update(float) override {}
  void SnapStop() override {}
  bool IsActive() override { return false; }
  bool IsMoving() override { return false; }
  void Initialise() override {}

  // The animation index of the hit reaction chosen last.
  int GetHitAnimID() const { return m_hitAnimID; }
  void SetHitAnimID(int id) { m_hitAnimID = id; }

 private:
  int m_hitAnimID = -1;
};
