// The player robot's movement record, shared by its actor, its movement states and motion shaders, its
// companions and the sidekick: the shaped sticks, the velocity in the frame of the robot's up vector, the facing
// angles, the ground found under it (the 3 × 3 probe), the ring of its last jumps.
// Angles are radians, distances world units, times seconds. On levels without planetary gravity the up vector
// stays +Z and both frame rotations the identity, so local and world coincide.
#pragma once
#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/UT_Spring.h"

#include <array>
#include <functional>

class anAnimationActor;
class gmActorBossDevourax;
class gmCreatureJetBike;
class gmCreatureBase;
class gmCreatureTurretManned;
class gmMorphonActor;
class gmMorphonInput;
class gmMorphonStateHost;
class gmPlayer;
class hiActor;
class hiState;

// One ground test: where it touched, the surface there and how far below the test's origin (along the up
// vector) it lies; the negated downward reach when nothing was hit.
struct gmMorphonDataGroundTestResult {
  mlVector3D point = mlVector3DZero;
  mlVector3D normal = mlVector3D(0.0f, 0.0f, 1.0f);
  float height = 0.0f;
  unsigned int flags = 0;
  // The moving part of the level, or the collision entity of a creature, that was hit; null otherwise.
  const void* dynamicObject = nullptr;
  const void* creatureEntity = nullptr;
  // The collision entity hit that belongs to no creature (a plCollisionEntity); null otherwise.
  const void* plainEntity = nullptr;
  float weight = 1.0f;
  bool hit = false;
  bool used = false;
  bool walkable = false;
};

struct gmMorphonData {
  struct JumpInfo {
    bool valid = false;
    mlVector3D position = mlVector3DZero;
    mlVector3D velocity = mlVector3DZero;
  };
  static constexpr int c_jumpSlots = 4;
  static constexpr int c_groundProbes = 18;
  static constexpr float c_maxSpeed = 100.0f;
  static constexpr float c_maxSpeedPlanetary = 20000.0f;
  // The move stick's axes, the look stick's, and the free-look axes that take their place in a cut scene.
  static constexpr int c_commandMoveY = 41;
  static constexpr int c_commandMoveX = 42;
  static constexpr int c_commandLookY = 69;
  static constexpr int c_commandLookX = 70;
  static constexpr int c_commandFreeLookY = 87;
  static constexpr int c_commandFreeLookX = 88;
  // A locked move stick unlocks once the stick moves this far from where it was locked.
  static constexpr float c_unlockDistance = 0.3f;
  // Probe weights fade in and out over this time.
  static constexpr float c_probeFadeTime = 0.2f;
  static constexpr float c_noGround = 1000.0f;

  // A ground test against what lies between `start` and `end` (a sphere of radius 0.5 swept when `swept`, else
  // a line): true on a hit, with the contact, its normal, surface word and what was touched.
  using GroundTest = std::function<bool(const mlVector3D& start, const mlVector3D& end, bool swept,
                                        gmMorphonDataGroundTestResult& contact)>;

  gmMorphonData();

  // Every movement field back to its start.
  void Init();
  // The sticks sampled and shaped, the move vector turned by the player's camera. `deadZone` is the character's.
  void UpdateInput(float deadZone);
  // Shapes a stick by the dead zone: the part beyond it stretched over 0..1 and cubed; inside it, zero.
  static mlVector2D ShapeStick(const mlVector2D& stick, float deadZone);

  // Both clamp to maxSpeed and recompute the derived values; SetVelocity takes a world velocity.
  void SetLocalVelocity(const mlVector3D& v);
  // A cut scene's walk: forward along the feet's heading at the walk speed below.
  static constexpr float c_scriptedWalkSpeed = 75.0f;
  void SetLocalWalkVelocityForward();
  void SetVelocity(const mlVector3D& v);
  void FlattenLocalVelocity();
  void SetUpVector(const mlVector3D& up);
  // Turning toward an angle, rate-limited (full rate in a quarter second), and the feet a fifth of the way.
  void TurnMoveToward(float target, float dt, float maxRate);
  void TurnFeetToward(float target, float dt, float rate);
  void LockMoveInput(bool lock);
  void LockMoveInputAt(const mlVector2D& stick);
  void RegisterJump(const JumpInfo& info);
  static void IncrementJumpIndex(int& index) { index = (index + 1) % c_jumpSlots; }

  // The timers of one frame; `position` is the robot's, `ragdoll` whether it lies in the ragdoll state.
  void Update(float dt, const mlVector3D& position, bool ragdoll);

  // The post-frame step on the robot's `position` and `orientation`: turned toward its feet's angle (by
  // orientationBlend), moved by the pending velocity, then the ground probed under its new position.
  void PostUpdate(float dt, mlVector3D& position, mlQuaternion& orientation, bool lookState);

