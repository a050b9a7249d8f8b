/*
 * Moves the sidekick through the air and looks for a place to land. Each update builds a new
 * velocity from the pull toward the player, the speed limit and gravity, stores it, and poses the
 * arc animation from it. Only while descending does it cast ahead for ground; a landing returns
 * before the frame velocity is taken, so the post-update adds no further movement. Otherwise the
 * post-update carries the actor along.
 */
#include "game/player/sidekick/GM_SidekickStateFall.h"

#include "animation/instruments/HI_State.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/player/sidekick/GM_SidekickActor.h"
#include "game/player/sidekick/GM_SidekickCreature.h"
#include "game/player/sidekick/GM_SidekickData.h"

#include <algorithm>
#include <cmath>

gmSidekickStateFall::gmSidekickStateFall(gmSidekickData& data, float jumpSpeed) : m_jumpSpeed(jumpSpeed) {
  m_arcAnim = FindOrAddAnimation(data, "JUMPARC", 0.0f, anAnimationPlaybackType_Hold);
  m_landAnim = FindOrAddAnimation(data, "JUMPLAND", 0.4f, anAnimationPlaybackType_Hold);
  if (m_landAnim != nullptr) {
    m_landAnim->SetWeight(0.5f);
    m_landAnim->SetNeutral(data.neutralState);
    m_landAnim->SetPriority(0.8f);
    // Land switches to Idle and DoStop releases only the arc, so the landing animation has to fade
    // out by itself.
    m_landAnim->SetAutoTweenOut(true, 0.33f);
  }
}

void gmSidekickStateFall::ApplyArc(const gmSidekickData& data) {
  if (m_arcAnim == nullptr) return;
  // Rising at the full jump speed gives a target of 0, the apex 0.5, and falling at that speed or
  // faster 1. The jump speed must not be zero.
  const float rise = std::clamp(data.velocity.z / m_jumpSpeed, -1.0f, 1.0f);
  const float target = 1.0f - (0.5f + 0.5f * rise);
  const float percent = m_arcAnim->GetPercent();
  // A tenth of the gap is closed per call: from 0 toward 0.5 the percent becomes 0.05.
  m_arcAnim->SetPercent(percent + c_arcEase * (target - percent));
}

void gmSidekickStateFall::DoStart(gmSidekickData& data) {
  ApplyArc(data);
  if (m_landAnim != nullptr) m_landAnim->SetDoesntWantToBeActive();
  if (m_arcAnim != nullptr) m_arcAnim->FadeIn(0.3f);
  m_gravity = c_sidekickGravity;
  data.appliedGravity = c_sidekickGravity;
}

void gmSidekickStateFall::DoStop(gmSidekickData&) {
  if (m_arcAnim != nullptr) m_arcAnim->SetDoesntWantToBeActive();
}

// There is no ground check here, unlike in Follow; DoUpdate decides the landing.
void gmSidekickStateFall::DoPostUpdate(gmSidekickData& data, float dt) { data.PostUpdate(dt); }

void gmSidekickStateFall::Land(gmSidekickData& data) {
  if (m_landAnim != nullptr) {
    m_landAnim->SetPercent(0.0f);
    m_landAnim->FadeIn(0.1f);
  }
  data.actor->SetState(gmSidekickActor::State_Idle);
}

void gmSidekickStateFall::DoUpdate(gmSidekickData& data, float dt) {
  gmSidekickActor& actor = *data.actor;
  const mlVector3D position = actor.GetPosition();
  // 1. The move in the air.
  mlVector3D v = data.velocity;
  mlVector3D toPlayer = mlVector3DZero;
  if (gmMorphonActor* player = Player(data)) {
    toPlayer = player->GetPosition() - position;
    const float length = toPlayer.Magnitude();
    toPlayer = length > 0.0f ? toPlayer * (1.0f / length) : mlVector3DZero;
  }
  // The direction is of unit length in three dimensions, so a height difference weakens the pull:
  // a player offset by (3, 0, 4) adds 0.06 to x.
  v.x += c_pullPerFrame * toPlayer.x;
  v.y += c_pullPerFrame * toPlayer.y;
  // The stored speed is still last frame's. At 30 the pull can turn the flight but not speed it
  // up; at 10 it may grow to 20.
  const float limit = std::max(c_minimumHorizontalLimit, data.horizontalSpeed);
  const float horizontal = std::sqrt(v.x * v.x + v.y * v.y);
  if (horizontal > limit) {
    v.x *= limit / horizontal;
    v.y *= limit / horizontal;
  }
  // A fifth of the gap is closed per frame: -40 easing toward -70 becomes -46.
  data.appliedGravity += c_gravityEase * (m_gravity - data.appliedGravity);
  v.z += data.appliedGravity * dt;
  data.SetVelocity(v);
  // 2.
  ApplyArc(data);
  // 3. The landing, while coming down.
  if (v.z < 0.0f) {
    const mlVector3D start = position + mlVector3D(0.0f, 0.0f, c_castTop);
    // The end follows this frame's move so a fast fall does not pass the ground: at -50 and a step
    // of 0.02 it lies 0.5 below the actor.
    const mlVector3D end = position + mlVector3D(0.0f, 0.0f, c_castBottom) + v * dt;
    const int saved = plCollisionScene::s_geometryIgnoreMask;
    // The mask is static and shared with other casts, so the added bits must be taken out again
    // right after this one.
    plCollisionScene::s_geometryIgnoreMask = saved | c_castIgnore;
    plCollisionResult hit;
    const bool found = plCollisionScene::GetIntersection(hit, start, end, c_castRadius, c_castSceneTypes);
    plCollisionScene::s_geometryIgnoreMask = saved;
    if (found) {
      // 0.707 is about the cosine of 45 degrees. A steeper hit does not land, and the fall goes
      // on.
      if (hit.normal.z >= c_flatEnough) {
        actor.SetPosition(hit.point);
        if (data.creature != nullptr && data.creature->GroundUnder()) data.creature->SetSidekickHeight(true);
        // Removes the falling speed so it is not carried into Idle.
        data.FlattenVelocity();
        Land(data);
        return;
      }
    } else if (data.creature != nullptr && data.creature->GroundImmediatelyUnder()) {
      data.creature->SetSidekickHeight(true);
      Land(data);
      return;
    }
  }
  // 4.
  data.Update(dt);
}
