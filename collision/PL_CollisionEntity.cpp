/*
 * Carries one moving collider through the collision tick. TickSetup drops the old contacts and
 * advances the swept path, the tests then add events and push the entity with Translate,
 * TickUpdate turns the events into body motion, and TickCallbacks reports them, so the steps must
 * run in that order. The event list, kept in time order, and the pushed-out flag are the state
 * these steps share. The place is read from the body when there is one, else from the transform,
 * so one of the two must be set.
 */
#include "collision/PL_CollisionEntity.h"

#include "collision/PL_CollisionEntity_EventHandler.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModelPath.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionSubEntity.h"
#include "collision/PL_PhysicsKinematicParticle.h"
#include "foundation/maths/ML_Transform.h"

namespace {

// How fast the resting place follows the body: a tenth of the body's place each tick, renormalised.
constexpr float kRestFollow = 0.1f;
// This is 1 / 1.1, which brings the weights 1 and 0.1 back to a sum of 1.
constexpr float kRestRenormalise = 0.90909088f;

}  // namespace

plCollisionEntity::plCollisionEntity()
    : flags(0),
      next(nullptr),
      prev(nullptr),
      material(nullptr),
      modelPath(nullptr),
      body(nullptr),
      transform(nullptr),
      eventHandler(nullptr),
      normalisationCallback(nullptr),
      normalisationCallbackData(nullptr),
      userData(nullptr),
      events(nullptr),
      pendingNormalisation(mlVector3DZero),
      tickTranslation(mlVector3DZero),
      restPosition(mlVector3DZero),
      restOrientation(mlQuaternionIdentity),
      torqueAttenuation(1.0f),
      subEntities(nullptr),
      subEntityTypeUnion(0),
      subEntityTestUnion(0),
      centreOfMass(mlVector3DZero) {
  broadPhaseBox.Initialise(this);
}

plCollisionEntity::~plCollisionEntity() {
  userData = nullptr;
  if ((flags & kFlagOwnsModelPath) != 0) delete modelPath;
}

void plCollisionEntity::AddToList(plCollisionEntity*& head) {
  prev = nullptr;
  next = head;
  if (head != nullptr) head->prev = this;
  head = this;
}

// An entity without a predecessor changes the head only if it is the head, so removing one that is
// in no list leaves the list alone.
void plCollisionEntity::RemoveFromList(plCollisionEntity*& head) {
  if (prev != nullptr) {
    prev->next = next;
  } else if (head == this) {
    head = next;
  }
  if (next != nullptr) next->prev = prev;
  next = nullptr;
  prev = nullptr;
}

// A body has no scale of its own, so its model is placed at scale 1; a transform brings its scale
// along.
void plCollisionEntity::AdvancePath() {
  modelPath->SetCurrentTransform(GetMatrix(), body != nullptr ? 1.0f : transform->GetScale());
}

void plCollisionEntity::Initialise(mlTransform* placeTransform, plPhysicsKinematicParticle* placeBody,
                                   plCollisionModelPath* path, plCollisionMaterial* entityMaterial) {
  transform = placeTransform;
  body = placeBody;
  modelPath = path;
  material = entityMaterial;
  subEntities = nullptr;
  subEntityTypeUnion = 0;
  subEntityTestUnion = 0;
  // The first call puts the end copy at the current place, but the start copy gets the path's
  // earlier end. The second moves that end into the start, so the first sweep has no length. The
  // place, body and path must be stored before this.
  AdvancePath();
  AdvancePath();
  events = nullptr;
  normalisationCallback = nullptr;
  normalisationCallbackData = nullptr;
  torqueAttenuation = 1.0f;
  userData = nullptr;
  eventHandler = nullptr;
  // Clears kFlagOwnsModelPath as well, so ownership of the path has to be flagged after this call.
  flags = 0;
  pendingNormalisation.SetZero();
  tickTranslation.SetZero();
  restPosition = GetPosition();
  restOrientation = GetOrientation();
  centreOfMass = body != nullptr ? body->GetCenterOfMass() : restPosition;
  broadPhaseBox.Enable();
}

void plCollisionEntity::Deinitialise() {
  broadPhaseBox.Disable();
  if ((flags & kFlagOwnsModelPath) != 0) {
    delete modelPath;
    // The ownership flag stays set and the destructor deletes the path too, so the pointer must be
    // null by then.
    modelPath = nullptr;
  }
  body = nullptr;
}

