/*
 * Moves the sidekick from where it stands to the player's docking point, then hands over to the
 * Fusebond state. The start takes the connection, sets up camera, filter and animation and records
 * the starting pose; the update blends from that pose to the docking point by link time, while
 * time slows and the camera is released on the way. The stop undoes the connection, time scales,
 * camera and filter whether or not the move was completed.
 */
#include "game/player/sidekick/GM_SidekickStateIntoFusebond.h"

#include "animation/AN_AnimationActor.h"
#include "animation/instruments/HI_State.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/environment/weather/GM_FullScreenEffectsManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/states/GM_MorphonStateHost.h"
#include "game/player/sidekick/GM_SidekickActor.h"
#include "game/player/sidekick/GM_SidekickData.h"
#include "game/render/cameras/GM_View.h"

#include <cmath>

const gxColor g_gmFusebondSequenceFilterColor(0.75f, 1.0f, 0.9f, 0.6f);
const gxColor g_gmFusebondFilterColor(0.75f, 1.0f, 0.9f, 0.6f);

namespace gmSidekickStateIntoFusebondImpl {
gmMetaGameHeliantData* Character() {
  gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  return episode != nullptr ? episode->GetHeliantData() : nullptr;
}
}  // namespace gmSidekickStateIntoFusebondImpl

gmSidekickStateIntoFusebond::gmSidekickStateIntoFusebond(gmSidekickData& data) {
  m_linkAnim = FindOrAddAnimation(data, "ROBOTTOFUSEBONX", 1.3f, anAnimationPlaybackType_Hold);
}

void gmSidekickStateIntoFusebond::DoStart(gmSidekickData& data) {
  gmMetaGameHeliantData* character = gmSidekickStateIntoFusebondImpl::Character();
  // A refused connection leaves at once, before any camera, filter or pose has been changed.
  if (character == nullptr || !character->ConnectSidekick()) {
    data.actor->SetState(gmSidekickActor::State_Follow);
    return;
  }
  gmMorphonActor* player = Player(data);
  if (player != nullptr) gmMorphonStateHost::Of(player->GetMorphonData()).Hook("FusebondBulletTime");
  // The view is fetched only when there is a player, because the script target below reads the
  // player's model.
  if (gmView* view = player != nullptr ? PlayerView(data) : nullptr) {
    view->SetViewControllerExternalTween(c_viewController, c_cameraTween);
    view->EnableSceneCollisions(c_viewController, true, 0.0f);
    const auto type = static_cast<gmView::CameraScriptType>(c_cameraScript);
    view->SetCameraScriptType(c_viewController, type, c_cameraTween, false);
    view->SetScriptTarget(PlayerCreature(data), player->GetMorphonData().model, type);
  }
  m_cameraReleasePending = true;
  m_linkTime = 0.0f;
  const mlVector3D position = data.actor->GetPosition();
  // With no player the offset is zero, so the start position stays the sidekick's own.
  const mlVector3D playerPosition = player != nullptr ? player->GetPosition() : position;
  const mlVector3D away = playerPosition - position;
  const float distanceSquared = away.MagnitudeSquared();
  m_startPosition = position;
  // From 20 units away the offset is scaled by 10 / 20 and the flight starts 10 units from the
  // player, on the same line. The test also keeps the square root away from zero.
  if (distanceSquared > c_startDistanceSquared)
    m_startPosition = playerPosition - away * (c_startDistance / std::sqrt(distanceSquared));
  m_startOrientation = data.actor->GetOrientation();
  data.actor->SetPosition(m_startPosition);
  if (gmLensFilter* filter = gmFullScreenEffectsManager::GetFilter(gmFullScreenEffectsManager::c_cutSceneFilter)) {
    filter->SetColor(g_gmFusebondSequenceFilterColor);
    filter->SetLevel(1.0f, 0.5f);
    filter->SetDisplayListIndex(c_filterDisplayList);
  }
  if (m_linkAnim != nullptr) {
    // The animation holds its last frame, so it is rewound for the next link.
    m_linkAnim->SetPercent(0.0f);
    m_linkAnim->SetPlayReverse(false);
    m_linkAnim->FadeIn(0.0001f);
  }
}

