// The sidekick's actor, made by the actor pool manager for the player character's sidekick and lent to the
// sidekick creature: the small robot's model ("AnimProto_" + "Tinderlet", "Zapkin" or "Gantrix", its moves
// "AnimSourceSet_" + the name), its movement record and its eleven states, its machine gun (fired from
// "RFIRE") and the render-effect switcher that shows it in stealth with the player.
#pragma once
#include "game/actors/actors/GM_ActorBase.h"

#include <array>
#include <memory>

class anAnimationActorNodeData;
class gmCreatureEffectSwitcher;
class gmMorphonActor;
class gmSidekickState;
class gmWeaponBase2;
class gxSceneNode;
class hiActor;
struct gmSidekickData;

class gmSidekickActor : public gmActorBase {
 public:
  enum SidekickState : int {
    State_None = -1,
    State_Idle = 0,
    State_Follow = 1,
    State_Teleport = 2,
    State_Jump = 3,
    State_Fall = 4,
    State_Shoot = 5,
    State_CrazyShoot = 6,
    State_TransformToRobot = 7,
    State_TransformToVehicle = 8,
    State_IntoFusebond = 9,
    State_Fusebond = 10,
    State_Count = 11,
  };
  // The states the player's robot sets for the link.
  static constexpr int c_stateFollow = State_Follow;
  static constexpr int c_stateIntoFusebond = State_IntoFusebond;
  static constexpr int c_stateFusebond = State_Fusebond;
  static constexpr const char* c_prototypePrefix = "AnimProto_";
  static constexpr const char* c_sourceSetPrefix = "AnimSourceSet_";
  static constexpr const char* c_fireNode = "RFIRE";
  // The sidekick's machine gun ("MachineGun1S").
  static constexpr int c_weaponType = 27;
  static constexpr int c_effectDisplayList = 4;
  static constexpr int c_managedNodeType = 6;
  static constexpr float c_boundingGrowth = 1.0f;
  // Companions 0 to 2; another id takes the first's name.
  static const char* SidekickName(unsigned short companionId);

  // Fatal when the sidekick's prototype is not loaded.
  explicit gmSidekickActor(unsigned short companionId);
  ~gmSidekickActor() override;

  unsigned short GetSidekickID() const { return m_companionId; }
  int GetCurrentState() const { return m_currentState; }
  // Nothing when `state` is the current one; else the current one stops and `state` starts.
  void SetState(int state);
  gmSidekickState* GetState(int index) const;
  // Docking (9) or docked (10).
  bool IsLinking() const { return m_currentState == State_IntoFusebond || m_currentState == State_Fusebond; }

  // The frame: availability and visibility from the meta game, the stealth effect with the player's, and
  // while available the state, the animation and the state's post-update; then the actor base.
  void SidekickUpdate(float dt);
  // Placed with the player: shown when available, the player's robot told of it, Idle, the gun armed.
  // Fatal without a creature or without the player's robot.
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;
  void DoUninitialise() override;
  void SetPosition(const mlVector3D& position) { gmActorBase::SetPosition(position); }
  void SetOrientation(const mlQuaternion& orientation) { gmActorBase::SetOrientation(orientation); }
  // After the actor was placed: its main volume jumps there rather than sweeping across the level from where it
  // stood (and stopping at whatever lies between).
  void Teleport() { TeleportCollisionModel(); }

  gmSidekickData& GetData() { return *m_data; }
  hiActor* GetInstrumentActor() const { return m_instrumentActor.get(); }
  gmMorphonActor* GetPlayerActor() const { return m_playerActor; }
  bool IsAvailable() const { return m_available; }
  gmWeaponBase2* GetWeapon() const { return m_weapon; }
  anAnimationActorNodeData* GetFireNode() const { return m_fireNode; }
  gmCreatureEffectSwitcher* GetEffectSwitcher() const { return m_effectSwitcher; }

 private:
  void InitAnimation();
  void InitCollision();
  static void AttachToSceneTree(gxSceneNode* node);

  std::unique_ptr<hiActor> m_instrumentActor;
  gmMorphonActor* m_playerActor = nullptr;
  unsigned short m_companionId;
  std::array<std::unique_ptr<gmSidekickState>, State_Count> m_states;
  int m_currentState = State_None;
  std::unique_ptr<gmSidekickData> m_data;
  bool m_available = false;
  gmWeaponBase2* m_weapon = nullptr;
  class gmWeaponManagerBase2* m_weaponManager = nullptr;
  anAnimationActorNodeData* m_fireNode = nullptr;
  gmCreatureEffectSwitcher* m_effectSwitcher = nullptr;
  bool m_ownsEffectSwitcher = false;
};
