// The player robot's actor, made by the actor pool manager for the episode's character and lent to the robot
// creature. Least form: the character it was made for, its animated model (the walker: a copied actor of
// "AnimProto_Walker" with the moves "WalkerMoves", its walk started at time 0, made while the animation
// library holds the walker's prototype), its movement state and data and its car form.
#pragma once
#include "game/actors/GM_ActorBase.h"
#include "game/player/GM_MorphonData.h"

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
  // The walker's model: a copied actor (kind 0) of its prototype with its moves; its walk.
  static constexpr const char* c_prototypeName = "AnimProto_Walker";
  static constexpr const char* c_sourceSetName = "WalkerMoves";
  static constexpr unsigned int c_actorKind = 0;
  static constexpr const char* c_walkAnimation = "walk";

  explicit gmMorphonActor(unsigned short characterId);
  // The model it made goes with it (out of the scene first); one given to it stays with its owner.
  ~gmMorphonActor() override;

  unsigned short GetHeliantID() const { return m_characterId; }
  int GetCurrentStateIndex() const { return m_stateIndex; }
  void SetCurrentStateIndex(int state) { m_stateIndex = state; }
  gmMorphonData& GetMorphonData() { return m_data; }
  const gmMorphonData& GetMorphonData() const { return m_data; }
  // The vehicle form; null when none.
  reCar* GetCar() const { return m_car; }
  void SetCar(reCar* car) { m_car = car; }
  // Gives the actor a model its owner keeps (the one it made, if any, is destroyed first).
  void SetAnimationActor(anAnimationActor* actor);
  bool OwnsModel() const { return m_ownsModel; }
  // Aimed at where the model stands.
  int GetTargetPositionCount() const override { return 1; }
  bool GetTargetPosition(int index, mlVector3D& out) const override {
    if (index != 0) return false;
    out = GetPosition();
    return true;
  }

 private:
  void DestroyOwnModel();

  unsigned short m_characterId;
  int m_stateIndex = 0;
  gmMorphonData m_data;
  reCar* m_car = nullptr;
  bool m_ownsModel = false;
};