  // One ground test from `origin`; `hitPoint` takes the contact on a hit.
  void CollisionCheck(gmMorphonDataGroundTestResult& result, mlVector3D& hitPoint, const mlVector3D& origin,
                      float upOffset, float downOffset, bool swept) const;
  // The 3 × 3 probe around `position` for this frame into groundProbes and groundResult. `lookState` forces
  // the height to 0.
  void BuildGroundHeightData(float dt, const mlVector3D& position, bool lookState);

  // The still every animation of the robot blends from, a state of its instrument actor.
  static constexpr const char* c_neutralState = "Neutral";

  // Links: the robot's actor, its model and instrument actor (with the "Neutral" state), its creature, input
  // and player.
  gmMorphonActor* actor = nullptr;
  anAnimationActor* model = nullptr;
  hiActor* instrumentActor = nullptr;
  hiState* neutralState = nullptr;
  gmCreatureBase* creature = nullptr;
  const gmMorphonInput* input = nullptr;
  const gmPlayer* player = nullptr;
  unsigned short characterIndex = 0;

  // Velocity.
  mlVector3D localVelocity = mlVector3DZero;
  mlVector3D localVelocityDirection = mlVector3DZero;
  float localVelocityHeading = 0.0f;
  float speed = 0.0f;
  float horizontalSpeed = 0.0f;
  mlVector3D selfVelocity = mlVector3DZero;
  mlVector3D externalVelocity = mlVector3DZero;
  mlVector3D worldVelocity = mlVector3DZero;
  float worldSpeed = 0.0f;
  mlVector3D pendingVelocity = mlVector3DZero;
  float maxSpeed = c_maxSpeed;

  // Frame.
  mlVector3D upVector = mlVector3D(0.0f, 0.0f, 1.0f);
  mlQuaternion frameRotation = mlQuaternionIdentity;
  mlQuaternion inverseFrameRotation = mlQuaternionIdentity;
  bool planetaryGravity = false;

  // Input.
  mlVector2D rawMoveStick = mlVector2D(0.0f, 0.0f);
  mlVector2D lockedMoveStick = mlVector2D(0.0f, 0.0f);
  bool moveInputLocked = false;
  mlVector2D moveStick = mlVector2D(0.0f, 0.0f);
  mlVector2D lookStick = mlVector2D(0.0f, 0.0f);
  mlVector3D moveVector = mlVector3DZero;
  mlVector3D moveDirection = mlVector3DZero;
  float moveHeading = 0.0f;
  float moveInputBlockTimer = 0.0f;
  // Whether the cut scenes let the camera look about freely (the free-look axes then drive the look stick).
  bool freeLook = false;

  // Facing.
  mlEulerAngles aimAngles = mlEulerAnglesZero;
  mlEulerAngles previousAimAngles = mlEulerAnglesZero;
  float feetAngle = 0.0f;
  float moveAngle = 0.0f;
  float turnRate = 0.0f;
  float baseAngle = 0.0f;
  float stride = 0.0f;
  float orientationBlend = 1.0f;
  bool applyVelocity = true;
  float modelScale = 1.0f;
  float sensorHeight = 5.0f;
  mlVector3D aimPoint = mlVector3DZero;
  float lookSpringAmount = 0.0f;
  // The vehicle form's model wheels: 6 for character 0, 4 for the others.
  int vehicleWheelCount = 4;

  // Ground.
  GroundTest groundTest;
  std::array<gmMorphonDataGroundTestResult, c_groundProbes> groundProbes{};
  gmMorphonDataGroundTestResult groundResult;
  unsigned int groundFlags = 0;
  mlVector3D groundNormal = mlVector3D(0.0f, 0.0f, 1.0f);
  mlVector3D localGroundNormal = mlVector3D(0.0f, 0.0f, 1.0f);
  std::array<float, 4> slideCosines{1.0f, 1.0f, 1.0f, 1.0f};
  float probeFootprint = 2.0f;
  static constexpr const char* c_glideSlidesOnInvisibleWalls = "glideSlidesOnInvisibleWalls";
  bool glideSlidesOnInvisibleWalls = false;

  // Timers.
  float ragdollExitTimer = 0.0f;
  bool wasRagdoll = false;
  // What a blow that throws the lying robot writes (an enemy's punch: 0, 30 and 0.5).
  float ragdollThrow[3] = {0.0f, 0.0f, 0.0f};
  float countdown = 0.0f;
  // How long the robot has been off the ground; standing on it again ends it.
  float airTime = 0.0f;
  float damageFlash = 0.0f;
  // The gun arm is aimed (the torso-aiming shader's fire blend is full): a companion weapon may fire.
  bool readyToFire = false;
  unsigned int recoilType = 0;

