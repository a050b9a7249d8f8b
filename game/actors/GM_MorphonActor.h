// The player robot's actor, made by the actor pool manager for the episode's character and lent to the robot
// creature: the character's animated model (a copied actor of "AnimProto_" + name, whose instrument actor plays
// "AnimSourceSet_" + name with the gun arm split off, and the rules "MorphonIK"), the nodes the robot aims,
// fires and carries by, its movement data, its thirty movement states and five motion shaders, and its car
// form.
#pragma once
#include "game/actors/actors/GM_ActorBase.h"
#include "game/player/states/GM_MorphonActorStateHost.h"
#include "game/player/effects/GM_MorphonLiquids.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/effects/GM_MorphonEffectInstances.h"
#include "game/player/GM_MorphonProps.h"
#include "game/player/states/GM_MorphonStateMachine.h"

#include <memory>

class anAnimationActor;
class gmGizmiteAbility;
class gmMorphonGizmiteSlots;
class gmSidekickActor;
class anAnimationActorNodeData;
class gmProjectedShadow;
class gmCreatureEffectSwitcher;
class gxSceneNode;
class hiActor;
class reCar;

class gmMorphonActor : public gmActorBase {
 public:
  // Movement states the other subsystems look at.
  enum State : int {
    State_Idle = 0,
    State_Walk = 1,
    State_Run = 2,
    State_Jump = 3,
    State_DoubleJump = 4,
    State_Fall = 5,
    State_Skid = 6,
    State_Melee = 7,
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
  // The model: a copied actor (kind 0) of "AnimProto_" + the character's name, its moves "AnimSourceSet_" +
  // the name; the robots' rules.
  static constexpr const char* c_prototypePrefix = "AnimProto_";
  static constexpr const char* c_sourceSetPrefix = "AnimSourceSet_";
  static constexpr const char* c_rulesSourceSet = "MorphonIK";
  static constexpr unsigned int c_actorKind = 0;
  static constexpr const char* c_rootInstrument = "GOD";
  static constexpr const char* c_gunArmInstrument = "GunArm";
  // Characters 0 to 2; another id takes the first's name.
  static const char* CharacterName(unsigned short characterId);

  // Fatal when the character's prototype is not loaded, or its model lacks a node the robot takes by name.
  explicit gmMorphonActor(unsigned short characterId);
  ~gmMorphonActor() override;

  unsigned short GetHeliantID() const { return m_characterId; }
  // The cosine of the character's walkable slope from its tuning, as InitSlopes reads it (whether or not the
  // game slides the robot): ground whose normal's Z lies below it is too steep to walk on.
  static float WalkableSlopeCosine(unsigned short characterId);
  // The movement state (−1 none until the robot is placed in a level) and its machine.
  int GetCurrentStateIndex() const { return m_stateMachine->GetCurrentState(); }
  void SetState(int state) { m_stateMachine->SetState(state); }
  gmMorphonStateMachine& GetStateMachine() { return *m_stateMachine; }
  void StartMotionShader(int index) { m_stateMachine->StartMotionShader(index); }
  void StopMotionShader(int index) { m_stateMachine->StopMotionShader(index); }
  static constexpr int c_homeWorldEpisode = 7;
  static constexpr const char* c_automaticSurfaceSlide = "automaticSurfaceSlide";
  static constexpr const char* c_humanHeightPlayer = "humanHeightPlayer";
  static constexpr const char* c_debugRagdollMode = "debugRagdollMode";
  static constexpr float c_humanHeight = 1.5f;
  static constexpr float c_lookSpringAmount = 0.75f;
  // Falling this close to a planet's core (squared: 12300 units) throws the robot.
  static constexpr float c_planetCoreRadiusSquared = 151290000.0f;
  // The debug ragdoll: command 61 pressed while 40 is held.
  static constexpr int c_commandDebugRagdoll = 61;
  static constexpr int c_commandDebugRagdollHold = 40;
  // The melee button and the companions' buttons of slots 0 to 3.
  static constexpr int c_commandMelee = 58;
  // The melee button's reach: 1.5 units, 45 degrees either side of the aim, 50 degrees up or down; only the
  // enemy soldiers, vehicles and bosses are struck.
  static constexpr float c_meleeRange = 1.5f;
  static constexpr float c_meleeAngle = 0.78539816f;
  static constexpr float c_meleeElevation = 0.8726646f;
  static constexpr std::uint64_t c_meleeTargetTypes = 0x79D0FFC00ull;
  // The camera the robot asks of its player's view when placed and when taken away; the ragdoll camera, which
  // does not shake; the view's controller the robot's camera sits in.
  static constexpr int c_cameraOnStart = 5;
  static constexpr int c_cameraOnStop = 14;
  static constexpr int c_ragdollCamera = 17;
  static constexpr int c_playerViewSlot = 4;
  // The glide test: a sphere swept from behind the robot to before it, the invisible walls and water left out.
  static constexpr float c_glideTestRadius = 3.0f;
  static constexpr float c_glideTestReach = 5.0f;
  static constexpr int c_glideTestIgnore = 0xC0440;
  static constexpr int c_glideTestSceneTypes = 0x0F000000;
  // The model's bounding spheres grow by this much, so that its animation stays inside them.
  static constexpr float c_boundingGrowth = 1.0f;