void plCollisionEntity::SetMaterial(plCollisionMaterial* value) {
  material = value;
  broadPhaseBox.UpdateEntityMaterial();
}

const plCollisionModel* plCollisionEntity::GetCollisionModel() const {
  return modelPath->GetSourceModel();
}

mlVector3D plCollisionEntity::GetPosition() const {
  return body != nullptr ? body->GetPosition() : transform->GetTranslation();
}

mlQuaternion plCollisionEntity::GetOrientation() const {
  return body != nullptr ? body->GetOrientation() : transform->GetRotation();
}

const mlMatrix3x4& plCollisionEntity::GetMatrix() const {
  return body != nullptr ? body->GetMatrix() : transform->GetMatrix();
}

float plCollisionEntity::GetMass() const {
  return body != nullptr ? body->GetMass() : material->suggestedMass;
}

void plCollisionEntity::SetImmovable(bool immovable) {
  // Setting the flag again does not teleport again.
  if (immovable == IsImmovable()) return;
  if (immovable) {
    flags |= kFlagImmovable;
    // TickSetup stops advancing the path of an immovable entity, so its sweep is brought to no
    // length here; otherwise the last movement would stay in the path.
    Teleport();
  } else {
    flags &= ~kFlagImmovable;
  }
}

void plCollisionEntity::SetVisible(bool visible) {
  if (visible) {
    flags &= ~(kFlagHiddenFromScene | kFlagHiddenFromPairs);
  } else {
    flags |= kFlagHiddenFromScene | kFlagHiddenFromPairs;
  }
}

// Keeps the address of the caller's array, which must outlive its use here. The unions are
// gathered once: sub-entities with types 1 and 4 give 5, and a later change to the array or to a
// sub-entity's material shows only after another call.
void plCollisionEntity::SetSubEntityArray(std::vector<plCollisionSubEntity*>& subEntityArray) {
  subEntities = &subEntityArray;
  subEntityTypeUnion = 0;
  subEntityTestUnion = 0;
  for (plCollisionSubEntity* sub : subEntityArray) {
    sub->owner = this;
    subEntityTypeUnion |= sub->material->typeAttributes;
    subEntityTestUnion |= sub->material->testTypeMask;
  }
}

const plCollisionEvent* plCollisionEntity::GetFirstEvent(int typeMask) const {
  // The list is in time order, so the first match is the earliest.
  for (const plCollisionEvent* event = events; event != nullptr; event = event->next) {
    if ((event->material->typeAttributes & typeMask) != 0) return event;
  }
  return nullptr;
}

void plCollisionEntity::Teleport() {
  AdvancePath();
  AdvancePath();
  // The resting place jumps along; left behind, it would creep over from the old place tick by
  // tick.
  restPosition = GetPosition();
  restOrientation = GetOrientation();
  if (body != nullptr) centreOfMass = body->GetCenterOfMass();
  broadPhaseBox.UpdateMoreAccurate();
}

void plCollisionEntity::Translate(const mlVector3D& offset) {
  if (body != nullptr) {
    body->SetPosition(body->GetPosition() + offset);
  } else {
    transform->SetTranslation(transform->GetTranslation() + offset);
  }
  // Moves only the end of the sweep. AdvancePath would also replace its start and lose the
  // movement of this tick.
  modelPath->TranslateModelT1(offset);
  // Sums the pushes since TickSetup; the flag below tells TickUpdate and TickCallbacks that there
  // was at least one.
  tickTranslation += offset;
  flags |= kFlagPushedOut;
  if (g_collisionManagerPairTestLoop) return;
  broadPhaseBox.Update();
  if (subEntities == nullptr) return;
  for (plCollisionSubEntity* sub : *subEntities) sub->modelPath.TranslateModelT1(offset);
}

void plCollisionEntity::TickSetup() {
  // The list is dropped without deleting anything, because the events belong to the manager's
  // pool.
  events = nullptr;
  flags &= ~kFlagPushedOut;
  tickTranslation.SetZero();
  // An immovable entity still has its events and pushes cleared, but its path and box stay as they
  // are.
  if (IsImmovable()) return;
  AdvancePath();
  broadPhaseBox.Update();
}

