#include "game/ai/commands/GM_TumbleRollCommand.h"

#include <string>

void gmTumbleRollCommand::Start(const mlVector3D& end, const mlQuaternion& orientation, bool flag,
                                const mlVector3D& direction) {
  m_end = end;
  m_orientation = orientation;
  m_flag = flag;
  m_direction = direction;
  Started(flag ? "Start 1" : "Start 0");
}