  // Placed in a level: shown, its collision on, the player's camera on it, idle; on its first frame there the
  // home world's start in flight.
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;
  void DoUninitialise() override;
  // The robot's frame: input, states and shaders with the animation between their passes, then the actor base.
  void MorphonUpdate(float dt);
  // 1 in robot form, 0 in vehicle form, moving between them at 2 a second.
  float GetRobotBlend() const { return m_robotBlend; }
  gmMorphonData& GetMorphonData() { return m_data; }
  const gmMorphonData& GetMorphonData() const { return m_data; }
  hiActor* GetInstrumentActor() const { return m_instrumentActor.get(); }
  // The vehicle form; null when none.
  reCar* GetCar() const { return m_car; }
  void SetCar(reCar* car) { m_car = car; }
  // Gives the actor a model its owner keeps (the one it made, if any, is destroyed first).
  void SetAnimationActor(anAnimationActor* actor);
  bool OwnsModel() const { return m_ownsModel; }

  // The nodes taken by name: the fire node ("FIRE", else "Gun_Null", else the gun hand), the chest, pelvis
  // and back.
  anAnimationActorNodeData* GetFireNode() const { return m_fireNode; }
  anAnimationActorNodeData* GetChestNode() const { return m_chestNode; }
  anAnimationActorNodeData* GetPelvisNode() const { return m_pelvisNode; }
  anAnimationActorNodeData* GetBackNode() const { return m_backNode; }
  bool IsFirstUpdate() const { return m_firstUpdate; }

  // Always a target, at one point: up the robot's up vector by the character's target height (in the vehicle
  // form its vehicle's); its sensors the same way by its height.
  bool ValidTarget() const override { return true; }
  int GetTargetPositionCount() const override { return 1; }
  bool GetTargetPosition(int index, mlVector3D& out) const override;
  mlVector3D GetSensorPosition() const override;
  // The point 100 units along the aim, and the same turned into the robot's frame.
  mlVector3D GetGunLocalTargetPosition() const;
  mlVector3D GetGunTargetPosition() const;

  // Points the player's view at the robot with a camera of `type`, blended in over `time`.
  void SetCameraScript(int type, float time);
  // Whether a glide has room: nothing within 3 units along the robot's length, 5 behind to 5 before it.
  bool IsGlideLegal() const;
  // The hit-location collision on (as the gliding material while gliding, unless the glide slides on invisible
  // walls) or off.
  void EnableCollision(bool enable, bool gliding);
  // Puts the robot somewhere else at once: its aim read again on the next frame, no velocity, the state told.
  void Teleport(const mlVector3D& position, const mlQuaternion& orientation);
  void SetPosition(const mlVector3D& position) { gmActorBase::SetPosition(position); }
  void SetOrientation(const mlQuaternion& orientation) { gmActorBase::SetOrientation(orientation); }

