/*
 * Keeps the sidekick's velocity together with the values derived from it, and moves the actor in
 * two steps. A state sets the velocity, Update copies it into the frame velocity, and PostUpdate
 * applies that copy and clears it, so a frame without Update does not move the actor.
 */
#include "game/player/sidekick/GM_SidekickData.h"

#include "animation/instruments/HI_Actor.h"
#include "animation/instruments/HI_State.h"
#include "foundation/support/QOR_String.h"
#include "game/player/sidekick/GM_SidekickActor.h"

#include <cmath>

gmSidekickData::gmSidekickData(gmSidekickActor* owner, hiActor* instruments, unsigned short id)
    : actor(owner), instrumentActor(instruments), companionId(id) {
  Init();
  if (instrumentActor == nullptr) return;
  model = instrumentActor->GetAnimationActor();
  neutralState = instrumentActor->GetState(qorString(c_neutralState));
  if (neutralState == nullptr) {
    neutralState = instrumentActor->AddState(qorString(c_neutralState));
    neutralState->AddComponent(qorString(c_rootInstrument), qorString(c_neutralState));
  }
  // At speed 0 the percent advances only when it is set from outside, as the follow state does to
  // drive the run.
  neutralState->SetPlaybackSpeed(0.0f);
  neutralState->SetMixType(static_cast<hiStateMixType>(0));
  neutralState->SetPlaybackType(anAnimationPlaybackType_Loop);
  neutralState->SetPercentType(static_cast<hiState::PercentType>(2));
  neutralState->SetPriority(0.0f);
}

void gmSidekickData::Init() {
  velocity = mlVector3DZero;
  frameVelocity = mlVector3DZero;
}

void gmSidekickData::SetVelocity(const mlVector3D& v) {
  // For (3, 4, 12) the speed is 13, the horizontal speed 5, the heading about 0.927 radians and
  // the direction about (0.23, 0.31, 0.92).
  velocity = v;
  speed = v.Magnitude();
  velocityDirection = speed > 0.0f ? v * (1.0f / speed) : mlVector3DZero;
  if (std::fabs(v.x) > c_headingThreshold || std::fabs(v.y) > c_headingThreshold) heading = std::atan2(v.y, v.x);
  horizontalSpeed = std::sqrt(v.x * v.x + v.y * v.y);
}

// Goes through SetVelocity so that speed and direction are recomputed without the vertical part.
void gmSidekickData::FlattenVelocity() { SetVelocity(mlVector3D(velocity.x, velocity.y, 0.0f)); }

void gmSidekickData::Update(float) { frameVelocity = velocity; }

void gmSidekickData::PostUpdate(float dt) {
  if (actor != nullptr) actor->SetPosition(actor->GetPosition() + frameVelocity * dt);
  frameVelocity = mlVector3DZero;
}
