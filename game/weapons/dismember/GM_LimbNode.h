// One blown-off limb: bound to its node of the actor until it is made free, then a sphere of the dismember
// physics pool driven by a dynamic body that the blast pushes, gravity pulls and the level bounces; on the
// ground it slows and rolls. Its effect follows it.
#pragma once
#include "foundation/maths/ML_Transform.h"
#include "game/weapons/dismember/GM_LimbEffectParameters.h"
#include "game/weapons/dismember/GM_LimbNode_CollisionHandler.h"
#include "game/weapons/dismember/GM_LimbType.h"

class anAnimationActor;
class anAnimationActorNodeData;
class gmDataDrivenEffectHandle;
class gmDataDrivenEffectInstance;
class plCollisionEntity;
class plCollisionModel;
class plCollisionModelPath;
class plPhysicsDynamicBody;

class LimbNode {
 public:
  // A contact softer than this lets the limb slow and roll.
  static constexpr float c_rollImpulse = 1000.0f;
  // Per second, of the velocity, while rolling.
  static constexpr float c_rollDamping = 0.6f;
  // The random share of a limb's mass, either way (none for the large drop-ship part).
  static constexpr float c_massVariation = 0.4f;
  static constexpr float c_torqueAttenuationHull = 1.0f;
  static constexpr float c_torqueAttenuation = 0.5f;
  static constexpr float c_maxSpeedHull = 90000.0f;
  static constexpr float c_maxSpinHull = 565486.6875f;
  static constexpr float c_maxSpeed = 100.0f;
  static constexpr float c_maxSpin = 15.707963943481445f;

  LimbNode();
  // Ends and deletes the limb effect; a limb still free gives its physics back first.
  ~LimbNode();
  LimbNode(const LimbNode&) = delete;
  LimbNode& operator=(const LimbNode&) = delete;

  // The limb's effect from the handle (none for a null handle), over its four parameters.
  void CreateEffect(const gmDataDrivenEffectHandle* handle);
  // Mass and radius from the type; every type but the large drop-ship part draws its mass factor.
  void SetMassAndRadiusFromType();
  // Makes the limb a free body where its node is now (nothing when it is free already); with
  // `resetTransform` its local transform is first taken from its node.
  void Initialise(anAnimationActor* actor, bool resetTransform);
  // Borrows the sphere, path and body from the dismember pool and makes the collision entity.
  void InitialisePhysics(const mlVector3D& offset);
  // One physics step of `dt`: the rolling on soft contact, then the body's tick.
  void TickPhysics(float dt);
  // Gives the physics back: node tree hidden, entity made immovable and invisible and destroyed, body, path
  // and model returned; the effect ended. Nothing for a limb that is not free.
  void ReleasePhysics();
  bool IsFree() const { return collisionModel != nullptr; }
  // The node's translation, rotation and scale become the local transform.
  void CopyNodeTransform();

  anAnimationActorNodeData* node = nullptr;
  mlTransform localTransform;
  float worldScale = 0.0f;
  anAnimationActorNodeData* centreNode = nullptr;
  bool useBoundingVolume = false;
  float radius = gmLimbTypeInfo::c_untypedRadius;
  float mass = gmLimbTypeInfo::c_untypedMass;
  int limbType = -1;
  plPhysicsDynamicBody* body = nullptr;
  plCollisionEntity* collisionEntity = nullptr;
  plCollisionModel* collisionModel = nullptr;
  plCollisionModelPath* collisionPath = nullptr;
  gmLimbNode_CollisionHandler collisionHandler;
  LimbNode* bodyLimb = nullptr;
  gmLimbEffectParameters effectParameters;
  gmDataDrivenEffectInstance* limbEffect = nullptr;
};