// Works on bodies only. The orientation snap comes before the impulses, so clearing the angular
// momentum does not wipe out the spin this tick's contacts give; the position snap comes after
// them.
void plCollisionEntity::TickUpdate() {
  if (body == nullptr) return;
  const bool pushedOut = (flags & kFlagPushedOut) != 0;
  const float orientationTolerance = material->restOrientationTolerance;
  if (orientationTolerance != 0.0f) {
    const mlQuaternion& q = body->GetOrientation();
    const float dw = q.w - restOrientation.w, dx = q.x - restOrientation.x;
    const float dy = q.y - restOrientation.y, dz = q.z - restOrientation.z;
    // Compares squares to spare a root: with a tolerance of 0.01 the summed squared differences
    // must stay below 0.0001. The costlier support test runs last, only for a pushed body that is
    // already close to its resting pose.
    if (pushedOut && dw * dw + dx * dx + dy * dy + dz * dz < orientationTolerance * orientationTolerance &&
        RestsInPlace()) {
      body->SetOrientation(restOrientation);
      body->SetAngularMomentum(mlVector3DZero);
    }
    const mlQuaternion& now = body->GetOrientation();
    restOrientation.w += kRestFollow * now.w;
    restOrientation.x += kRestFollow * now.x;
    restOrientation.y += kRestFollow * now.y;
    restOrientation.z += kRestFollow * now.z;
    // The weighted sum is no longer of unit length, and the snap above hands this quaternion
    // straight to the body.
    restOrientation.Normalise();
  }

  // Every contact's impulse, each at its own point: each was found against the velocity that the ones
  // before it leave, so together they hold a crate between the ground and another crate.
  ApplyEventImpulses(1.0f);

  const float positionTolerance = material->restPositionTolerance;
  if (positionTolerance > 0.0f) {
    const mlVector3D position = body->GetPosition();
    if (pushedOut && (position - restPosition).MagnitudeSquared() < positionTolerance * positionTolerance &&
        RestsInPlace()) {
      body->SetPosition(restPosition);
    }
    // After a snap the place r stays put, as (r + 0.1r) / 1.1 = r. Otherwise it moves one eleventh
    // of the way to the body: from 0 towards a body at 11 it goes to 1.
    restPosition = (restPosition + body->GetPosition() * kRestFollow) * kRestRenormalise;
  }
  centreOfMass = body->GetCenterOfMass();
}

void plCollisionEntity::ApplyEventImpulses(float scale) {
  if (body == nullptr) return;
  bool pushed = false;
  for (const plCollisionEvent* event = events; event != nullptr; event = event->next) {
    // Sub-entity contacts are stored with impulse 0, so they are reported but do not move the
    // body.
    if (event->impulse == 0.0f) continue;
    // The attenuation shortens the lever arm, not the force: at 0.5 an offset of 2 acts at 1,
    // which halves the torque and keeps the linear push.
    body->ApplyForceAt(event->impulseVector * scale,
                       body->GetCenterOfMass() + event->contactOffset * torqueAttenuation);
    pushed = true;
  }
  // One integration covers all the forces gathered above; without any, the body is not integrated
  // at all.
  if (pushed) body->Integrate(1.0f);
}

void plCollisionEntity::TickCallbacks() {
  // Push-outs are announced once per tick, before the single contacts, however many pushes there
  // were.
  if ((flags & kFlagPushedOut) != 0) {
    if (normalisationCallback != nullptr) normalisationCallback(normalisationCallbackData);
    if (eventHandler != nullptr) eventHandler->NormalisationHandler();
  }
  if (eventHandler == nullptr) return;
  for (const plCollisionEvent* event = events; event != nullptr; event = event->next) {
    const bool subEvent = event->subEntityThis != nullptr || event->subEntityThat != nullptr;
    // An event without another entity is a contact with the static scene.
    if (event->otherEntity == nullptr) {
      if (subEvent) {
        eventHandler->SceneCollisionHandler_SubEntity(*event);
      } else {
        eventHandler->SceneCollisionHandler(*event);
      }
      continue;
    }
    const int otherType = event->otherEntity->material->typeAttributes;
    // When the material reacts to the other's type or is pushed out by it, each event is passed on
    // without looking for repeats, and through the whole-entity handler even if sub-entities are
    // involved.
    if (((material->reactTypeMask | material->normaliseTypeMask) & otherType) != 0) {
      eventHandler->ObjectCollisionHandler(*event);
      continue;
    }
    // A contact that only tests is heard once per tick, however many passes met it.
    bool repeated = false;
    // Looks for an earlier event with the same other entity and the same two sub-entities. If
    // three passes met the same crate, only the earliest of the three events reaches the handler.
    for (const plCollisionEvent* earlier = events; earlier != event; earlier = earlier->next) {
      if (earlier->otherEntity == event->otherEntity && earlier->subEntityThis == event->subEntityThis &&
          earlier->subEntityThat == event->subEntityThat) {
        repeated = true;
        break;
      }
    }
    if (repeated) continue;
    if (subEvent) {
      eventHandler->ObjectCollisionHandler_SubEntity(*event);
    } else {
      eventHandler->ObjectCollisionHandler(*event);
    }
  }
}

