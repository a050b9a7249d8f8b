#include "game/actors/GM_CreatureBase.h"

#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/GM_InitialCreatureData.h"
#include "game/flow/UT_GameConfig.h"

gmCreatureBase::gmCreatureBase(const dbObject* object, std::uint64_t creatureType)
    : m_uniqueGenerationID(0),
      m_creatureType(creatureType),
      m_status(Status_Uninitialised),
      m_creatureState(State_SuspendableByRange),
      m_parent(nullptr),
      m_firstChild(nullptr),
      m_nextSibling(nullptr),
      m_initialData(nullptr) {
  if (utGameConfig::IsStarted()) {
    const int godMode = utGameConfig::GetIndexForLabel("godModeEnemies");
    if (godMode >= 0 && utGameConfig::GetBoolean(godMode)) SetCreatureState(State_Invulnerable);
  }
  m_initialData = gmCreatureDataManager::GetData(object);
  if (object != nullptr && m_initialData != nullptr) m_initialData->SetInteger(DataElement_Health, object);
}

gmCreatureBase::~gmCreatureBase() = default;

mlVector3D gmCreatureBase::GetPosition() const {
  return m_initialData != nullptr ? m_initialData->GetPosition() : mlVector3DZero;
}

mlQuaternion gmCreatureBase::GetOrientation() const {
  return m_initialData != nullptr ? m_initialData->GetOrientation() : mlQuaternionIdentity;
}
