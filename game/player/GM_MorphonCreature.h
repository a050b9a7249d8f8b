// A player's creature: the robot actor of its character, borrowed from the actor pool manager (its model the
// walker of the level's animation file "Walker.zip", loaded by the game's animation manager), standing in the
// level on what the level's collision scene finds under its feet (the ground, a ramp, a low box top), walked by
// the player's left stick (game commands 74 across and 75 along, in the game's command mode) as view 0's camera
// sees it (pushed up: away from the camera), turned the way it walks. The creature factory makes it from a
// "MorphonCreature" data object.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/player/GM_MorphonTargetList.h"

#include <array>
#include <memory>
#include <vector>

class dbObject;
class gmMorphonContextMessageBase;
class gmMorphonInput;
class gmPlayer;
class anAnimationActor;
class gmGizmiteAbility;
class gxSceneNode;
class reCar;

class gmMorphonCreature : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x2;
  static constexpr int c_commandWalkAcross = 74;
  static constexpr int c_commandWalkAlong = 75;
  // The camera stick: its vertical axis pitches the aim, its horizontal one turns it.
  static constexpr int c_commandLookVertical = 69;
  static constexpr int c_commandLookHorizontal = 70;
  // Radians a second with the camera stick pushed all the way; the pitch stays within the limit either way.
  static constexpr float c_aimTurnRate = 2.0f;
  static constexpr float c_aimPitchRate = 1.2f;
  static constexpr float c_aimPitchLimit = 1.2f;
  // The aim's target lies this far along the aim.
  static constexpr float c_targetDistance = 100.0f;
  // The camera types the robot asks of its view when its actor starts and when it stops.
  static constexpr int c_cameraOnStart = 5;
  static constexpr int c_cameraOnStop = 14;
  static constexpr int c_ragdollCamera = 17;
  // The ragdoll joints the cameras watch: the hips, the spine and the head.
  static constexpr int c_jointHips = gmMorphonActor::c_jointHips;
  static constexpr int c_jointSpine = gmMorphonActor::c_jointSpine;
  static constexpr int c_jointHead = gmMorphonActor::c_jointHead;
  static constexpr int c_playerViewSlot = 4;
  // How far above its feet the walker looks down for what it stands on: it steps up no higher.
  static constexpr float c_stepHeight = 0.5f;
  // Metres a second with the stick pushed all the way.
  static constexpr float c_walkSpeed = 3.0f;
  // Stick values below this leave the creature standing.
  static constexpr float c_deadZone = 0.2f;

  // The walker under `scene` at `position` (on what is within a step below it; on z 0 without a collision
  // scene), facing `headingDegrees` about +Z. Its actor is the episode character's robot, borrowed from the
  // actor pool manager (the model archive prepares the walker, whatever `optimisations` say); without a pool
  // manager, or with the robot lent elsewhere, the creature still moves but draws nothing.
  gmMorphonCreature(int player, gxSceneNode& scene, unsigned int optimisations, const mlVector3D& position,
                    float headingDegrees, float scale);
  // Player 0 at the object's "Position" (on the ground) facing its "Orientation" about +Z, under the scene
  // tree's static scene; without a scene tree or pool manager it walks but draws nothing.
  explicit gmMorphonCreature(dbObject* object);
  ~gmMorphonCreature() override;
  gmMorphonCreature(const gmMorphonCreature&) = delete;
  gmMorphonCreature& operator=(const gmMorphonCreature&) = delete;

  static constexpr int c_inputSlots = 4;
  static constexpr int c_contextSlots = 2;

  // The player it plays for (registered while the creature lives); its input source (slot 0 the controller).
  gmPlayer* GetPlayer() const { return m_playerRecord.get(); }
  gmMorphonInput* GetMorphonInput() const { return m_input; }
  bool IsPlayerControlled() const { return m_input != nullptr && m_input == m_inputs[0].get(); }

  // Button prompts: slot 0 shown, slot 1 next. An offer takes slot 0 when it is empty or holds a strictly lower
  // priority (which moves to slot 1), else slot 1 when empty; else it is dropped.
  void SetContextMessage(gmMorphonContextMessageBase* message);
  void ClearContextMessage();
  // Null during the ragdoll unless a cut scene runs.
  gmMorphonContextMessageBase* GetContextMessage(int slot) const;
  // A pressed button of a message: remembered, and the message told.
  void ProcessContextMessageInput();
  // The button last pressed (−1 none), then forgotten.
  void GetContextButtonPressed(int& command);

  // The record of the player's last attack: whom, when (game time) and how.
  struct AttackHistory {
    gmCreatureBase* creature = nullptr;
    float time = 0.0f;
    int kind = 1;
  };
  // Damage is ignored this long after the robot leaves the ragdoll.
  static constexpr float c_ragdollGrace = 1.17f;
  static constexpr int c_ragdollState = 10;
  // A hit that drains the companions' charge, and its sound.
  static constexpr int c_drainHit = 0x100;
  static constexpr int c_drainSound = 268;
  static constexpr const char* c_godModeSwitch = "godModePlayer";

  // Ignored during a cut scene and shortly after a ragdoll; otherwise taken from the character's energy (in
  // god mode refilled when it runs out) and handed to the robot.
  void TakeDamage(const gmDamageDetails& damage) override;
  float GetTimeSinceRagdoll() const { return m_timeSinceRagdoll; }
  // Record 0 and 1 are the one record; any other is null.
  AttackHistory* GetAttackHistory(int index) { return index == 0 || index == 1 ? &m_attackHistory : nullptr; }
  bool GroundImmediatelyUnder() const { return HeightAboveGround() <= 0.01f; }
  bool GroundUnder() const { return HeightAboveGround() <= 1.5f; }
  bool IsRecoveringFromAttack() const {
    return GetCurrentStateIndex() == c_ragdollState || GetMorphonData().ragdollExitTimer > 0.0f;
  }

  // Placed in the level: the player set up and its view's microphone reset, the controller made the current
  // input (unless the input is held), then the base; no ragdoll lately.
  void DoInitialise() override;
  // Taken out: the microphone reset, then the base.
  void DoUninitialise() override;
  // Around a hub visit or a movie: the companions suspended with the robot, then the base lets it go.
  void DoSuspend() override;
  // Back from a suspension: the companions resumed; the robot goes to the warp gate last used (staying where
  // it is when there is none), and the gate becomes the cut scenes' reference.
  void DoResume() override;

  // While the mission runs: the input, the aim and look, then the robot's frame (its states walk it), the
  // pickups collected outside the ground states.
  void Update(float dt) override;

  // The points the robot could aim at, rebuilt every frame out to `range`, and the picking questions.
  using MorphonTarget = gmMorphonTargetList::MorphonTarget;
  // The longest range of the weapon companions in the robot's slots 0 and 1; 0 when neither is a weapon.
  float GetWeaponRange() const;
  void UpdateTargets(float range);
  bool AvailableTarget(float range, float maxAngle, float maxElevation, bool useCamera) const {
    return m_targets.AvailableTarget(range, maxAngle, maxElevation, useCamera);
  }
  gmCreatureBase* PickTarget(float range, float maxAngle, float maxElevation, bool useCamera) const {
    return m_targets.PickTarget(range, maxAngle, maxElevation, useCamera);
  }
  // The flag has no effect.
  gmCreatureBase* PickTargetByAimDirection(float range, float minCosine, const mlVector3D& origin, bool flag) const;
  gmMorphonTargetList& GetTargetList() { return m_targets; }
  // The creature under the crosshair, set by the robot's torso aiming each frame; null when none.
  void SetTarget(gmCreatureBase* target) { m_currentTarget = target; }
  gmCreatureBase* GetTarget() const { return m_currentTarget; }

  mlVector3D GetPosition() const override { return m_position; }
  mlQuaternion GetOrientation() const override;
  float GetHeadingDegrees() const { return m_headingDegrees; }
  // How fast it walked in its last update; zero while it stands.
  mlVector3D GetVelocity() const { return m_velocity; }
  // Puts the robot at `position` facing `orientation` at once, through its actor (its aim read again, no
  // velocity, its state told), and the car with it in the vehicle form (not put on the ground).
  void Teleport(const mlVector3D& position, const mlQuaternion& orientation);
  // The same, facing the way it faces.
  void Teleport(const mlVector3D& position) { Teleport(position, GetOrientation()); }

  // Down the up vector onto the ground the probe found (the air time ends); then, with `followObject`, carried
  // by what it stands on.
  virtual void SetPlayerHeight(bool asVelocity, bool followObject);
  // What the robot stands on moves it: a moving part of the level or a creature's collision by their deltas,
  // another collision entity by how far it moved since the last call. Its velocity becomes
  // the external velocity (zero when the world's time does not run); with `asVelocity` the robot's own velocity
  // loses it, else the robot is carried and turned with it.
  void AdjustForStandingOnDynamicObjects(bool asVelocity);
  // The vehicle form, made with the creature for characters 0 to 2 when a car physics manager runs.
  reCar* GetCar() const { return m_car; }
  bool IsMoving() const { return m_moving; }
  bool HasActor() const { return m_walker != nullptr; }
  anAnimationActor* GetAnimationActor() const { return m_walker; }
  // Around a visit to the hub, while the animation manager lets its files go: the robot goes back to the pool
  // manager before its suspend destroys it, and is borrowed again (made anew) where the creature stands.
  void SuspendActor();
  void ResumeActor();
  // The episode character's robot from the pool manager; null without one or while it is lent.
  gmActorBase* ObtainActor() override;
  gmMorphonActor* GetRobot() const { return m_robot; }
  unsigned short GetCharacterId() const { return m_characterId; }
  // Whether the robot lies as a ragdoll, its movement state 10 (then the creature system updates it after the
  // others).
  bool IsRagdoll() const { return GetCurrentStateIndex() == c_ragdollState; }
  // The aim angles (radians): y the pitch (negative looks up), z the yaw, turned from the start heading by
  // the camera stick.
  mlVector3D Aim() const { return mlVector3D(0.0f, m_aimPitch, m_aimYaw); }
  void SetAim(float pitch, float yaw) {
    m_aimPitch = pitch;
    m_aimYaw = yaw;
  }
  // The yaw it faces: the aim's.
  float GetFacingAngle() const { return m_aimYaw; }
  // 1 when not zoomed; the look steps it through the character's "ZoomLevels".
  float GetZoomFactor() const { return m_zoomFactor; }
  void SetZoomFactor(float zoom) { m_zoomFactor = zoom; }
  // The input hold flag, 0 when made; nothing in the game sets it. While it is non-zero the robot's footprints
  // in snow are the small ones.
  int GetInputHold() const { return m_inputHold; }
  void SetInputHold(int hold) { m_inputHold = hold; }
  // The robot's movement state (gmMorphonActor::State): its actor's, or the creature's own while it holds none.
  int GetCurrentStateIndex() const { return m_robot != nullptr ? m_robot->GetCurrentStateIndex() : m_stateIndex; }
  // The length (hits) of the melee combo under way; 0 while none runs.
  int GetMeleeComboLength() const { return m_meleeComboLength; }
  void SetMeleeComboLength(int hits) { m_meleeComboLength = hits; }
  void SetState(int state) {
    m_stateIndex = state;
    if (m_robot != nullptr) m_robot->SetState(state);
  }
  // The robot's input controller: a command held, and an axis, for the robot's player.
  bool IsCommandDown(int command) const;
  float GetCommandAxis(int command) const;
  // The robot's ragdoll, as its actor answers. A creature without a robot answers for a figure standing
  // upright where it is: joint 0 (hips), 3 (spine) or 8 (head) at a share of the character's "Height" (another
  // joint at its feet), neither at rest nor recovering unless told.
  mlVector3D GetRagdollJointPosition(int joint) const;
  bool RagdollStationary() const { return m_robot != nullptr ? m_robot->RagdollStationary() : m_ragdollStationary; }
  bool RagdollRecovering() const { return m_robot != nullptr ? m_robot->RagdollRecovering() : m_ragdollRecovering; }
  void SetRagdollStationary(bool stationary) { m_ragdollStationary = stationary; }
  void SetRagdollRecovering(bool recovering) { m_ragdollRecovering = recovering; }
  // The point 100 units from the robot along its aim, the aim turned by the up orientation; and the same
  // with the aim not turned.
  mlVector3D GetPlayersTargetPosition() const;
  mlVector3D GetPlayersLocalTargetPosition() const;
  // How far the feet are above the ground below them: the robot's ground probe of this frame; without a
  // robot the level's ground (the plane z = 0 without a collision scene).
  float HeightAboveGround() const;
  // The movement data: the borrowed robot's, or the creature's own while it holds none.
  gmMorphonData& GetMorphonData() { return m_robot != nullptr ? m_robot->GetMorphonData() : m_data; }
  const gmMorphonData& GetMorphonData() const { return m_robot != nullptr ? m_robot->GetMorphonData() : m_data; }
  // The robot's camera request on its player's view, in the player's own slot: scene collisions on without
  // retraction, shakes on but for the ragdoll camera, the type with the tween time, the type's script
  // targeted at the robot, camera clipping on. Nothing without the view.
  void SetCameraScript(int type, float tweenTime);

  // The companion ability in slot 0 to 3: one for the Gizmite the player data attaches there (made anew
  // when that changes), null for an empty slot or another slot number.
  gmGizmiteAbility* GetGizmiteAbility(int slot);
  // True while the stealth companion is attached to a slot and active: the enemies' aim passes over the robot.
  bool StealthGizmiteActivated();

 private:
  void Place();
  // The walk of a creature whose robot has no model (or that holds none): along the stick as the camera sees
  // it, on what is under its feet.
  void WalkWithoutModel(float dt);
  // Puts the feet on the surface under them: the first one below a step above the feet, else the ground;
  // with neither the height stays. False without a collision scene.
  bool StandOnGround();
  static mlVector3D CameraForward();
  // Borrows the robot (when it holds none) and puts its model in the scene; gives it back.
  void CreateActor();
  void DestroyActor();
  // The constructors' last step: the aim along the heading, the robot borrowed, the view's camera asked for.
  void Begin();
  // The car of the vehicle form: the workshop's levels, no fuel use, the default handling, the character's
  // handling file and engine, left disabled.
  void CreateCar();

 protected:
  // With the robot: its model joins the scene where the creature stands. With null: the held robot leaves
  // the scene and goes back to the pool manager.
  void SetActor(gmActorBase* actor) override;

 private:

  int m_player;
  std::unique_ptr<gmPlayer> m_playerRecord;
  std::array<std::unique_ptr<gmMorphonInput>, c_inputSlots> m_inputs;
  gmMorphonInput* m_input = nullptr;
  std::array<gmMorphonContextMessageBase*, c_contextSlots> m_contextMessages{};
  int m_contextCommand = -1;
  reCar* m_car = nullptr;
  bool m_collectPickupsFlag = false;
  bool m_collectPickupsCalled = false;
  float m_timeSinceRagdoll = 1000.0f;
  AttackHistory m_attackHistory;
  mlVector3D m_position;
  mlVector3D m_velocity = mlVector3DZero;
  float m_headingDegrees;
  bool m_moving = false;
  float m_scale = 1.0f;
  float m_aimPitch = 0.0f;
  float m_aimYaw = 0.0f;
  float m_zoomFactor = 1.0f;
  int m_inputHold = 0;
  int m_stateIndex = 0;
  bool m_ragdollStationary = false;
  bool m_ragdollRecovering = false;
  // The movement data while no robot is held.
  gmMorphonData m_data;
  // The scene the actor joins; null without one.
  gxSceneNode* m_scene = nullptr;
  // The borrowed robot and its model (a child of the scene while held); null when none.
  gmMorphonActor* m_robot = nullptr;
  anAnimationActor* m_walker = nullptr;
  // The episode's character when the creature was made (0xFFFF none).
  unsigned short m_characterId = 0xFFFF;
  std::array<std::unique_ptr<gmGizmiteAbility>, 4> m_abilities;
  int m_meleeComboLength = 0;
  gmMorphonTargetList m_targets;
  gmCreatureBase* m_currentTarget = nullptr;
  // The plain collision entity the robot stood on at its last carrying, and where that entity was then.
  const class plCollisionEntity* m_carrierEntity = nullptr;
  mlVector3D m_carrierEntityAt = mlVector3DZero;
  // The active creatures of the frame's target list (its capacity kept).
  std::vector<gmCreatureBase*> m_activeCreatures;
};
