/*
 * Keeps the sidekick on the player's docking point while the link lasts. The start asks the
 * character data for a connection and goes back to Follow when there is none; the update then
 * checks that the connection still stands, ramps both time scales up from zero and copies the
 * docking point's position and rotation onto the sidekick. The stop drops the connection and puts
 * time scales, filter, model size and orientation back.
 */
#include "game/player/sidekick/GM_SidekickStateFusebond.h"

#include "animation/AN_AnimationActor.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/environment/weather/GM_FullScreenEffectsManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/player/states/GM_MorphonStateHost.h"
#include "game/player/sidekick/GM_SidekickActor.h"
#include "game/player/sidekick/GM_SidekickData.h"
#include "game/player/sidekick/GM_SidekickStateIntoFusebond.h"

namespace gmSidekickStateFusebondImpl {
gmMetaGameHeliantData* Character() {
  gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  return episode != nullptr ? episode->GetHeliantData() : nullptr;
}
}  // namespace gmSidekickStateFusebondImpl

void gmSidekickStateFusebond::DoStart(gmSidekickData& data) {
  gmMetaGameHeliantData* character = gmSidekickStateFusebondImpl::Character();
  // Without a connection the state leaves before it has touched the time scales, the hook or the
  // filter.
  if (character == nullptr || !character->ConnectSidekick()) {
    data.actor->SetState(gmSidekickActor::State_Follow);
    return;
  }
  RequestTimeScales(0.0f, 0.0f);
  if (gmMorphonActor* player = Player(data))
    gmMorphonStateHost::Of(player->GetMorphonData()).HookAt("BeginFusebondAt", data.actor->GetPosition());
  m_linkTime = 0.0f;
  if (gmLensFilter* filter = gmFullScreenEffectsManager::GetFilter(gmFullScreenEffectsManager::c_cutSceneFilter)) {
    filter->SetColor(g_gmFusebondFilterColor);
    filter->SetLevel(1.0f, 1.0f);
  }
}

void gmSidekickStateFusebond::DoUpdate(gmSidekickData& data, float dt) {
  m_linkTime += LinkTimeStep(dt);
  const gmMetaGameHeliantData* character = gmSidekickStateFusebondImpl::Character();
  if (character == nullptr || !character->IsSidekickConnected()) {
    data.actor->SetState(gmSidekickActor::State_Follow);
    return;
  }
  // At 0.1 s of link time w is 0.25, so the player runs at 0.25 and the world at 0.075; from 0.4 s
  // on they hold 1 and 0.3.
  const float w = m_linkTime < c_settleTime ? m_linkTime / c_settleTime : 1.0f;
  RequestTimeScales(w, c_worldScale * w);
  gmMorphonActor* player = Player(data);
  if (player == nullptr) return;
  mlVector3D connection;
  mlQuaternion rotation;
  player->GetSidekickConnection(connection, rotation);
  data.actor->SetPosition(connection);
  data.actor->SetOrientation(rotation);
  gmMorphonStateHost::Of(player->GetMorphonData()).HookAt("MaintainFusebondAt", connection);
}

void gmSidekickStateFusebond::DoStop(gmSidekickData& data) {
  if (gmMetaGameHeliantData* character = gmSidekickStateFusebondImpl::Character()) character->DisconnectSidekick();
  RequestTimeScales(1.0f, 1.0f);
  if (gmLensFilter* filter = gmFullScreenEffectsManager::GetFilter(gmFullScreenEffectsManager::c_cutSceneFilter))
    filter->SetLevel(0.0f, 0.5f);
  if (gmMorphonActor* player = Player(data))
    gmMorphonStateHost::Of(player->GetMorphonData()).HookAt("EndFusebondAt", data.actor->GetPosition());
  // The move into the link can leave the model at half size when it runs to its end, so the full
  // size comes back here.
  if (data.model != nullptr) data.model->SetScale(1.0f);
  data.actor->SetOrientation(mlQuaternionIdentity);
}
