#include "game/ai/commands/GM_ShieldArmBallMove.h"

gmShieldArmBallMove::gmShieldArmBallMove(gmActorSimple* actor, const gmShieldArmBallMove_StaticData* data,
                                         const utSteeringPath_StaticData* steering)
    : gmMoveBiped(actor, steering), m_data(data) {
  gmMoveBipedStaticData& walk = GetStaticData();
  if (data == nullptr) return;
  walk.anims[gmMoveBipedStaticData::Anim_Walk] = data->ballAnim;
  walk.anims[gmMoveBipedStaticData::Anim_AimWalk] = data->ballAnim;
  walk.anims[gmMoveBipedStaticData::Anim_Stop] = data->idleAnim;
}
