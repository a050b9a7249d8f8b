/*
 * Supplies do-nothing defaults for a flyer's commands and thrusters, so a body overrides only what
 * it has; callers must be ready for a null command.
 */
#include "game/enemies/soldiers/GM_FlyingActor.h"

gmFlyingActor::gmFlyingActor(const gmActorSimpleStaticData* staticData) : gmActorSimple(staticData) {}

gmFlyingActor::~gmFlyingActor() = default;

// The index is ignored here, so every value, negative ones included, gives null.
gmCommandBase* gmFlyingActor::GetFlyingCommand(int) {
  return nullptr;
}

gmCommandBase* gmFlyingActor::GetLaunchCommand() {
  return nullptr;
}

gmCommandBase* gmFlyingActor::GetLandCommand() {
  return nullptr;
}

gmCommandBase* gmFlyingActor::GetFlyingCommandStrafeTo(const mlVector3D&) {
  return nullptr;
}

gmCommandBase* gmFlyingActor::GetFlyAircraftCommand(int) {
  return nullptr;
}

// With no aircraft commands in the base there is nothing to stop.
void gmFlyingActor::StopAllFlyAircraftCommands() {}

gmCommandBase* gmFlyingActor::GetFlyFormationCommand() {
  return nullptr;
}

void gmFlyingActor::ActivateThrusters(const mlVector3D&) {}

void gmFlyingActor::UpdateThrusters(const mlVector3D&) {}

void gmFlyingActor::DeactivateThrusters() {}
