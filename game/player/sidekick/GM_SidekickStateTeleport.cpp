/*
 * Places the sidekick 4 units short of the player on the line between them, settles its height and
 * collision, and goes to Idle in a single update.
 */
#include "game/player/sidekick/GM_SidekickStateTeleport.h"

#include "game/actors/GM_MorphonActor.h"
#include "game/player/sidekick/GM_SidekickActor.h"
#include "game/player/sidekick/GM_SidekickCreature.h"
#include "game/player/sidekick/GM_SidekickData.h"

void gmSidekickStateTeleport::DoUpdate(gmSidekickData& data, float) {
  gmMorphonActor* player = Player(data);
  if (player == nullptr) return;
  mlVector3D direction = player->GetPosition() - data.actor->GetPosition();
  direction.z = 0.0f;
  const float length = direction.Magnitude();
  // Directly above or below the player there is no direction to scale, so the x axis stands in.
  direction = length > 0.0f ? direction * (1.0f / length) : mlVector3D(1.0f, 0.0f, 0.0f);
  data.actor->SetPosition(player->GetPosition() - direction * c_distance);
  if (data.creature != nullptr) data.creature->SetSidekickHeight(true);
  // Called once position and height are final.
  data.actor->TeleportCollisionModel();
  data.actor->SetState(gmSidekickActor::State_Idle);
}
