/*
 * Reads one team's tuning record, turning its three percent bonuses into fractions.
 */
#include "game/flow/metagame/GM_MetaGameGizmiteTeamStaticData.h"

#include "game/flow/UT_Gather.h"

namespace gmMetaGameGizmiteTeamStaticDataImpl {

// The bonuses are written in percent.
constexpr float kPercent = 100.0f;

}  // namespace gmMetaGameGizmiteTeamStaticDataImpl

void gmMetaGameGizmiteTeamStaticData::Gather(const dbObject& object) {
  using gmMetaGameGizmiteTeamStaticDataImpl::kPercent;
  m_team = utGatherEnum(object, "Team", m_team);
  // Each default is scaled up to percent before the call and the result scaled down, so 25 in the
  // data becomes 0.25 and both sides use one unit.
  m_vitrionMaximumBonus = utGather(object, "VitrionMaximumBonus", m_vitrionMaximumBonus * kPercent) / kPercent;
  m_juiceMaximumBonus = utGather(object, "JuiceMaximumBonus", m_juiceMaximumBonus * kPercent) / kPercent;
  m_rechargeRateBonus = utGather(object, "RechargeRateBonus", m_rechargeRateBonus * kPercent) / kPercent;
}
