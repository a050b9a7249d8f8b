// The player robot's actor, lent by the actor pool manager to the robot creature. Least form: the character
// it was made for, its animated model (the walker, given by its owner), its movement state and data and its
// car form.
#pragma once
#include "game/actors/GM_ActorBase.h"
#include "game/actors/GM_MorphonData.h"

class anAnimationActor;
class reCar;

class gmMorphonActor : public gmActorBase {
 public:
  // Movement states the other subsystems look at.
  enum State : int {
    State_Jump = 3,
    State_DoubleJump = 4,
    State_Fall = 5,
    State_Vehicle = 8,
    State_Look = 9,
    State_Glide = 17,
    State_GlideFall = 18,
    State_PoweredGlide = 19,
    State_Dash = 21,
  };

  explicit gmMorphonActor(unsigned short characterId);
  // The model is borrowed: it stays with its owner.
  ~gmMorphonActor() override { gmActorBase::SetAnimationActor(nullptr); }

  unsigned short GetHeliantID() const { return m_characterId; }
  int GetCurrentStateIndex() const { return m_stateIndex; }
  void SetCurrentStateIndex(int state) { m_stateIndex = state; }
  gmMorphonData& GetMorphonData() { return m_data; }
  const gmMorphonData& GetMorphonData() const { return m_data; }
  // The vehicle form; null when none.
  reCar* GetCar() const { return m_car; }
  void SetCar(reCar* car) { m_car = car; }
  // Not owned: the model its owner built (the walker), which is also the body's node.
  void SetAnimationActor(anAnimationActor* actor) { gmActorBase::SetAnimationActor(actor); }
  // Aimed at where the model stands.
  int GetTargetPositionCount() const override { return 1; }
  bool GetTargetPosition(int index, mlVector3D& out) const override {
    if (index != 0) return false;
    out = GetPosition();
    return true;
  }

 private:
  unsigned short m_characterId;
  int m_stateIndex = 0;
  gmMorphonData m_data;
  reCar* m_car = nullptr;
};