void gmSidekickStateIntoFusebond::DoUpdate(gmSidekickData& data, float dt) {
  gmMorphonActor* player = Player(data);
  if (player == nullptr) return;
  // 1. The world slows to a stop.
  const float w = m_linkTime < c_slowDownTime ? 1.0f - m_linkTime / c_slowDownTime : 0.0f;
  // The weight was taken before the link time advances, so the first update still asks for full
  // speed; at 0.1 s it asks for 0.75.
  RequestTimeScales(w, w);
  // 2.
  m_linkTime += LinkTimeStep(dt);
  // 3. Onto the docking point.
  mlVector3D connection;
  mlQuaternion rotation;
  player->GetSidekickConnection(connection, rotation);
  // The docking pose is set first and overwritten by the blend below while the move lasts. In the
  // update that reaches 2 s it stands, so the sidekick enters Fusebond exactly on the docking
  // point.
  data.actor->SetPosition(connection);
  data.actor->SetOrientation(rotation);
  // 4. The camera let go.
  if (m_cameraReleasePending && m_linkTime >= c_cameraReleaseTime) {
    if (gmView* view = PlayerView(data)) {
      // The camera blends back over what is left of the link: released at 1.4 s, it gets 0.6 s.
      // The pending flag keeps this from being repeated in later updates.
      view->SetViewControllerExternalTween(c_viewController, c_linkTime - m_linkTime);
      view->DisableViewController(c_viewController);
    }
    m_cameraReleasePending = false;
  }
  // 5. - 6. The way in, or linked.
  if (m_linkTime < c_linkTime) {
    const float f = m_linkTime / c_linkTime;
    // The start is fixed but the docking point is read anew, so the path bends with a moving
    // player; at 1 s the sidekick is halfway between them.
    data.actor->SetPosition(mlInterpolate(f, m_startPosition, connection));
    data.actor->SetOrientation(mlQuaternionInterpolate(f, m_startOrientation, rotation, 0));
    // At 1 s f is 0.5 and the scale 0.75; it nears 0.5 toward the end of the move.
    if (data.companionId == c_shrinkingSidekick && data.model != nullptr) data.model->SetScale(1.0f - 0.5f * f);
  } else {
    data.actor->SetState(gmSidekickActor::State_Fusebond);
  }
}

void gmSidekickStateIntoFusebond::DoStop(gmSidekickData& data) {
  // This gives up the connection taken in DoStart; Fusebond asks for its own when it starts.
  if (gmMetaGameHeliantData* character = gmSidekickStateIntoFusebondImpl::Character()) character->DisconnectSidekick();
  RequestTimeScales(1.0f, 1.0f);
  if (gmView* view = PlayerView(data)) {
    view->SetViewControllerExternalTween(c_viewController, -1.0f);
    view->DisableViewController(c_viewController);
  }
  m_cameraReleasePending = false;
  if (gmLensFilter* filter = gmFullScreenEffectsManager::GetFilter(gmFullScreenEffectsManager::c_cutSceneFilter)) {
    filter->SetColor(g_gmFusebondSequenceFilterColor);
    filter->SetLevel(0.0f, 0.5f);
  }
  if (gmMorphonActor* player = Player(data))
    gmMorphonStateHost::Of(player->GetMorphonData()).HookAt("EndFusebondAt", data.actor->GetPosition());
  if (m_linkAnim != nullptr) m_linkAnim->SetDoesntWantToBeActive();
  // Left early, the sidekick is its own size again (the link puts it back when it ends).
  if (m_linkTime < c_linkTime && data.model != nullptr) data.model->SetScale(1.0f);
}
