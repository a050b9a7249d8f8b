#include "game/world/GM_IncidentalObjectAutomaticDoor.h"

#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/flow/UT_Gather.h"

namespace {

// The creature type of a player's robot.
constexpr std::uint64_t kPlayerType = 0x2;

}  // namespace

void gmIncidentalObjectAutomaticDoor::Initialise(dbObject& object) {
  gmIncidentalObjectDoor::Initialise(object);
  const float radius = utGather(object, qorString("Radius"), 0.0f);
  radiusSquared = radius * radius;
}

void gmIncidentalObjectAutomaticDoor::Update(float dt) {
  gmIncidentalObjectDoor::Update(dt);
  bool inside = false;
  for (gmCreatureBase* c = gmCreatureSystem::GetFirstCreature(); c != nullptr && !inside; c = c->GetNext()) {
    if ((c->GetCreatureType() & kPlayerType) == 0) continue;
    const mlVector3D offset = c->GetPosition() - GetPosition();
    inside = offset * offset < radiusSquared;
  }
  if (inside && doorState == State_Closed) {
    doorState = State_Opening;
    PlayDoorSound();
  } else if (!inside && doorState == State_Open) {
    doorState = State_Closing;
    PlayDoorSound();
  }
}
