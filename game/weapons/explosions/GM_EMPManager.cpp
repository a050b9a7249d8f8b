#include "game/weapons/explosions/GM_EMPManager.h"

#include "game/flow/executor/GM_CallRecord.h"

void gmEMPManager::RegisterEMPBlast(const mlVector3D& position, gmCreatureBase* owner) {
  m_blasts.push_back({position, owner});
  gmCallRecord::Note("gmEMPManager::RegisterEMPBlast");
}
