// The player robot's actor, made by the actor pool manager for the episode's character and lent to the robot
// creature. Least form: the character it was made for, its animated model (the walker: a copied actor of
// "AnimProto_Walker" with the moves "WalkerMoves", its walk started at time 0, made while the animation
// library holds the walker's prototype), its movement state and data and its car form.
#pragma once
#include "game/actors/GM_ActorBase.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/GM_MorphonStateMachine.h"

class anAnimationActor;
class gmProjectedShadow;
class reCar;

class gmMorphonActor : public gmActorBase {
 public:
  // Movement states the other subsystems look at.
  enum State : int {
    State_Idle = 0,
    State_Jump = 3,
    State_DoubleJump = 4,
    State_Fall = 5,
    State_Vehicle = 8,
    State_TransformToVehicle = 13,
    State_TransformToVehicleInAir = 15,
    State_Look = 9,
    State_Ragdoll = 10,
    State_FerronisRagdoll = 11,
    State_Glide = 17,
    State_GlideFall = 18,
    State_PoweredGlide = 19,
    State_Dash = 21,
    State_FerronisRecover = 25,
    State_TractorBeam = 26,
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
  // The movement state (−1 none until the robot is placed in a level) and its machine.
  int GetCurrentStateIndex() const { return m_stateMachine.GetCurrentState(); }
  void SetState(int state) { m_stateMachine.SetState(state); }
  gmMorphonStateMachine& GetStateMachine() { return m_stateMachine; }
  static constexpr int c_homeWorldEpisode = 7;
  static constexpr const char* c_automaticSurfaceSlide = "automaticSurfaceSlide";
  // Falling this close to a planet's core (squared: 12300 units) throws the robot.
  static constexpr float c_planetCoreRadiusSquared = 151290000.0f;

  // The frame of the robot's body: its form's blend, the planet's core, its states and motion shaders, and
  // on the home world the powered glide it starts in.
  // Placed in a level: idle, and on its first frame there the home world's start in flight.
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;
  void DoUninitialise() override;
  void MorphonUpdate(float dt);
  // 1 in robot form, 0 in vehicle form, moving between them at 2 a second.
  float GetRobotBlend() const { return m_robotBlend; }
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
  // The ground's slope limits as cosines when the game slides the robot off steep surfaces; else all 0.
  void InitSlopes();

  unsigned short m_characterId;
  gmMorphonData m_data;
  gmMorphonStateMachine m_stateMachine{m_data};
  float m_robotBlend = 1.0f;
  bool m_startFlightPending = false;
  reCar* m_car = nullptr;
  bool m_ownsModel = false;
  // Lent by the shadow manager while the robot has a model; given back with the actor.
  gmProjectedShadow* m_projectedShadow = nullptr;
};