  // Jumps.
  std::array<JumpInfo, c_jumpSlots> jumps{};
  int nextJumpSlot = 0;
  // The jump record the sidekick reads next (it clears each it acts on and moves on by IncrementJumpIndex).
  int jumpReadIndex = 0;

  // Read by the cameras: the look stick's axes, the turn of world up into the robot's up, the robot's scale, whether it stands on something moving, the up of the ground, the
  // dash time left, the camera's hold at ground height during a change of form and that change's progress.
  float lookHorizontal = 0.0f;
  float lookVertical = 0.0f;
  mlQuaternion upOrientation = mlQuaternionIdentity;
  float scaleFactor = 1.0f;
  bool onDynamicObject = false;
  mlVector3D groundUpVector = mlVector3D(0.0f, 0.0f, 1.0f);
  float dashTimer = 0.0f;
  float groundHold = 0.0f;
  float transformationProgress = 0.0f;
  // The aim as the torso's aiming writes it every frame: its distance, and whether the slot-0 and slot-1
  // weapons have a target; whether the current movement state aims, and its index.
  float aimDistance = 0.0f;
  bool targetFlags[2] = {false, false};
  bool aiming = true;
  int movementState = 0;

  // Owned by the movement states. What they ask of the robot and its creature (null: nothing, see
  // gmMorphonStateHost); the torso's aim mode and stance flags; how far the robot has fallen since it last
  // stood and how long it has been in the air; the target of a melee; the look spring's state; the gravity the
  // air states apply now, one for each robot.
  gmMorphonStateHost* host = nullptr;
  int aimMode = 0;
  bool readyStance = false;
  bool aimEnabled = false;
  bool fireRequest = false;
  float fallDistance = 0.0f;
  gmCreatureBase* meleeTarget = nullptr;
  float lookSpringActive = 0.0f;
  utSpring lookSpring{0.0f, 20.0f, 9.0f};
  float appliedGravity = 0.0f;

  // The motion shaders' exchange with the states. The powered glide's thrust and the flights' angle-of-attack
  // sine (read by the packs); how far the glide pack's wings should be out and are out (0 while folded); the
  // flinch flag, 1 while the pain shader plays a flinch; the foot-slip shader's displacement velocity (in the
  // up-aligned frame) and whether it wrote one this frame: the post-update then moves the robot by it in
  // place of the velocity and clears both.
  float jetpackThrust = 0.0f;
  float angleOfAttackSine = 0.0f;
  float angleOfAttack = 0.0f;
  float glideDeployTarget = 0.01f;
  float glideDeploy = 0.0f;
  float flinch = 0.0f;
  mlVector3D slipDisplacementVelocity = mlVector3DZero;
  bool slipDisplacementSet = false;
  // The torso's aiming: the body's and torso's yaw and the torso's pitch it turns to, the gun hand's aim
  // angles, the crosshair (aimPoint is the point the gun aims at, aimDistance the crosshair's distance,
  // targetFlags the in-range and on-creature flags), whether the arm is aimed; the weapons' fire feedback
  // (kind 1 light, 2 heavy) for it to play.
  float bodyYaw = 0.0f;
  float torsoYaw = 0.0f;
  float torsoPitch = 0.0f;
  mlEulerAngles gunAimAngles = mlEulerAnglesZero;
  mlVector3D crosshairPoint = mlVector3DZero;
  bool fireFeedback = false;
  int fireFeedbackKind = 0;
  // The vehicle form's dash chain: dashes within countdown's 0.4 s of each other.
  int dashCount = 0;
  // The manned turret the robot sits in: set by the landing that mounts it, cleared by the turret state's stop.
  gmCreatureTurretManned* turret = nullptr;
  // The flights' hand-over: the orientation a flip leaves for the next glide, and whether the last flight
  // ended in a flip.
  mlQuaternion flightOrientation = mlQuaternionIdentity;
  bool flightFlip = false;
  // The boss that holds the robot in its tractor beam (it stores itself here, and clears itself); null when none.
  gmActorBossDevourax* holdingBoss = nullptr;
  // The jet bike the robot rides (set by the landing that mounts it, cleared when the ride ends), and the
  // height the rides' hover lift reckons with at most.
  gmCreatureJetBike* jetBikeLink = nullptr;
  float heightCap = 10000.0f;
  // The liquids: whether the robot is in water or lava, and its height above the liquid surface found this
  // frame (negative below it; 10000 when none).
  bool inWater = false;
  bool inLava = false;
  float heightAboveLiquid = 10000.0f;

 private:
  void RecalculateVelocityVariables();
};