plCollisionEvent* plCollisionEntity::GetEventObject(const plCollisionResult& result) {
  plCollisionEvent* event = plCollisionManager::GetNextFreeEvent();
  if (event == nullptr) return nullptr;
  event->material = result.material;
  event->normal = result.normal;
  event->position = result.point;
  event->time = result.time;
  event->userData = result.userData;
  // What the result does not supply gets a neutral value, so each caller fills in only what its
  // kind of contact has.
  event->contactOffset.SetZero();
  event->otherEntity = nullptr;
  event->subEntityThis = nullptr;
  event->subEntityThat = nullptr;
  event->impulse = 0.0f;
  event->impulseVector.SetZero();
  // Walks the links rather than the events, so inserting at the head needs no case of its own.
  // With times 0.2, 0.5 and 0.9 in the list, a new 0.5 goes between 0.5 and 0.9.
  plCollisionEvent** link = &events;
  while (*link != nullptr && !((*link)->time > event->time)) link = &(*link)->next;
  event->next = *link;
  *link = event;
  return event;
}

void plCollisionEntity::AddEventPair(const plCollisionResult& result, bool reverse, float impulse,
                                     const mlVector3D& impulseVector, plCollisionEntity* other,
                                     const mlVector3D& contactOffset) {
  plCollisionEvent* event = GetEventObject(result);
  if (event == nullptr) return;
  event->contactOffset = contactOffset;
  event->otherEntity = other;
  // The material and user data from the result give way to the other entity's, so the event
  // describes what was hit.
  event->material = other->material;
  event->impulse = impulse;
  event->impulseVector = impulseVector;
  event->userData = other->userData;
  // Turns the event's normal and leaves the result alone, so one result can be recorded for both
  // entities with opposite normals.
  if (reverse) event->normal *= -1.0f;
}

void plCollisionEntity::AddEventPairSub(const plCollisionResult& result, bool reverse, plCollisionSubEntity* subThis,
                                        plCollisionEntity* other, plCollisionSubEntity* subThat) {
  plCollisionEvent* event = GetEventObject(result);
  if (event == nullptr) return;
  if (reverse) event->normal *= -1.0f;
  // A null subThat means the other entity itself was hit, so its own material and user data stand
  // in for a sub-entity's.
  event->material = subThat != nullptr ? subThat->material : other->material;
  event->userData = subThat != nullptr ? subThat->userData : other->userData;
  event->subEntityThis = subThis;
  event->otherEntity = other;
  event->subEntityThat = subThat;
  event->impulse = 0.0f;
  event->impulseVector.SetZero();
}

// Keeps the material and user data of the result, and leaves the other entity null, by which
// TickCallbacks recognises a scene contact.
void plCollisionEntity::AddEventScene(const plCollisionResult& result, float impulse, const mlVector3D& impulseVector,
                                      const mlVector3D& contactOffset) {
  plCollisionEvent* event = GetEventObject(result);
  if (event == nullptr) return;
  event->impulse = impulse;
  event->impulseVector = impulseVector;
  event->contactOffset = contactOffset;
}

void plCollisionEntity::AddEventSceneSub(const plCollisionResult& result, plCollisionSubEntity* subThis) {
  plCollisionEvent* event = GetEventObject(result);
  if (event == nullptr) return;
  event->subEntityThis = subThis;
  event->impulse = 0.0f;
  event->impulseVector.SetZero();
}
