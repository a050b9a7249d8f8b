/*
 * Flies a thrown mine whose contacts decide how it goes on. SceneCollisionHandler sorts each
 * contact by distance, surface and bounces used, and picks Land, Splash or Bounce, while Update
 * steps m_state from flight to the end. SetVelocity only stores its values for the next Init.
 * SetRebound's values outlast Init, which clears just the count and the stopped flag.
 */
#include "game/weapons/launcher/GM_LauncherProjectile_DropMine.h"

#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionMaterial.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/util/UT_Localisation.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/logic/GM_WeaponLogicArtillery.h"

namespace gmLauncherProjectile_DropMineImpl {

unsigned int SurfaceBits(const plCollisionEvent& event) {
  const plCollisionMaterial* material = event.GetMaterial();
  // A contact without a material has no surface bits, so it counts as ordinary ground.
  return material != nullptr ? static_cast<unsigned int>(material->surfaceType) : 0u;
}

}  // namespace gmLauncherProjectile_DropMineImpl

// A bounce needs both values above zero; with the default zeros the first contact that does not
// splash lands the mine.
void gmLauncherProjectile_DropMine::SetRebound(float rebound, int limit) {
  m_rebound = rebound;
  m_bounceLimit = limit;
}

void gmLauncherProjectile_DropMine::SetVelocity(bool inherit, const mlVector3D& velocity) {
  m_inherit = inherit;
  m_inherited = velocity;
}

void gmLauncherProjectile_DropMine::Init() {
  m_state = State_Flying;
  m_bounceCount = 0;
  m_stopped = false;
  auto* arc = dynamic_cast<gmWeaponLogicArtillery*>(GetLogic());
  if (arc == nullptr) return;
  arc->Initialise();
  if (m_inherit) arc->SetVelocity(m_inherited);
}

void gmLauncherProjectile_DropMine::Reset() {
  EndEffects();
  gmLauncherProjectile::Reset();
  m_state = State_Idle;
}

void gmLauncherProjectile_DropMine::InitEffects(int weaponType) {
  if (GetLogic() == nullptr) return;
  if (weaponType == gmWeaponTypes::WeaponType_LimpetMine)
    gmWeaponManagerBase2::PlayOneShot(gmSoundID_LimpitMine_Launch, GetLogic()->GetPosition());
  else if (weaponType == gmWeaponTypes::WeaponType_DropMine)
    gmWeaponManagerBase2::PlayOneShot(gmSoundID_DropMine_Drop, GetLogic()->GetPosition());
}

// The end is spread over several calls: after State_Landed is set, the next Update ends the
// effects and still returns true, and the one after that returns false.
bool gmLauncherProjectile_DropMine::Update(float dt) {
  switch (m_state) {
    case State_Flying:
      if (!gmLauncherProjectile::Update(dt)) {
        DisableCollision();
        m_state = State_Landed;
      }
      if (GetDistanceTravelled() > c_lostDistance) m_state = State_Landed;
      return true;
    case State_Landed:
      EndEffects();
      m_state = State_Done;
      return true;
    // State_Idle comes here too, so a mine that Init has not launched ends at its first Update.
    default:
      EndEffects();
      m_state = State_Done;
      DisableCollision();
      return false;
  }
}

void gmLauncherProjectile_DropMine::Land(const plCollisionEvent& event) {
  m_state = State_Landed;
  StandardHit(event);
}

void gmLauncherProjectile_DropMine::Splash(const plCollisionEvent& event) {
  gmSurfaceImpactManager::ImpactEvent impact = HitEvent(event, c_hitCode);
  if (gmSurfaceImpactManager* surfaces = gmSurfaceImpactManager::s_instance)
    surfaces->SpawnImpact(impact, gmSurfaceImpactManager::ImpactType_Default, 0);
}

void gmLauncherProjectile_DropMine::Bounce(const plCollisionEvent& event) {
  auto* arc = dynamic_cast<gmWeaponLogicArtillery*>(GetLogic());
  if (arc == nullptr) return;
  // Counted before the angle is tested, so a contact too steep to bounce uses one up as well.
  ++m_bounceCount;
  const mlVector3D v = arc->GetVelocity();
  const float speed = v.Magnitude();
  if (!(speed > 0.0f)) {
    // Nothing to mirror: the next contact lands it.
    m_bounceCount = m_bounceLimit;
    return;
  }
  const float step = speed * utLocalisation::GetTimeStep();
  const mlVector3D unit = v * (1.0f / speed);
  const mlVector3D& n = event.GetNormal();
  // For a unit normal this is 1 head-on and 0 when grazing. With a rebound of 0.5, only contacts
  // more than 60 degrees away from the normal bounce.
  const float c = n * (unit * -1.0f);
  // Head-on (and anything steeper than the rebound factor allows) neither bounces nor lands.
  if (!(c < m_rebound)) return;
  // Mirrors the flight about the surface: unit (0.8, 0, -0.6) on normal (0, 0, 1) gives c = 0.6
  // and r = (0.8, 0, 0.6).
  const mlVector3D r = unit + n * (2.0f * c);
  arc->SetPositionAndOrientation(event.GetPosition() + n * c_bounceLift + r * step,
                                 mlQuaternionFromVectorRotation(mlVectorX, r));
  arc->SetVelocity(r * (c_bounceKeep * speed));
  arc->SetImpactForce(r, event.GetTime());
  // Using up the limit makes the next ordinary contact land. A speed of 2.8 keeps 0.98 and so
  // settles; a speed of 50 settles too at a time step of 1/60, since its step is 0.83.
  if (step < c_settleSpeed || c_bounceKeep * speed < c_settleSpeed) m_bounceCount = m_bounceLimit;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmLauncherProjectile_DropMine: a throw bounces at (%.2f, %.2f, %.2f) at %.2f a second%s\n", event.GetPosition().x,
      event.GetPosition().y, event.GetPosition().z, c_bounceKeep * speed,
      m_bounceCount >= m_bounceLimit ? ", its last" : ""));
}

void gmLauncherProjectile_DropMine::SceneCollisionHandler(const plCollisionEvent& event) {
  using namespace gmLauncherProjectile_DropMineImpl;
  const unsigned int surface = SurfaceBits(event);
  // Tested before water, so beyond the landing distance even a water contact lands the mine.
  if (GetDistanceTravelled() > c_landDistance || (surface & c_stopSurface) != 0) {
    m_stopped = true;
    Land(event);
  } else if ((surface & c_splashSurface) != 0) {
    Splash(event);
  } else if (m_rebound <= 0.0f || m_bounceCount >= m_bounceLimit) {
    Land(event);
  } else {
    Bounce(event);
  }
}
