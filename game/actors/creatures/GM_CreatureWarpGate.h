// A warp gate: the level object the robot enters and leaves a level through. Dormant it shows a light cone and
// offers its prompt to a robot within 20 units (not one 3 or more below it); activated (its prompt, or the
// companion that summons a gate) it is unlocked in the progress data, its name shows for 5 s, the first gate of
// a game plays HQ's introduction, and it opens: its animation, the portal's edge forming, the portal growing.
// (Its sounds are not played yet: each sound draws from the sound layer's random stream, which the soldiers
// draw from too.)
// Open, a robot that walks through it warps out (when the configuration lets a gate end the level), and one
// that walks farther than 27 units away closes it. The gate the robot arrives through opens for the arrival and
// closes behind it; a closed, unlocked gate shows its beam. While it opens, is open or closes it is the level's
// active gate, whose open fraction the warp tunnel and the robot's warp states follow.
// Every gate shares one collision mesh, loaded by the first gate and released with the last.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/player/GM_MorphonContextMessage.h"
#include "game/player/effects/GM_MorphonEffectInstances.h"

#include <string>

class anAnimationActor;
class anAnimationController;
class gmDataDrivenEffectInstance;
class gmMorphonCreature;
class plCollisionModelMesh;
class plCollisionSceneDynamic_Object;

// Set by the robot's warp-in state once the robot has come through: the gate it came through closes.
extern bool g_gmCloseWarpGateHack;
// The beam of a closed, unlocked gate grows from its least to its greatest scale over its animation time.
extern float g_gmBeamAnimationTime;
extern float g_gmMaxBeamScale;
extern float g_gmMinBeamScale;

