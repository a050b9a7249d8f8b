// The body of the drop ship: its animated model with four side doors and a rear drop area, twelve thrusters,
// a hull and eight door leaves to collide with, four shadow spots and an explosion. The drop-ship creature
// steers it with FlyToPosition and SetDesiredHeading and asks it where each passenger stands and where it is
// put down. The ship flies its own legs (no pathfinder, no movement command): a Bezier curve it steers along
// through four second-order channels (roll, speed, pitch, heading), banking into turns, braking to a hover
// and wobbling while it hovers; without power it tumbles and falls until it explodes.
//
// Axes: X forward (nose), Y left, Z up; angles in radians.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/actors/actors/GM_ActorEvenSimpler.h"
#include "game/enemies/dropship/GM_DropShipMotionChannel.h"

class anAnimationActorNodeData;
class anAnimationController;
class anAnimationPrototype;
class gmActorDropShipStaticData;
class gmAnimationControllerDismember;
class gmDropShipMoveCommand;
class gmDropShipPath;
class gmDropShipThruster;
class plCollisionHelper;
class plCollisionModelMesh;

class gmActorDropShip : public gmActorEvenSimpler {
 public:
  static constexpr int c_doorCount = 4;
  static constexpr int c_thrusterCount = 12;
  static constexpr int c_slotCount = 10;
  // Maximum angular accelerations (radians per second squared).
  static constexpr float c_max_d2roll = 0.4363323f;
  static constexpr float c_max_d2pitch = 0.5235988f;
  static constexpr float c_max_d2heading = 0.8726646f;
  static constexpr float c_maxSpeedAcceleration = 12.0f;
  static constexpr float c_defaultCruiseSpeed = 16.0f;
  // Heading tracking: a quarter of the acceleration, 20 degrees a second at most.
  static constexpr float c_trackingRate = 0.3490659f;
  static constexpr float c_trackingAccelerationFactor = 0.25f;
  // The flight.
  static constexpr float c_lookaheadFactor = 0.45f;
  static constexpr float c_flatWeight = 0.6f;
  static constexpr float c_directionWeight = 0.4f;
  static constexpr float c_directionBlend = 0.02f;
  static constexpr float c_rollFactor = 0.8f;
  static constexpr float c_maxRoll = 0.5235988f;
  static constexpr float c_turnSlowFactor = 1.8f;
  static constexpr float c_maxPitch = 0.1745329f;
  static constexpr float c_pitchPerSpeedRate = 0.25f;
  static constexpr float c_brakePitchFactor = 1.5f;
  // The hover's wobble.
  static constexpr float c_wobbleAmplitude = 0.06f;
  static constexpr float c_wobbleFrequency = 1.0f;
  static constexpr float c_wobbleAxisRate = 0.9f;
  static constexpr float c_wobbleFadeRate = 0.2f;
  // Losing power: a fall of 9 units a second squared; the rolls die off per frame; the end after 10 s.
  static constexpr float c_fallGravity = 9.0f;
  static constexpr float c_tumbleDamping = 0.995f;
  static constexpr float c_lostPowerTime = 10.0f;
  static constexpr float c_explosionTime = 10.0f;
  // The prototype's body node goes up and its root node down by this much, once per prototype.
  static constexpr float c_prototypeShift = 10.0f;
  // The doors: the opening's playback speed; passengers step to the doorway between 3 s and 5 s.
  static constexpr float c_doorSpeed = 1.5f;
  static constexpr float c_stepOutStart = 3.0f;
  static constexpr float c_stepOutTime = 2.0f;
  static constexpr float c_stepOutDistance = 2.5f;
  static constexpr float c_standInside = 1.4f;
  static constexpr float c_dropAhead = 8.0f;
  // The debris of the explosion.
  static constexpr float c_debrisSpeedXY = 200.0f;
  static constexpr float c_debrisSpeedZ = 100.0f;
  static constexpr float c_debrisSpin = 0.02f;

  enum Anim : int { Anim_OpenDoors = 0, Anim_CloseDoors = 1, Anim_Explode = 2 };

