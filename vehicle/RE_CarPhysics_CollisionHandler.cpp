/*
 * Turns the contacts reported for a car into records on its physics, gathered material bits and
 * damage requests. Scene contacts and object contacts have separate entry points, but both store
 * through ProcessCarCollision. When the record list is full a contact is dropped from it, yet its
 * material bits and any damage still count. FrameSwap has to run between steps, or the bits of one
 * step mix with the next.
 */
#include "vehicle/RE_CarPhysics_CollisionHandler.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionMaterial.h"
#include "vehicle/RE_CarPhysics.h"
#include "vehicle/RE_CarStaticData.h"
#include "vehicle/RE_GameServices.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kHurtingTypeBits = 0x8 | 0x10;

}  // namespace

reCarPhysics_CollisionHandler::reCarPhysics_CollisionHandler(reCarPhysics* owner)
    : physics(owner), materialTypeBits(0), previousMaterialTypeBits(0) {}

void reCarPhysics_CollisionHandler::ProcessCarCollision(const plCollisionEvent& event) {
  if (physics->collisionCount >= reCarPhysics::kCollisionRecords) return;
  reCarCollisionInfo& info = physics->collisionRecords[physics->collisionCount];
  const reCarBody& body = physics->Body();
  info.otherEntity = event.GetOtherEntity();
  info.sceneContact = info.otherEntity == nullptr;
  info.objectContact = info.otherEntity != nullptr;
  info.impulse = event.GetImpulse();
  // Absolute cosine between normal and travel: for unit vectors 1 is head-on and 0 a pure graze.
  info.angleFactor = std::fabs(event.GetNormal() * body.GetVelocityDirection());
  info.normal = event.GetNormal();
  info.position = event.GetPosition();
  // The transpose undoes the body's rotation, giving the point in the car's own axes, as the zone
  // test against the collision box needs.
  info.localPosition = body.GetMatrix().TransformVectorByTranspose(event.GetPosition() - body.GetPosition());
  const reCarStaticData* data = physics->staticData;
  info.zone = data != nullptr ? reCarCollisionInfo::ZoneOf(info.localPosition, data->collisionBoxMin,
                                                           data->collisionBoxMax)
                              : reCarCollisionInfo::Zone_None;
  info.material = event.GetMaterial();
  info.surfaceType = event.GetMaterial() != nullptr ? event.GetSurfaceType() : 0;
  info.velocity = body.GetVelocity();
  ++physics->collisionCount;
}

void reCarPhysics_CollisionHandler::SceneCollisionHandler(const plCollisionEvent& event) {
  ProcessCarCollision(event);
  if (event.GetMaterial() != nullptr) materialTypeBits |= event.GetMaterial()->typeAttributes;
  LandingDamage(event, physics->Body().GetVelocity().z);
}

void reCarPhysics_CollisionHandler::LandingDamage(const plCollisionEvent& event, float verticalSpeed) {
  const reGameServices& services = reGetGameServices();
  void* player = services.getFirstPlayerCreature();
  float threshold = 0.0f, factor = 0.0f;
  if (player == nullptr || !services.getLandingDamage(threshold, factor)) return;
  // Without a threshold above 0 no landing is hard.
  if (!(threshold > 0.0f)) return;
  // Squaring drops the sign, so only the size of the vertical speed matters.
  const float h = verticalSpeed * verticalSpeed / reCarPhysics::kGravity;
  if (h <= threshold) return;
  reDamage damage;
  damage.source = player;
  damage.type = kLandingDamageType;
  damage.code = kLandingDamageCode;
  damage.position = event.GetPosition();
  // Starts just above factor and grows with h: threshold 2, factor 10 and h 3 give 15.
  damage.amount = h / threshold * factor;
  damage.direction = event.GetNormal();
  damage.speed = physics->Body().GetVelocity().Magnitude();
  services.takeDamage(player, damage);
}

void reCarPhysics_CollisionHandler::RamDamage(const plCollisionEvent& event, float force) {
  if (!(force > kRamDamageForce)) return;
  const reGameServices& services = reGetGameServices();
  const reCarBody& body = physics->Body();
  plCollisionEntity* other = event.GetOtherEntity();
  const mlVector3D forward = body.GetMatrix().row0;
  mlVector3D toOther = other != nullptr ? other->GetPosition() - body.GetPosition() : mlVector3D(0.0f, 0.0f, 0.0f);
  // Aims from a point one unit ahead of or behind the car's centre, on the side where the other
  // entity lies, rather than from the centre.
  toOther = toOther * forward > 0.0f ? toOther - forward : toOther + forward;
  toOther.NormaliseSafe();
  void* player = services.getFirstPlayerCreature();
  void* victim = other != nullptr ? other->userData : nullptr;
  reDamage damage;
  damage.source = player;
  damage.type = force < kHeavyRamForce ? kLightRamDamageType : kHeavyRamDamageType;
  damage.code = -1;
  damage.position = event.GetPosition();
  // A force of 9000 gives 50 * 9000 / 18000 = 25; 18000 and above give 50.
  damage.amount = kRamDamage * std::min(force, kRamForceCap) / kRamForceCap;
  damage.direction = toOther;
  damage.speed = body.GetVelocity().Magnitude();
  if (victim != nullptr) services.takeDamage(victim, damage);
  damage.direction = toOther * -1.0f;
  // The same record is reused, so position, type and speed stay; 25 to the victim returns as 1.25
  // to the player.
  damage.amount *= 0.05f;
  damage.source = victim;
  if (player != nullptr) services.takeDamage(player, damage);
}

void reCarPhysics_CollisionHandler::ObjectCollisionHandler(const plCollisionEvent& event) {
  const plCollisionMaterial* material = event.GetMaterial();
  plCollisionEntity* other = event.GetOtherEntity();
  if (material != nullptr && (material->typeAttributes & kHurtingTypeBits) != 0 && other != nullptr) {
    const plCollisionMaterial* otherMaterial = other->GetMaterial();
    // A rammed material without a suggested mass takes no damage.
    const float otherMass = otherMaterial != nullptr ? otherMaterial->suggestedMass : 0.0f;
    // A lighter target raises the force: impulse 5000, car 1000 and target 500 give 10000, already
    // a heavy ram.
    if (otherMass > 0.0f) RamDamage(event, event.GetImpulse() * (physics->Body().GetMass() / otherMass));
  }
  ProcessCarCollision(event);
  if (material != nullptr) materialTypeBits |= material->typeAttributes;
}