  // The companions' props: both models loaded through the model archive (none without one), the prop of a
  // glide or jet-pack companion hung on the chest (Medrix's back) with the glide pack's shader started, and
  // each attached prop placed on its node every frame.
  void InitProps();
  void LoadGizmiteProps(std::uint64_t id);
  // Takes a prop off the robot at once (0 the glide pack, 1 the jet pack), its companion gone.
  void DetachProp(int prop) { m_props.Detach(prop); }
  void TrackProps() { m_props.Track(m_robotBlend); }
  const gmMorphonProps& GetProps() const { return m_props; }
  gxSceneNode* GetPropNode(int prop) const { return m_props.GetNode(prop); }

  // The graphic effects: the switcher of the body's look and the motion interpolator on the model and the wake
  // (with the actor), the level's companions' effect instances (when placed) and their release (when taken
  // away); and the body's look each frame, the fist glows and the vegetation's fade round the robot.
  void StartupGraphicFX();
  void InitGraphicFX();
  void UninitGraphicFX();
  void UpdateEffects();
  void UpdateMeleeFists();
  gmMorphonEffectInstances& GetEffectInstances() { return m_effects; }
  gmCreatureEffectSwitcher* GetEffectSwitcher() const { return m_effectSwitcher; }
  gmMorphonLiquids& GetLiquids() { return m_liquids; }
  // The body look's values: the glow's nine values, which the effect switcher does not read (kept for the body
  // look); the warp's clip flag and the side it clips, which become the switcher's draw-in-tunnel and
  // draw-during-warp; and the stealth suit's hit flash (0 plain, 1 the hit look), which the switcher's stealth
  // parameters take as their reveal amount every frame.
  struct LookValues {
    float glow[9] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    bool clip = false;
    bool clipSide = true;
    float stealthHitFlash = 0.0f;
  };
  const LookValues& GetLookValues() const { return m_look; }

  void PrepareToFire();
  bool AllowGizmite(std::uint64_t id);
  bool RechargeGizmite(std::uint64_t id);

  // The companions: the four slots' abilities built for the companions the player's character has attached
  // (again each frame for the slots that changed), suspended and resumed with the creature.
  static constexpr int c_commandFusebond = 43;
  void InitialiseGizmites();
  void SynchroniseGizmitesWithMetaGame();
  void SuspendAllGizmites();
  void ResumeAllGizmites();
  gmGizmiteAbility* GetGizmiteAbility(int slot) const;
  gmMorphonGizmiteSlots& GetGizmiteSlots() { return *m_gizmites; }
  // A companion asks to fire: a weapon that does not aim by itself first has the arm raised, and waits (false)
  // until it is up; then the current state answers.
  bool PulseGizmite(std::uint64_t id, std::uint32_t flags);
  // The Fusebond link with the sidekick: the command forms or breaks it; a glide, the ragdoll, the vehicle
  // form, a transformation, a cut scene or the mission's end break it. Nothing without a sidekick.
  void UpdateFusebond(float dt);
  gmSidekickActor* GetSidekick() const { return m_sidekick; }
  void SetSidekick(gmSidekickActor* sidekick) { m_sidekick = sidekick; }
  // Where the sidekick docks, in the world: on the character's chest, pelvis or back.
  void GetSidekickConnection(mlVector3D& position, mlQuaternion& orientation) const;

