/*
 * Sets the play time and the six values kept beside it to zero.
 */
#include "game/flow/metagame/GM_MetaGameStatistics.h"

void gmMetaGameStatistics::ClearData() {
  m_playTime = 0.0f;
  m_unused.fill(0);
}