class gmCreatureWarpGate : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x2000000ull;

  // The data's fields.
  static constexpr const char* c_gateNumberField = "WarpGateNumber";
  static constexpr const char* c_alternativeGateField = "AlternativeGate";
  static constexpr const char* c_destructibleField = "DestructableGate";
  // The greatest gate number; -1 is a gate without a number.
  static constexpr int c_maxGateNumber = 15;

  // The configuration's switch that lets walking through an open gate end the level.
  static constexpr const char* c_canEndLevelLabel = "warpGateCanEndLevel";

  // The shared collision mesh, scaled by the gate's scale; its collision material.
  static constexpr const char* c_collisionFile = "animation/Miscellaneous/WarpGate/Warp_Anim_Collision.bin";
  static constexpr const char* c_collisionMaterial = "WarpGate";
  // The animation actor and its clips (from "animation/Miscellaneous/Warp_Anim.zip", a common file).
  static constexpr const char* c_actorPrototype = "AnimProto_Warp";
  static constexpr const char* c_actorSourceSet = "AnimSourceSet_Warp";
  static constexpr float c_scale = 1.5f;

  // The effects.
  static constexpr const char* c_lightCone1Effect = "Warp Gate Light Cone 1 Effect";
  static constexpr const char* c_lightCone2Effect = "Warp Gate Light Cone 2 Effect";
  static constexpr const char* c_lightCone3Effect = "Warp Gate Light Cone 3 Effect";
  static constexpr const char* c_portalEffect = "Warp Gate Portal Effect";
  static constexpr const char* c_portalEdgeEffect = "Warp Gate Portal Edge Effect";

  // The prompts: activation (the context button, input command 61), a boss fight's disabled gate, and the
  // gate's name: "KEY_" + the episode's name key + the gate's suffix, a space, "KEY_WARPGATE".
  static constexpr const char* c_activationKey = "HQ_WARPGATE_ACTIVATION";
  static constexpr const char* c_disabledKey = "HQ_WARPGATE_DISABLED";
  static constexpr const char* c_nameKey = "KEY_WARPGATE";
  static constexpr int c_contextCommand = 61;

  // HQ's introduction of the warp gates, played once a game at the first activation.
  static constexpr const char* c_introCinema = "HQ_IntroWarpGate";
  static constexpr int c_introCinemaType = 2;

  enum State : int {
    State_Dormant = 0,
    State_Opening = 1,
    State_EdgeForming = 2,
    State_PortalOpening = 3,
    State_Open = 4,
    State_PortalClosing = 5,
    State_EdgeFading = 6,
    State_ClosingAnimation = 7,
    State_Closed = 8,
  };
  // The opening animation: the portal's edge starts forming at 3.44 s; the clip is 5.0 s long.
  static constexpr float c_edgeStartTime = 3.44f;
  static constexpr float c_animationLength = 5.0f;
  // The portal's edge forms and fades in 1.56 s; the portal itself grows and shrinks in 1 s.
  static constexpr float c_edgeTime = 1.56f;
  // A player nearer than 20 units (squared) is at the gate; one farther than 27 closes an open gate; one
  // nearer than 8 may step through.
  static constexpr float c_nearSquared = 400.0f;
  static constexpr float c_farSquared = 729.0f;
  static constexpr float c_throughSquared = 64.0f;
  // The prompt is not offered to a robot 3 or more units below the gate.
  static constexpr float c_belowLimit = -3.0f;
  // Off the portal's plane by more than this, the robot has stepped through.
  static constexpr float c_throughDistance = 0.9f;
  // The name shows this long after the first activation.
  static constexpr float c_discoveryTime = 5.0f;
  // The robot's states that take it through a gate, and the input's command mode while it warps out.
  static constexpr int c_warpInState = 27;
  static constexpr int c_warpOutState = 28;
  static constexpr int c_warpOutCommandMode = 3;

  // The effects' parameter blocks: the light cones and the portal's edge with a power, the portal without.
  using PowerBlock = gmMorphonEffectInstances::PositionalPowerBlock;
  using PortalBlock = gmMorphonEffectInstances::PositionalBlock;

  // Reads the fields (a "WarpGateNumber" outside -1 to 15 stops the program, naming the file and the field),
  // takes the shared collision mesh (loading it for the first gate) and makes the gate's collision object and
  // its five effects.
  explicit gmCreatureWarpGate(const dbObject* object);
  // Releases the shared mesh with the last gate, and the gate's collision object and effects.
  ~gmCreatureWarpGate() override;

  mlVector3D GetPosition() const override { return gmCreatureBase::GetPosition(); }
  mlQuaternion GetOrientation() const override { return gmCreatureBase::GetOrientation(); }
  void Update(float dt) override;

  int GetGateNumber() const { return m_gateNumber; }
  void SetGateNumber(int gate) { m_gateNumber = gate; }
  bool IsAlternativeGate() const { return m_alternativeGate; }
  void SetAlternativeGate(bool alternative) { m_alternativeGate = alternative; }
  bool IsDestructible() const { return m_destructible; }

  // The robot arrives through it: it opens.
  void SpawnAtGate();
  // The activation (the prompt's button, or the companion that summons a gate).
  void ActiveContextCallback(gmMorphonCreature* creature);
  // The name and disabled prompts only inform.
  void FirstDiscoveredContextCallback(gmMorphonCreature*) {}
  void DisabledContextCallback(gmMorphonCreature*) {}

  int GetState() const { return m_state; }
  bool IsSpawnGate() const { return m_spawn; }
  // The opening animation's time, kept by the gate (its actor's controller shows the clip at it).
  float GetAnimationTime() const;
  // How far the portal has opened, 0 to 1: growing in state 3, 1 open, shrinking in state 5, else 0.
  float GetOpenFraction() const;
  float GetDiscoveryTimer() const { return m_discoveryTimer; }
  float GetBeamTimer() const { return m_beamTimer; }
  bool IsOutdoors() const { return m_outdoors; }

  const gmMorphonContextMessage<gmCreatureWarpGate>& GetActivationMessage() const { return m_activationMessage; }
  const gmMorphonContextMessage<gmCreatureWarpGate>& GetNameMessage() const { return m_nameMessage; }
  const gmMorphonContextMessage<gmCreatureWarpGate>& GetDisabledMessage() const { return m_disabledMessage; }
  // The gate's name as its name prompt shows it.
  std::string GetNameText() const;

  plCollisionSceneDynamic_Object* GetCollisionObject() const { return m_collisionObject; }
  anAnimationActor* GetAnimationActor() const { return m_actor; }
  const PowerBlock& GetConeBlock(int cone) const { return m_coneBlocks[cone]; }
  const PortalBlock& GetPortalBlock() const { return m_portalBlock; }
  const PowerBlock& GetPortalEdgeBlock() const { return m_edgeBlock; }

  // The gate that is opening, open or closing (states 2 to 6); null when none.
  static gmCreatureWarpGate* s_activeWarpGate;
  // Whether the warp tunnel is drawn at the active gate (states 3 to 5).
  static bool s_renderWarpGateEffect;
  // The collision mesh all gates share, null while no gate stands.
  static const plCollisionModelMesh* GetSharedCollisionModel() { return s_collisionModel; }
  static int GetGateCount() { return s_gateCount; }

 protected:
  void DoInitialise() override;
  void DoUninitialise() override;
  void DoSuspend() override;
  void DoResume() override;
  // Destroys the animation actor.
  void ReleaseAnimationActor();

 private:
  enum Effect : int {
    Effect_Cone1 = 0,
    Effect_Cone2 = 1,
    Effect_Cone3 = 2,
    Effect_Portal = 3,
    Effect_PortalEdge = 4,
    Effect_Count = 5
  };

  void ReadFields(const dbObject& object);
  static void TakeCollisionModel();
  static void ReleaseCollisionModel();
  void MakeEffects();
  void InitialiseMessages();
  void UninitialiseMessages();
  bool IsUnlocked() const;
  // The gate can be recorded in the progress data: a numbered gate of an episode the data knows.
  bool HasProgressRecord(int& episode) const;
  std::string GateNameKey() const;

  void UpdateEffectVisibility();
  void UpdatePlayers(float dt);
  void UpdateState(float dt);
  void StartClosing();
  void PlayAnimation(float dt, bool backward);
  bool IsAnimationFinished() const;
  float AnimationLength() const;
  void StartEffect(Effect effect);
  void EndEffect(Effect effect);
  void SetConePower(float power);
  void SetPortalScale(float fraction);

  static const plCollisionModelMesh* s_collisionModel;
  static int s_gateCount;

  int m_canEndLevelSetting = -1;
  anAnimationActor* m_actor = nullptr;
  anAnimationController* m_controller = nullptr;
  plCollisionSceneDynamic_Object* m_collisionObject = nullptr;
  int m_gateNumber = -1;
  bool m_alternativeGate = false;
  bool m_destructible = false;
  int m_state = State_Dormant;
  bool m_spawn = false;
  bool m_outdoors = true;
  float m_discoveryTimer = 0.0f;
  float m_openProgress = 100.0f;
  float m_beamTimer = 0.0f;
  float m_phaseTimer = 0.0f;
  // The animation's clock.
  float m_animationClock = 0.0f;
  bool m_animationBackward = false;
  mlVector3D m_gatePosition = mlVector3DZero;
  mlQuaternion m_gateOrientation = mlQuaternionIdentity;
  PowerBlock m_coneBlocks[3];
  PortalBlock m_portalBlock;
  PowerBlock m_edgeBlock;
  gmDataDrivenEffectInstance* m_effects[Effect_Count] = {};
  gmMorphonContextMessage<gmCreatureWarpGate> m_activationMessage;
  gmMorphonContextMessage<gmCreatureWarpGate> m_nameMessage;
  gmMorphonContextMessage<gmCreatureWarpGate> m_disabledMessage;
};
