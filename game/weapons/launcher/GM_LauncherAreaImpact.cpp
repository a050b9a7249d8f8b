/*
 * Ties a launcher impact to a collision sphere whose events go to the impact's handler. The
 * constructor takes the handler, CreateCollisionData may add the sphere and helper, and SetData
 * prepares the handler for a shot. EnableCollisionAt then places and switches on the collision,
 * and Reset switches it off again.
 */
#include "game/weapons/launcher/GM_LauncherAreaImpact.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionHelper.h"
#include "collision/PL_CollisionModelSphere.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/weapons/launcher/GM_LauncherImpactHandler.h"

#include <algorithm>

gmLauncherAreaImpact::gmLauncherAreaImpact(gmLauncherImpactHandler* handler) : m_handler(handler) {
  m_handler->SetLauncherImpact(this);
  m_handler->Create(c_targetCount);
}

gmLauncherAreaImpact::~gmLauncherAreaImpact() {
  // The helper shares the sphere: it goes first.
  delete m_helper;
  delete m_sphere;
  // Deleted after the helper, which was given it as event handler.
  delete m_handler;
}

void gmLauncherAreaImpact::CreateCollisionData(plCollisionMaterial* material) {
  // A second call keeps the first sphere and helper; without a material both stay null, and the
  // methods below skip them.
  if (material == nullptr || m_helper != nullptr) return;
  m_sphere = new plCollisionModelSphere(mlVector3DZero, c_initialRadius);
  m_helper = new plCollisionHelper;
  m_helper->SetupDontClone(m_sphere, material);
  m_helper->SetEventHandler(m_handler);
}

void gmLauncherAreaImpact::SetData(gmCreatureBase* owner, float charge) {
  m_owner = owner;
  // A charge of 0.03 becomes 0.1, and 1.4 becomes 1.0.
  m_charge = std::clamp(charge, 0.1f, 1.0f);
  m_handler->Init();
}

mlVector3D gmLauncherAreaImpact::GetCentre() const {
  return m_helper != nullptr ? m_helper->transform.GetTranslation() : m_centre;
}

void gmLauncherAreaImpact::SetSphere(float radius) {
  // Resizes only the collision shape; m_radius stays as it was.
  if (m_sphere != nullptr) m_sphere->Initialise(mlVector3DZero, radius);
}

void gmLauncherAreaImpact::EnableCollisionAt(const mlVector3D& position) {
  m_centre = position;
  if (m_helper != nullptr) {
    m_helper->transform = mlTransform();
    m_helper->transform.SetTranslation(position);
    m_helper->Enable();
    if (m_helper->entity != nullptr) m_helper->entity->Teleport();
  }
  m_handler->Enable();
}

void gmLauncherAreaImpact::DisableCollision() {
  if (m_helper != nullptr) m_helper->Disable();
  m_handler->Disable();
}

void gmLauncherAreaImpact::Reset() {
  gmLauncherImpact::Reset();
  DisableCollision();
}

void gmLauncherAreaImpact::TargetSphere(const plCollisionEvent& event, const gmTakeDamageBase& target,
                                        mlVector3D& centre, float& radius) {
  const plCollisionEntity* entity = event.GetOtherEntity();
  const plCollisionModel* model = entity != nullptr ? entity->GetCollisionModel() : nullptr;
  if (model == nullptr) {
    centre = target.GetPosition();
    radius = 0.0f;
    return;
  }
  // The model's centre is local to the entity, so the matrix takes it into the world; the radius
  // is passed on unscaled.
  centre = entity->GetMatrix().TransformPoint(model->GetCenter());
  radius = model->GetRadius();
}
