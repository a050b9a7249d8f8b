/*
 * Turns a contact of a flak shell's body or sensor into a request to detonate. Both contact
 * callbacks lead to Trigger, which filters by the mask given at construction, so one class serves
 * both volumes.
 */
#include "game/weapons/flakburst/GM_WeaponEmptyCollisionHandler.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/weapons/logic/GM_WeaponLogic2_FlakBurst.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

void gmWeaponEmptyCollisionHandler::BroadcastImpactMessage(const mlVector3D& position) {
  BroadcastImpact(m_projectile, position);
}

void gmWeaponEmptyCollisionHandler::Trigger(const plCollisionEvent& event) {
  if (!IsEnabled() || m_projectile == nullptr) return;
  const unsigned int bits = TypeBits(event);
  // A background object (0x1000) shares a bit with the body's mask but none with the sensor's
  // 0x78, so it sets off the body alone.
  if ((bits & m_triggerMask) == 0) return;
  auto* logic = dynamic_cast<gmWeaponLogic2_FlakBurst*>(m_projectile->GetLogic());
  if (logic == nullptr) return;
  const mlVector3D p = logic->GetPosition();
  logic->SetPosition(p);
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmWeaponEmptyCollisionHandler: a flak shell's %s meets type 0x%x at (%.2f, %.2f, %.2f) in state %d\n",
      m_triggerMask == c_sensorTriggerMask ? "sensor" : "body", bits, static_cast<double>(p.x),
      static_cast<double>(p.y), static_cast<double>(p.z), logic->GetState()));
  logic->DetonateByCollision();
  // Later contacts in the same flight stop at the enabled test; Setup enables the sensor's handler
  // again.
  Disable();
  BroadcastImpactMessage(p);
}
