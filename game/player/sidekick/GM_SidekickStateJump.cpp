/*
 * Runs the jump on top of the fall's own start and update, changing the starting gravity and
 * timing the descent to hand over to Fall.
 */
#include "game/player/sidekick/GM_SidekickStateJump.h"

#include "game/player/sidekick/GM_SidekickActor.h"
#include "game/player/sidekick/GM_SidekickData.h"

void gmSidekickStateJump::DoStart(gmSidekickData& data) {
  gmSidekickStateFall::DoStart(data);
  // Set after the base start, so that the base cannot overwrite it.
  data.appliedGravity = c_startGravity;
  m_descentMarker = 0.0f;
}

void gmSidekickStateJump::DoUpdate(gmSidekickData& data, float dt) {
  const float before = data.velocity.z;
  gmSidekickStateFall::DoUpdate(data, dt);
  // If the fall's update has already left Jump, that choice must stand.
  if (data.actor->GetCurrentState() != gmSidekickActor::State_Jump) return;
  const float after = data.velocity.z;
  // The marker counts the time since the apex.
  if (before >= 0.0f && after < 0.0f) {
    m_descentMarker = 0.0f;
  } else if (after < 0.0f) {
    m_descentMarker += dt;
  }
  if (after < 0.0f && m_descentMarker > c_descentTime) data.actor->SetState(gmSidekickActor::State_Fall);
}
