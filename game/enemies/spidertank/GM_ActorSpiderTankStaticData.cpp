/*
 * Starts the leg node indices at -1, as the arrays have no initialisers.
 */
#include "game/enemies/spidertank/GM_ActorSpiderTankStaticData.h"

gmActorSpiderTankStaticData::gmActorSpiderTankStaticData() {
  for (int i = 0; i < c_legCount; ++i) {
    m_thighNodes[i] = -1;
    m_shinNodes[i] = -1;
    m_footNodes[i] = -1;
  }
}
