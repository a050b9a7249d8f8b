// The base of every incidental prop with behaviour and state of its own (doors, lifts, switches, buildings,
// bridges, bunkers): made by class name while the scene gathers, it draws the shared prototype model (or its
// own animation actor) at its own transform, and the scene updates and culls it while its activity is 2.
#pragma once
#include "collision/PL_PhysicsDynamicBody.h"
#include "foundation/maths/ML_Transform.h"
#include "game/actors/GM_TakeDamageBase.h"

class dbObject;
class gmIncidentalScene;
class gxSceneNode;
class plCollisionEntity;
struct gxPortal;

class gmIncidentalObjectStreamlined : public gmTakeDamageBase {
 public:
  static constexpr int c_activityActive = 2;
  // Beyond this range (over the camera's range factor) a distance-culled object is not drawn.
  static constexpr float c_cullRange = 750.0f;

  gmIncidentalObjectStreamlined(dbObject& object, gmIncidentalScene& scene);
  // Deletes the actor and its parent, and destroys the collision entity.
  ~gmIncidentalObjectStreamlined() override;
  gmIncidentalObjectStreamlined(const gmIncidentalObjectStreamlined&) = delete;
  gmIncidentalObjectStreamlined& operator=(const gmIncidentalObjectStreamlined&) = delete;

  mlVector3D GetPosition() const override { return transform.GetTranslation(); }
  mlQuaternion GetOrientation() const override { return transform.GetRotation(); }
  void TakeDamage(const gmDamageDetails& damage) override { DoTakeDamage(damage); }
  gxSceneNode* GetNode() const override { return nullptr; }

  virtual void Startup3() {}
  // Gives every node of the prototype model's tree display-list index 14.
  virtual void Initialise(dbObject& object);
  // Keeps the actor's parent at the object's transform.
  virtual void Update(float dt);
  // Draws the actor (else the prototype model) at the object's transform, distance and detail level allowing.
  virtual void Cull();
  virtual void CompileStateBlocks() {}
  virtual mlTransform GetLocalToWorldTransform() const { return transform; }
  virtual void Reset() {}
  virtual void RecieveMessage(const char*, const char*) {}
  virtual void DoTakeDamage(const gmDamageDetails&) {}
  virtual void PreCull() {}

  // The actor when set, else the prototype model.
  gxSceneNode* GetVisualRepresentation_Internal() const { return actor != nullptr ? actor : node; }

  // For an object with an actor: a motion interpolator over the actor that follows the actor's node named by
  // the object's "TranslatingNode" (kept by the scene-node parenting, not by the object). Nothing when the key
  // is missing or empty, or names no node of the actor.
  void AddMotionInterpolatorForTranslatingNode(dbObject& object);

  // The portal between the cells the object's "AdjoiningCell0" and "AdjoiningCell1" name, or null.
  static gxPortal* FindAssociatedPortal(const dbObject& object);
  // Opens or closes the portal and its twin.
  static void SetPortalIsOpen(gxPortal* portal, bool open);

  gxSceneNode* node = nullptr;
  int activity = 0;
  mlTransform transform;
  int prototypeIndex = -1;
  gxSceneNode* actor = nullptr;
  gxSceneNode* actorParent = nullptr;
  plPhysicsDynamicBody body;
  plCollisionEntity* collisionEntity = nullptr;
  int lodIndex = 0;
  int objectIdentifier = -1;
  gmIncidentalScene* scene = nullptr;
  bool distanceCull = true;
};