  // Damage and collisions. A hit flashes, sounds and flinches the robot; a heavy hit, a knock-down weapon or a
  // hit at no health throws it into the ragdoll (when one is free) with a push suited to the weapon. Rams deal
  // damage to what the robot runs into and take 5 % back; a wall met too fast knocks the robot over, else it
  // slides along it.
  static constexpr float c_mass = 1200.0f;
  static constexpr float c_dashWallAngle = 0.3490658f;
  static constexpr int c_rammableBits = 0x58;
  static constexpr int c_incidentalBits = 0x1000;
  static constexpr std::uint64_t c_electroFieldId = 0x800000;
  static constexpr std::uint64_t c_reviveId = std::uint64_t(1) << 45;
  void TakeDamage(const gmDamageDetails& damage) override;
  void DoHandleObjectCollision(const plCollisionEvent& event) override;
  void DoHandleWorldCollision(const plCollisionEvent& event) override;
  void DoHandleCollisionNormalisation(const mlMatrix3x4& matrix) override;
  // The impulse of a contact at `point` along `normal` with a body of `otherMass` moving at `otherVelocity`
  // about `otherCentre`; 0 when the two part. The mass must be positive.
  float CalculateCollisionImpulse(const mlVector3D& point, const mlVector3D& normal, float otherMass,
                                  const mlVector3D& otherVelocity, const mlVector3D& otherCentre) const;
  // The robot's health and its maximum: the meta game's energy of the episode's character (the actor base's
  // without an episode).
  float GetHealth() const override;
  float GetMaxHealth() const override;
  // The ragdoll as the cameras see it, from the ragdoll state's object (state 10, also while state 11 runs):
  // recovering only in states 10 and 11; at rest, and a joint's world position, in any state.
  bool RagdollRecovering() const;
  bool RagdollStationary() const;
  mlVector3D GetRagdollJointPosition(int joint) const;
  // While the ragdoll controller does not play, the joints of a figure `height` tall standing at `position` along
  // `up`: joint 0 (hips), 3 (spine) and 8 (head) at a half, three quarters and all of the height; any other at the
  // feet.
  static constexpr int c_jointHips = 0;
  static constexpr int c_jointSpine = 3;
  static constexpr int c_jointHead = 8;
  static mlVector3D StandingJointPosition(int joint, const mlVector3D& position, const mlVector3D& up, float height);
  // The ragdoll state's object (state 10) and the model's ragdoll controller.
  class gmMorphonStateRagdoll* GetRagdollState() const;
  class gmAnimationControllerRagdoll* GetRagdollController() const { return m_ragdollController; }
  // The electric hit's shock for the effects; read and cleared by them.
  bool shockRequest = false;

 private:
  void InitAnimation();
  void InitNodes();
  void InitCollision();
  void DestroyOwnModel();
  // The ground's slope limits as cosines when the game slides the robot off steep surfaces; else all 0.
  void InitSlopes();
  void DebugRagdoll();
  // Walking or running, a debug line with the stride and how far each foot (right, left) is ahead of the pelvis
  // along the robot's facing: the locomotion cycle as the model shows it.
  void ReportStride() const;
  // Notes the props of companions that went off the robot (the slots took them off).
  void HideDetachedProps();
  // Each attached prop's offset from the character's tuning.
  void UpdatePropOffsets();
  // A hit's sound at `position` (positional, priority 5); noted in the call record.
  static void PlayHitSound(const char* name, const mlVector3D& position);
  // The view of the robot's player; null without one.
  class gmView* PlayerView() const;
  // The character's named node; fatal without it, naming node and prototype.
  anAnimationActorNodeData* RequireNode(const char* name) const;

  unsigned short m_characterId;
  gmMorphonData m_data;
  std::unique_ptr<hiActor> m_instrumentActor;
  // What the movement states ask of the robot (the movement data's host).
  gmMorphonActorStateHost m_stateHost{*this};
  gmMorphonLiquids m_liquids;
  std::unique_ptr<gmMorphonStateMachine> m_stateMachine;
  float m_robotBlend = 1.0f;
  gmMorphonProps m_props;
  gmMorphonEffectInstances m_effects;
  gmCreatureEffectSwitcher* m_effectSwitcher = nullptr;
  bool m_ownsEffectSwitcher = false;
  LookValues m_look;
  bool m_firstUpdate = true;
  bool m_startFlightPending = false;
  int m_debugRagdollModeIndex = -1;
  reCar* m_car = nullptr;
  bool m_ownsModel = false;
  std::unique_ptr<gmMorphonGizmiteSlots> m_gizmites;
  // The model's "ragdoll" controller (the model owns it), given the robot's settings: the player's pool, type 0.
  void AttachRagdollController();
  class gmAnimationControllerRagdoll* m_ragdollController = nullptr;
  gmSidekickActor* m_sidekick = nullptr;
  anAnimationActorNodeData* m_fireNode = nullptr;
  anAnimationActorNodeData* m_chestNode = nullptr;
  anAnimationActorNodeData* m_pelvisNode = nullptr;
  anAnimationActorNodeData* m_backNode = nullptr;
  // Lent by the shadow manager while the robot has a model; given back with the actor.
  gmProjectedShadow* m_projectedShadow = nullptr;
};
