/*
 * Grows a collision sphere and its matching visual effect from the attribute's start radius
 * towards its end radius. Setup arms a blast, Update widens it and shuts off its collision when it
 * is over, and End stops both effect and collision. The sphere, collision handler and effect
 * instance are owned here and reused from blast to blast.
 */
#include "game/weapons/explosions/GM_EMPHandler.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionModelSphere.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_EMP.h"
#include "game/weapons/explosions/GM_EMPCollisionHandler.h"

#include <algorithm>

gmEMPHandler::gmEMPHandler(gmWeaponDamageAttribute_EMP* attribute, plCollisionMaterial* material,
                           const gmDataDrivenEffectHandle* effect)
    : m_attribute(attribute),
      m_collisionHandler(new gmEMPCollisionHandler(attribute->maxHitCreature)),
      m_sphere(new plCollisionModelSphere(mlVector3DZero, attribute->startRadius)),
      m_instance(new gmDataDrivenEffectInstance(effect, m_parameters, s_EMPBlastParametersDescription)) {
  SetEventHandler(m_collisionHandler);
  // The entity uses this very sphere, not a clone, so SetRadius can resize it during the blast.
  SetupDontClone(m_sphere, material);
}

gmEMPHandler::~gmEMPHandler() {
  // The entity goes before the handler and the sphere it points at.
  Disable();
  delete m_instance;
  delete m_collisionHandler;
  eventHandler = nullptr;
  // The helper only shares the sphere: what it deletes later are its path's own copies.
  model = nullptr;
  delete m_sphere;
}

float gmEMPHandler::GetRadius() const {
  return m_sphere->GetRadius();
}

void gmEMPHandler::SetRadius(float radius) {
  m_sphere->Initialise(mlVector3DZero, radius);
}

void gmEMPHandler::Setup(const mlVector3D& centre, gmCreatureBase* creature) {
  m_elapsed = 0.0f;
  SetRadius(m_attribute->startRadius);
  transform = mlTransform();
  transform.SetTranslation(centre);
  m_active = true;
  // Without the level's collision (or its EMP material) the blast reaches nobody.
  if (material != nullptr) {
    Enable();
    if (entity != nullptr) entity->Teleport();
  }
  m_collisionHandler->Begin(centre, creature);
  const float s = m_attribute->startRadius;
  m_parameters.position = centre;
  m_parameters.size3D = mlVector3D(s, s, s);
  m_parameters.size = s;
  m_parameters.invLife = 1.0f;
  m_instance->StartEffect();
}

void gmEMPHandler::Update(float dt) {
  if (!m_active) return;
  const float growth = c_growthRate * m_elapsed;
  // Squaring makes the blast start slowly and speed up. With growth 0.5, k is 0.25; radii of 1 and
  // 9 then give 1 + 0.25 * 8 = 3.
  const float k = growth * growth;
  const float radius = m_attribute->startRadius + k * (m_attribute->endRadius - m_attribute->startRadius);
  SetRadius(radius);
  m_parameters.size3D = mlVector3D(radius, radius, c_flatness * radius);
  m_parameters.size = radius;
  // A radius of 3 out of 9 gives a reach of 0.33 and an invLife of 0.67. The clamp covers a last
  // step past the end radius, and an end radius of 0 counts as fully reached, avoiding the
  // division.
  const float reach = m_attribute->endRadius > 0.0f ? std::clamp(radius / m_attribute->endRadius, 0.0f, 1.0f) : 1.0f;
  m_parameters.invLife = 1.0f - reach;
  // Time is added after the radius is set, so the first update still shows the start radius.
  m_elapsed += dt;
  // Whichever comes first ends the blast: the duration running out or k passing 1. The visual
  // effect is left for End to stop.
  if (m_elapsed > m_attribute->timeDuration || k > 1.0f) {
    Disable();
    m_active = false;
  }
}

void gmEMPHandler::End() {
  if (m_instance->IsStarted()) m_instance->EndEffect();
  m_active = false;
  Disable();
}
