// One moving collider of the collision manager: a model path swept from where it stood at the start of the
// tick to where it stands now, a material, the place it follows (a physics body, else a transform), its
// sub-entities, and the contacts it collected during the tick.
#pragma once
#include "collision/PL_xSPAABB.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

#include <vector>

class mlMatrix3x4;
class mlTransform;
class plCollisionEntity_EventHandler;
class plCollisionEvent;
class plCollisionMaterial;
class plCollisionModel;
class plCollisionModelBoxGeneric;
class plCollisionModelPath;
class plCollisionResult;
class plCollisionSubEntity;
class plPhysicsKinematicParticle;

class plCollisionEntity {
 public:
  // Bits of the flags word.
  enum Flags {
    kFlagHiddenFromScene = 1,
    kFlagHiddenFromPairs = 2,
    kFlagPushedOut = 8,
    kFlagOwnsModelPath = 16,
    kFlagImmovable = 32,
  };

  using NormalisationCallback = void (*)(void* data);

  // No links, no path; the broad-phase box tied to the entity, disabled.
  plCollisionEntity();
  // Clears the user data; deletes the path when the entity owns it.
  ~plCollisionEntity();
  plCollisionEntity(const plCollisionEntity&) = delete;
  plCollisionEntity& operator=(const plCollisionEntity&) = delete;

  // Takes the place, body, path and material; both copies of the path at the current place; everything
  // else cleared; the broad-phase box enabled.
  void Initialise(mlTransform* transform, plPhysicsKinematicParticle* body, plCollisionModelPath* path,
                  plCollisionMaterial* material);
  // Takes the box out of the broad phase, deletes an owned path, forgets the body.
  void Deinitialise();

  // Pushes at the head of a list, or unlinks from it.
  void AddToList(plCollisionEntity*& head);
  void RemoveFromList(plCollisionEntity*& head);

  // Stores the material and re-enters the broad phase with its masks.
  void SetMaterial(plCollisionMaterial* value);
  const plCollisionMaterial* GetMaterial() const { return material; }
  const plCollisionModel* GetCollisionModel() const;
  // The body's place, else the transform's.
  mlVector3D GetPosition() const;
  mlQuaternion GetOrientation() const;
  const mlMatrix3x4& GetMatrix() const;
  // The body's mass, else the material's suggested mass.
  float GetMass() const;

  // Setting teleports; clearing only clears the flag.
  void SetImmovable(bool immovable);
  bool IsImmovable() const { return (flags & kFlagImmovable) != 0; }
  // Sets or clears both hidden flags together.
  void SetVisible(bool visible);
  void SetSubEntityArray(std::vector<plCollisionSubEntity*>& subEntityArray);
  void SetTorqueAttenuation(float value) { torqueAttenuation = value; }

  // The earliest event of this tick whose material's type attributes meet the mask, or null.
  const plCollisionEvent* GetFirstEvent(int typeMask) const;
  const plCollisionEvent* GetEvents() const { return events; }

  // To the current place without a sweep: both copies there, resting place there, accurate box.
  void Teleport();
  // Moves the place and the sweep's end by the offset; outside a pair pass the box and the sub-entities'
  // paths follow at once.
  void Translate(const mlVector3D& offset);

  // The steps of the collision tick.
  void TickSetup();
  // The swept path against the static collision scene: hits become scene events with their impulses, and
  // push the entity out where the materials say so, up to the manager's pass limit.
  void SceneTest();
  void TickUpdate();
  void TickCallbacks();
  // The impulses of this tick's events, times `scale`, on the body's velocities (each at its contact point,
  // then one integration); -1 takes back what +1 gave. A new contact's impulse is found with the earlier
  // ones given, so that each answers what the others leave.
  void ApplyEventImpulses(float scale);

  // Contact records; each takes an event from the manager's pool and records nothing when it is empty.
  // A pair contact's impulse acts at the contact offset from the body's centre of mass.
  void AddEventPair(const plCollisionResult& result, bool reverse, float impulse, const mlVector3D& impulseVector,
                    plCollisionEntity* other, const mlVector3D& contactOffset = mlVector3DZero);
  void AddEventPairSub(const plCollisionResult& result, bool reverse, plCollisionSubEntity* subThis,
                       plCollisionEntity* other, plCollisionSubEntity* subThat);
  void AddEventScene(const plCollisionResult& result, float impulse, const mlVector3D& impulseVector,
                     const mlVector3D& contactOffset);
  void AddEventSceneSub(const plCollisionResult& result, plCollisionSubEntity* subThis);
  // What a contact gives the body: where the surface holds it (one point, or two either side of the one
  // that holds a box on a face), the impulse at each and the whole impulse along the normal.
  struct Contact {
    int count;
    mlVector3D held;
    mlVector3D points[2];
    mlVector3D impulses[2];
    float impulse;
  };
  // The body against a surface that meets it at `contact` along `normal` (towards the body), the surface's
  // plane being normal . x = plane: a box is held over the part of it that reaches through that plane
  // (and, when the surface is a box, `surfaceBox`, within it); the impulses, found when `reacts`, stop the
  // contact points, rebound and rub with the two materials combined. The surface takes no impulse and moves
  // at `surfaceVelocity` (falling this frame when `surfaceFalls`). The body is left as it was found.
  void ContactResponse(Contact& out, const mlVector3D& contact, const mlVector3D& normal, float plane,
                       const plCollisionMaterial& surface, bool reacts, const plCollisionModelBoxGeneric* surfaceBox,
                       const mlVector3D& surfaceVelocity, bool surfaceFalls);
  // One scene hit: the sub-entities' events, the impulse (stopping the contact, rebounding by the approach
  // before this frame's gravity), the push-out and the entity's scene event (two for a box on a face).
  void SceneProcessCollision(const plCollisionResult& hit);
  // A new event from the result, linked in time order (after others of the same time); null when none is free.
  plCollisionEvent* GetEventObject(const plCollisionResult& result);

  int flags;
  plCollisionEntity* next;
  plCollisionEntity* prev;
  plCollisionMaterial* material;
  plCollisionModelPath* modelPath;
  plPhysicsKinematicParticle* body;
  mlTransform* transform;
  plCollisionEntity_EventHandler* eventHandler;
  NormalisationCallback normalisationCallback;
  void* normalisationCallbackData;
  void* userData;
  plCollisionEvent* events;
  mlVector3D pendingNormalisation;
  mlVector3D tickTranslation;
  plxSPAABB broadPhaseBox;
  mlVector3D restPosition;
  mlQuaternion restOrientation;
  float torqueAttenuation;
  std::vector<plCollisionSubEntity*>* subEntities;
  int subEntityTypeUnion;
  int subEntityTestUnion;
  mlVector3D centreOfMass;

 private:
  // The path's end copy at the current place, the start copy where it ended before.
  void AdvancePath();
  // Out of the scene by `depth` along `normal` at the contact point: a body rises and turns about its
  // centre of mass as a push at that point would move it, so the point itself comes out by the depth.
  void PushOut(const mlVector3D& contact, const mlVector3D& normal, float depth);
  // Whether the body, held still where it stands, would stay: this tick's contacts that push against gravity
  // (a box by its corners that lie on them) hold it up under its centre of mass. Only such a pose may be
  // kept by the rest snap: a body balanced on an edge or a corner, or a ball on a slope, moves on.
  bool RestsInPlace() const;
};
