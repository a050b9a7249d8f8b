/*
 * Manages the boss's shared data and takes its orders to change form or fly. Each order leaves a
 * note in the call record, and a flight order also stores its destination and choices in the
 * actor.
 */
#include "game/actors/actors/GM_ActorBossGaleth.h"

#include "game/actors/actors/GM_ActorTypeStaticData.h"
#include "game/flow/executor/GM_CallRecord.h"

gmActorTypeStaticData* gmActorBossGaleth::s_staticData = nullptr;

void gmActorBossGaleth::StaticStartup() {
  // A repeated startup keeps the existing data; after a shutdown the pointer is null again, so it
  // can be rebuilt.
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorBossGaleth");
}

void gmActorBossGaleth::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}

void gmActorBossGaleth::StartTransformToVehicle(bool) {
  gmCallRecord::Note("gmActorBossGaleth::StartTransformToVehicle");
}

void gmActorBossGaleth::StartTransformToRobot(bool) {
  gmCallRecord::Note("gmActorBossGaleth::StartTransformToRobot");
}

void gmActorBossGaleth::FlyToPosition(const mlVector3D& destination, bool hoverOnArrival, bool avoidTerrain) {
  gmCallRecord::Note("gmActorBossGaleth::FlyToPosition");
  // An order given during a flight replaces the destination and both choices, as nothing here
  // checks for one under way.
  m_flightDestination = destination;
  m_hoverOnArrival = hoverOnArrival;
  m_avoidTerrain = avoidTerrain;
  m_flying = true;
}
