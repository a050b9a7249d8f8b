/*
 * Holds the one table of game callbacks the car model calls through, with a do-nothing default for
 * each entry, so callers need no null check before a call.
 */
#include "vehicle/RE_GameServices.h"

namespace {

mlVector3D DefaultUpVector(const mlVector3D&) {
  return mlVector3D(0.0f, 0.0f, 1.0f);
}

bool NoGround(reGroundHeightResult&, const mlVector3D&, const mlVector3D&) {
  return false;
}

void* NoPlayer() {
  return nullptr;
}

bool NoLandingDamage(float&, float&) {
  return false;
}

void NoDamage(void*, const reDamage&) {}

int FirstView(void*) {
  return 0;
}

constexpr reGameServices kDefaults{&DefaultUpVector, &NoGround, &NoPlayer, &NoLandingDamage, &NoDamage, &FirstView};
// Initialised at compile time, so constructors of other global objects can already use it.
reGameServices g_services = kDefaults;

template <typename T>
void Fill(T& entry, T fallback) {
  if (entry == nullptr) entry = fallback;
}

}  // namespace

const reGameServices& reGetGameServices() {
  return g_services;
}

// The table is copied, so the caller's need not live on. An entry added to reGameServices needs a
// default in kDefaults and a Fill here, or it may stay null.
void reSetGameServices(const reGameServices* services) {
  g_services = services != nullptr ? *services : kDefaults;
  Fill(g_services.getUpVector, kDefaults.getUpVector);
  Fill(g_services.getHeightAtPoint, kDefaults.getHeightAtPoint);
  Fill(g_services.getFirstPlayerCreature, kDefaults.getFirstPlayerCreature);
  Fill(g_services.getLandingDamage, kDefaults.getLandingDamage);
  Fill(g_services.takeDamage, kDefaults.takeDamage);
  Fill(g_services.getViewIndex, kDefaults.getViewIndex);
}
