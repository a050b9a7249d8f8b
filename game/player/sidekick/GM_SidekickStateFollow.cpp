/*
 * Runs the sidekick to a place beside the player, or to the point where the player jumped so that
 * it can repeat the jump. A recorded jump takes precedence, and arrival in Idle is possible only
 * without one. The update picks the velocity and the next state, then hands the velocity to the
 * post-update, which moves the actor and checks the ground. Being too far behind, or hardly moving
 * for too long, leads to Teleport instead.
 */
#include "game/player/sidekick/GM_SidekickStateFollow.h"

#include "animation/instruments/HI_State.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/player/sidekick/GM_SidekickActor.h"
#include "game/player/sidekick/GM_SidekickData.h"

#include <algorithm>

namespace gmSidekickStateFollowImpl {
// "MaxRunSpeed" of the character record of the sidekick's id, or the record's default.
float MaxRunSpeed(unsigned short id) {
  // Built once, for ids without a record or when no static data is present.
  static const gmMetaGameHeliantStaticData s_defaults;
  const gmMetaGameStaticData* tuning = gmMetaGame::GetStaticData();
  const gmMetaGameHeliantStaticData* record = tuning != nullptr ? tuning->GetHeliantStaticData(id) : nullptr;
  return (record != nullptr ? *record : s_defaults).m_maxRunSpeed;
}
}  // namespace gmSidekickStateFollowImpl

gmSidekickStateFollow::gmSidekickStateFollow(gmSidekickData& data) {
  m_runAnim = FindOrAddAnimation(data, "RUN", 1.0f, anAnimationPlaybackType_Loop);
  // The run takes its percent from the neutral state, so advancing that one in DoUpdate moves the
  // legs.
  if (m_runAnim != nullptr) m_runAnim->SynchronisePercentTo(data.neutralState);
}

void gmSidekickStateFollow::DoStart(gmSidekickData& data) {
  if (m_runAnim != nullptr) m_runAnim->FadeIn(0.5f);
  m_lastPosition = data.actor->GetPosition();
  m_stuckTimer = 0.0f;
}

void gmSidekickStateFollow::DoUpdate(gmSidekickData& data, float dt) {
  gmMorphonActor* player = Player(data);
  // Without a player no frame velocity is taken, so the sidekick stays put, though the post-update
  // still checks the ground.
  if (player == nullptr) return;
  gmSidekickActor& actor = *data.actor;
  const mlVector3D position = actor.GetPosition();
  // 1. Far behind.
  if ((player->GetPosition() - position).MagnitudeSquared() > c_teleportDistance * c_teleportDistance) {
    actor.SetState(gmSidekickActor::State_Teleport);
    // Returning here also skips the frame velocity, so the sidekick does not run on while the
    // teleport takes over.
    data.SetVelocity(mlVector3DZero);
    return;
  }
  // 2. - 3. The goal: beside the player, or where it jumped.
  mlVector3D goal = player->GetPosition() + player->GetOrientation().TransformVector(mlVector3D(c_goalAhead, c_goalSide, 0.0f));
  gmMorphonData& playerData = player->GetMorphonData();
  // A reference into the player's own data: clearing it below uses up the player's record, not a
  // copy.
  gmMorphonData::JumpInfo& jump = playerData.jumps[static_cast<std::size_t>(playerData.jumpReadIndex)];
  const bool chasingJump = jump.valid;
  if (chasingJump) goal = jump.position;
  // 4.
  mlVector3D toGoal = goal - position;
  // Distance and direction are horizontal, so a player on a ledge overhead still counts as reached
  // and the run velocity stays flat.
  toGoal.z = 0.0f;
  const float distance = toGoal.Magnitude();
  if (chasingJump && distance < c_jumpReach) {
    // 5. At the take-off point: the player's jump, and the record used up.
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmSidekickActor: jumps where the robot jumped, %.2f %.2f %.2f\n", jump.position.x, jump.position.y,
        jump.position.z));
    // The velocity must be read before the record is reset, and the index moves on last so that
    // the next recorded jump is chased.
    data.SetVelocity(jump.velocity);
    actor.SetState(gmSidekickActor::State_Jump);
    jump = gmMorphonData::JumpInfo();
    gmMorphonData::IncrementJumpIndex(playerData.jumpReadIndex);
  } else if (!chasingJump && distance < c_arriveDistance) {
    // 6.
    actor.SetState(gmSidekickActor::State_Idle);
    data.SetVelocity(mlVector3DZero);
  } else {
    // 7. - 8. Up to speed in a second, turned along the way.
    const mlVector3D direction = distance > 0.0f ? toGoal * (1.0f / distance) : mlVector3D(1.0f, 0.0f, 0.0f);
    const float topSpeed = c_extraSpeed + gmSidekickStateFollowImpl::MaxRunSpeed(data.companionId);
    // With a top speed of 20 and a step of 0.1, a speed of 5 becomes 7. The clamp also brings down
    // a higher speed left over from an earlier state.
    const float speed = std::clamp(data.speed + topSpeed * dt, 0.0f, topSpeed);
    FaceDirection(data, direction);
    data.SetVelocity(direction * speed);
  }
  // 9. The run's clock.
  if (data.neutralState != nullptr) {
    float percent = data.neutralState->GetPercent() + c_runRate * dt;
    // Keeps the remainder so the stride does not jump: 1.03 becomes 0.03. One subtraction is
    // enough while a frame advances the percent by less than 1.
    if (percent > 1.0f) percent -= 1.0f;
    data.neutralState->SetPercent(percent);
  }
  // 10.
  data.Update(dt);
  // 11. Stuck: hardly moved from where it last moved.
  const mlVector3D now = actor.GetPosition();
  // The reference point changes only after a large enough move, so slow progress adds up over
  // frames and is not taken for being stuck if it gets far enough in time.
  if ((now - m_lastPosition).MagnitudeSquared() < c_stuckDistanceSquared) {
    m_stuckTimer += dt;
    if (m_stuckTimer >= c_stuckTime) actor.SetState(gmSidekickActor::State_Teleport);
  } else {
    m_lastPosition = now;
    m_stuckTimer = 0.0f;
  }
}

void gmSidekickStateFollow::DoPostUpdate(gmSidekickData& data, float dt) {
  data.PostUpdate(dt);
  // The check must follow the move, since it tests the new position: it either sets the sidekick
  // on the ground there or starts a fall.
  GroundCheck(data);
}
