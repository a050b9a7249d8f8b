#include "game/weapons/logic/GM_WeaponLogic2_BeamRay.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSubEntity.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Beam.h"

#include <algorithm>

namespace {

// The creature or object a collider belongs to: the user data the creatures and objects give their colliders.
gmTakeDamageBase* TakerOf(void* userData) {
  return static_cast<gmTakeDamageBase*>(userData);
}

// Keeps the world's geometry-ignore mask with the beam's bit added for as long as it lives.
class IgnoreMaskScope {
 public:
  explicit IgnoreMaskScope(int bits) : m_saved(plCollisionScene::s_geometryIgnoreMask) {
    plCollisionScene::s_geometryIgnoreMask = m_saved | bits;
  }
  ~IgnoreMaskScope() { plCollisionScene::s_geometryIgnoreMask = m_saved; }
  IgnoreMaskScope(const IgnoreMaskScope&) = delete;
  IgnoreMaskScope& operator=(const IgnoreMaskScope&) = delete;

 private:
  int m_saved;
};

}  // namespace

gmWeaponLogic2_BeamRay::gmWeaponLogic2_BeamRay(unsigned int collisionTypeMask)
    : m_collisionTypeMask(collisionTypeMask) {}

void gmWeaponLogic2_BeamRay::ClearHits() {
  m_hitMaterialType = 0;
  m_hitCreature = nullptr;
  m_hitEntity = nullptr;
  m_hitSubEntity = nullptr;
}

void gmWeaponLogic2_BeamRay::Init() {
  ClearHits();
}

void gmWeaponLogic2_BeamRay::Init(const mlVector3D& source, const mlQuaternion& rotation) {
  ClearHits();
  m_speed = m_attribute != nullptr ? m_attribute->speed : 0.0f;
  m_length = 0.0f;
  m_source = source;
  m_tip = source;
  SetPositionAndOrientation(source, rotation);
  m_direction = rotation.TransformVectorX();
}

void gmWeaponLogic2_BeamRay::Set(const mlVector3D& source, const mlVector3D& direction) {
  m_source = source;
  m_direction = direction;
}

void gmWeaponLogic2_BeamRay::Reset() {
  m_active = false;
  m_owner = nullptr;
}

void gmWeaponLogic2_BeamRay::Update(float dt) {
  // Without its tuning a beam has no reach: it ends at once.
  const float range = m_attribute != nullptr ? m_attribute->GetRange() : 0.0f;
  m_length = std::min(range, m_length + m_speed * dt);
  CalculateCollisionPoint(m_source, m_direction, m_length);
  SetPosition(m_tip);
  if (m_length == range) m_active = false;
}

bool gmWeaponLogic2_BeamRay::BelongsToOwner(const plCollisionEntity* entity, const plCollisionSubEntity* sub) const {
  if (entity != nullptr && TakerOf(entity->userData) == m_owner) return true;
  return sub != nullptr && TakerOf(sub->userData) == m_owner;
}

void gmWeaponLogic2_BeamRay::CalculateCollisionPoint(const mlVector3D& source, const mlVector3D& direction,
                                                     float length) {
  const IgnoreMaskScope ignore(c_geometryIgnoreBit);
  m_sceneResult.Reset();
  m_hitEntity = nullptr;
  m_hitSubEntity = nullptr;

  const mlVector3D end = source + direction * length;
  const int typeMask = static_cast<int>(m_collisionTypeMask);
  float t = plCollisionResult::kNoContact;
  const bool hit =
      plCollisionManager::TestLine(m_hitEntity, t, source, end, typeMask, m_owner, &m_hitSubEntity);

  mlVector3D stop = end;
  mlVector3D worldStart = source;
  if (hit && m_owner == nullptr) {
    stop = source + (end - source) * t;
  } else if (hit && BelongsToOwner(m_hitEntity, m_hitSubEntity)) {
    // The line touched the firer's own body first: what lies beyond it counts, and the world is tested from
    // there too.
    const mlVector3D past = source + (end - source) * (t + c_ownerSkip);
    worldStart = past;
    float t2 = plCollisionResult::kNoContact;
    if (plCollisionManager::TestLine(m_hitEntity, t2, past, end, typeMask, m_owner, &m_hitSubEntity))
      stop = past + (end - past) * t2;
  }
  // A beam with an owner passes through any other creature it meets, which stays recorded as the hit; the
  // world is still tested from the source, so a wall before that creature stops the beam.

  plCollisionScene::GetIntersection(m_sceneResult, worldStart, stop, c_sceneTypes);
  m_hitMaterialType = 0;
  m_hitCreature = nullptr;

  if (m_sceneResult.time < 1.0f) {
    // The world stops the beam: it grows again from here next frame.
    m_tip = m_sceneResult.point;
    m_length = (m_sceneResult.point - source).Magnitude();
    return;
  }
  if (m_hitSubEntity != nullptr) {
    if (m_hitSubEntity->material != nullptr) {
      m_hitMaterialType = static_cast<unsigned int>(m_hitSubEntity->material->typeAttributes);
      m_hitCreature = TakerOf(m_hitSubEntity->userData);
    }
  } else if (m_hitEntity != nullptr && m_hitEntity->material != nullptr) {
    m_hitMaterialType = static_cast<unsigned int>(m_hitEntity->material->typeAttributes);
    m_hitCreature = TakerOf(m_hitEntity->userData);
  }
  // A creature does not shorten the beam; the tip stops on it.
  m_tip = stop;
  m_hitDistance = (stop - source).Magnitude();
}
