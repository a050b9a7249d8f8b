/*
 * Fills a node from its database object, handing each member's default to the field reader; a null
 * object keeps the defaults.
 */
#include "game/ai/goals/GM_BossNode.h"

#include "game/ai/goals/GM_LevelDataFields.h"

gmBossNode::gmBossNode(const dbObject* object) {
  if (object == nullptr) return;
  m_position = gmLevelDataFields::Vector(*object, "Position", m_position);
  m_radius = gmLevelDataFields::Float(*object, "Radius", m_radius);
  m_type = static_cast<gmBossNodeType>(gmLevelDataFields::Integer(*object, "Type", m_type));
}