  // Where a passenger of a slot faces, the door it leaves by, where it is put down and where it stands.
  struct SlotPoints {
    mlQuaternion orientation;
    mlVector3D door;
    mlVector3D drop;
    mlVector3D standing;
  };
  // One row of the slot table. Side slots leave by their door node; the others by a point in the frame that
  // faces back (13 behind and 7 below for slot 4, round 23 behind for 5 to 8). "ahead" is how far beyond the
  // door the passenger is put down, along its own facing for the side doors, backwards for the others.
  struct SlotRow {
    // About Z from the body's facing (exact quarter and half turns).
    mlQuaternion turn;
    int doorNode;
    mlVector3D point;
    float ahead;
    bool standsInDoor;
  };
  static const SlotRow c_slotTable[c_slotCount];
  // The row of any slot outside 0 to 9.
  static const SlotRow c_outOfRangeSlot;
  // The slot geometry from the body's pose, the four lower door nodes' positions and how far the door
  // opening has come (the step along the facing that passengers in the side doors take).
  static SlotPoints SlotGeometry(int slot, const mlVector3D& bodyPosition, const mlQuaternion& bodyOrientation,
                                 const mlVector3D doorPositions[c_doorCount], float openOffset);
  // How far along their facing passengers in the side doors have stepped, from the door animation.
  static float DoorOpenOffset(bool doorPlaying, float doorTime);

  // The twelve thrusters: the mounting point in the body frame, the turn of the jet about Y, the flame's
  // name suffix, whether it has an explosion, the flame radius.
  struct ThrusterRow {
    mlVector3D offset;
    float mountAngle;
    const char* fire;
    bool explodes;
    float radius;
  };
  static const ThrusterRow c_thrusterTable[c_thrusterCount];
  // The flame power of each thruster from the channels' rates (speed, heading and roll).
  static void ThrusterPowers(float speedRate, float headingRate, float rollRate, float out[c_thrusterCount]);

  gmActorDropShip();
  ~gmActorDropShip() override;

  // Called by the actor pool before the level's first drop ship and after its last.
  static void StaticStartup();
  static void StaticShutdown();
  static gmActorDropShipStaticData* GetSetupData() { return s_setupData; }
  static plCollisionModelMesh* GetShellModel() { return s_collisionModel_Shell; }
  static plCollisionModelMesh* GetDoorTopModel() { return s_collisionModel_DoorTop; }
  static plCollisionModelMesh* GetDoorBottomModel() { return s_collisionModel_DoorBottom; }
  // Moves the prototype's "Dropship" node up and "God" down; a prototype already moved is left alone.
  static void ShiftPrototype(anAnimationPrototype* prototype);

  void Startup() override;
  void Update(float dt) override;
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;
  void DoUninitialise() override;
  void DoHandleWorldCollision(const plCollisionEvent& event) override;
  float GetMoveAnimWeight() override { return 0.0f; }
  // The explode controller's index for 2, the door controller's otherwise.
  int GetAnim(int anim) override;
  // 0 opens the doors, 1 closes them, 2 starts the explosion; a body without the model opens and closes its
  // doors at once.
  void StartAnim(int anim, float blend, bool loop) override;
  void StopAnim(int) override {}

  // The flight.
  void FlyToPosition(const mlVector3D& destination, bool stopAtEnd);
  void SetDesiredHeading(bool on, float heading);
  void SynchMotionParameters();
  void UpdateMovement(float dt);
  void UpdateLostPowerMotion(float dt);
  void UpdateThrusters();

  // The slots.
  mlVector3D GetStandingPosition(int slot) const;
  mlVector3D GetDropPosition(int slot) const;
  mlVector3D DoorPosition(int slot) const;
  mlQuaternion GetDropOrientation(int slot) const;
  SlotPoints GetSlotPoints(int slot) const;

  // The body node's world pose (the actor's with the body rotation, without a model).
  mlVector3D GetBodyPosition() const;
  mlQuaternion GetBodyOrientation() const;
  // The body node's local rotation (roll, pitch and wobble on its neutral rotation).
  const mlQuaternion& GetBodyRotation() const { return m_bodyRotation; }

  void StartDeath();
  void StartFallToDeath();

