// The fixed tuning of one Gizmite team: what linking two or more of its members adds to the character's
// gauges and ability recharge. Read from a "GizmiteTeam" object of "MetaGame.tdb".
#pragma once

class dbObject;

class gmMetaGameGizmiteTeamStaticData {
 public:
  // Reads "Team" and the three bonuses, each given in percent and kept as a fraction.
  void Gather(const dbObject& object);

  int m_team = -1;
  float m_vitrionMaximumBonus = 0.0f;
  float m_juiceMaximumBonus = 0.0f;
  float m_rechargeRateBonus = 0.0f;
};
