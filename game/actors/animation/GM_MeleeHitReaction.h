// The command of a body recoiling from a hit: it picks a hit animation by the side the hit came from and
// plays it. This base keeps the animation chosen last (set by its owner) and plays nothing itself; the
// soldiers' reaction (game/enemies/commands) plays its flinches and knock-backs.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_CommandBase.h"

class gmMeleeHitReaction : public gmCommandBase {
 public:
  explicit gmMeleeHitReaction(gmActorSimple* actor) : gmCommandBase(actor) {}

  void Update(float) override {}
  void SnapStop() override {}
  bool IsActive() override { return false; }
  bool IsMoving() override { return false; }
  void Initialise() override {}

  // Reacts to a blow pushing along `push` (direction times force) that dealt `damage`; true when it started.
  virtual bool Start(const mlVector3D&, float) { return false; }
  // Chooses and keeps the animation for a blow along `direction`, and returns it.
  virtual int ChooseHitAnimID(const mlVector3D&) { return m_hitAnimID; }
  // The animation index of the hit reaction chosen last (-1: none).
  virtual int GetHitAnimID() const { return m_hitAnimID; }
  virtual void Stop() {}
  void SetHitAnimID(int id) { m_hitAnimID = id; }

 protected:
  int m_hitAnimID = -1;
};
