#include "vehicle/RE_GameServices.h"

namespace {

mlVector3D DefaultUpVector(const mlVector3D&) {
  return mlVector3D(0.0f, 0.0f, 1.0f);
}

bool NoGround(reGroundHeightResult&, const mlVector3D&, const mlVector3D&) {
  return false;
}

constexpr reGameServices kDefaults{&DefaultUpVector, &NoGround};
reGameServices g_services = kDefaults;

}  // namespace

const reGameServices& reGetGameServices() {
  return g_services;
}

void reSetGameServices(const reGameServices* services) {
  g_services = services != nullptr ? *services : kDefaults;
  if (g_services.getUpVector == nullptr) g_services.getUpVector = kDefaults.getUpVector;
  if (g_services.getHeightAtPoint == nullptr) g_services.getHeightAtPoint = kDefaults.getHeightAtPoint;
}