  bool AreDoorsOpen() const { return m_doorsOpen; }
  bool IsFollowingPath() const { return m_followingPath; }
  void SetFollowingPath(bool following) { m_followingPath = following; }
  bool IsStopAtEnd() const { return m_stopAtEnd; }
  bool IsStopping() const { return m_stopping; }
  bool IsExploding() const { return m_exploding; }
  bool HasLostPower() const { return m_lostPower; }
  bool IsHeadingTracking() const { return m_headingTracking; }
  float GetDesiredHeading() const { return m_desiredHeading; }
  float GetTimer() const { return m_timer; }
  const mlVector3D& GetDestination() const { return m_destination; }
  float GetCruiseSpeed() const { return m_cruiseSpeed; }
  void SetCruiseSpeed(float speed) { m_cruiseSpeed = speed; }
  const mlVector3D& GetVelocity() const { return m_velocity; }
  const mlQuaternion& GetMotionDirection() const { return m_motionDirection; }
  gmDropShipPath* GetPath() const { return m_path; }
  gmDropShipMotionChannel& Roll() { return m_roll; }
  gmDropShipMotionChannel& Speed() { return m_speed; }
  gmDropShipMotionChannel& Pitch() { return m_pitch; }
  gmDropShipMotionChannel& Heading() { return m_heading; }
  float GetWobbleWeight() const { return m_wobbleWeight; }
  gmDropShipThruster* GetThruster(int i) const { return m_thrusters[i]; }
  anAnimationController* GetDoorController() const { return m_doorController; }
  gmAnimationControllerDismember* GetExplodeController() const { return m_explodeController; }
  plCollisionHelper* GetHullShape() const { return m_hullShape; }
  plCollisionHelper* GetDoorShape(int i, bool upper) const { return upper ? m_upperDoorShapes[i] : m_lowerDoorShapes[i]; }
  gmDropShipMoveCommand* GetMoveCommand() const { return m_moveCommand; }

 protected:
  anAnimationActor* MakeAnimationActor() override;

 private:
  // The level's explosion source put on this ship's model, once, the first time it dies; its controller
  // becomes the explode controller. Nothing when the model has its own "EXPLODE" or the level no explosion.
  void TakeOnExplosion();
  void PathBranch(float dt);
  void HoverBranch(float dt);
  // The body node's rotation := its neutral rotation × roll about X (then pitch about Y).
  void ApplyRollAndPitch(bool withPitch);
  void WriteBodyRotation();
  mlQuaternion NeutralBodyRotation() const;
  void UpdateDoorState();
  void UpdateCollisionShapes();
  void EnableShapes(bool enable);
  void PlayDeathSounds();

  static gmActorDropShipStaticData* s_setupData;
  static plCollisionModelMesh* s_collisionModel_Shell;
  static plCollisionModelMesh* s_collisionModel_DoorTop;
  static plCollisionModelMesh* s_collisionModel_DoorBottom;

  bool m_doorsOpen = false;
  anAnimationActorNodeData* m_lowerDoorNodes[c_doorCount] = {};
  anAnimationActorNodeData* m_upperDoorNodes[c_doorCount] = {};
  anAnimationController* m_doorController = nullptr;
  gmAnimationControllerDismember* m_explodeController = nullptr;
  bool m_followingPath = false;
  bool m_stopAtEnd = false;
  bool m_stopping = false;
  bool m_exploding = false;
  bool m_lostPower = false;
  bool m_headingTracking = false;
  float m_desiredHeading = 0.0f;
  float m_timer = 0.0f;
  mlVector3D m_destination = mlVector3DZero;
  gmDropShipPath* m_path = nullptr;
  float m_cruiseSpeed = c_defaultCruiseSpeed;
  anAnimationActorNodeData* m_bodyNode = nullptr;
  anAnimationActorNodeData* m_rootNode = nullptr;
  gmDropShipMotionChannel m_roll;
  gmDropShipMotionChannel m_speed;
  gmDropShipMotionChannel m_pitch;
  gmDropShipMotionChannel m_heading;
  // The hover wobble: set when the actor is built, never again.
  float m_wobbleWeight = 0.0f;
  float m_wobbleTime = 0.0f;
  float m_wobbleAngle = 0.0f;
  float m_wobbleAmplitude = c_wobbleAmplitude;
  float m_wobbleFrequency = c_wobbleFrequency;
  float m_wobbleAxisRate = c_wobbleAxisRate;
  float m_wobbleAxisAngle = 0.0f;
  float m_wobblePeriod;
  gmDropShipMoveCommand* m_moveCommand = nullptr;
  mlVector3D m_velocity = mlVector3DZero;
  mlQuaternion m_motionDirection = mlQuaternionIdentity;
  gmDropShipThruster* m_thrusters[c_thrusterCount] = {};
  plCollisionHelper* m_hullShape = nullptr;
  plCollisionHelper* m_upperDoorShapes[c_doorCount] = {};
  plCollisionHelper* m_lowerDoorShapes[c_doorCount] = {};
  // The body node's local rotation; kept here too so that a body without a model still flies.
  mlQuaternion m_bodyRotation = mlQuaternionIdentity;
};
