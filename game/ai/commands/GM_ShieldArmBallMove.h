// The shield-arm soldier's roll: it curls up into its ball (the record's first clip, held as it rolls) and
// follows the path like a walk, steered by its own record; at the path's end it stands on the record's idle.
#pragma once
#include "game/ai/commands/GM_MoveBiped.h"
#include "game/ai/commands/GM_ShieldArmBallStaticData.h"

class gmShieldArmBallMove : public gmMoveBiped {
 public:
  gmShieldArmBallMove(gmActorSimple* actor, const gmShieldArmBallMove_StaticData* data,
                      const utSteeringPath_StaticData* steering);

  const gmShieldArmBallMove_StaticData* GetData() const { return m_data; }

 private:
  const gmShieldArmBallMove_StaticData* m_data;
};
