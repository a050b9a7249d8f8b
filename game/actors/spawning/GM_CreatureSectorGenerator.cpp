/*
 * Adds an order of sectors to the generator base: it reads the id of the following sector from the
 * data and becomes the current sector when activated. The constructor registers it with
 * gmCreatureSectorManager, which later turns the ids into next and previous pointers, and the
 * destructor takes it out again. The generating itself is left to the base.
 */
#include "game/actors/spawning/GM_CreatureSectorGenerator.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_LinkData.h"
#include "files/data/DB_Object.h"
#include "game/actors/GM_CreatureDB.h"
#include "game/actors/spawning/GM_CreatureSectorManager.h"
#include "game/ai/creature/GM_CreatureMessageHandle.h"

namespace gmCreatureSectorGeneratorImpl {
// "NextSector" links the next sector's object; a plain integer names its id.
int NextSectorID(const dbObject* object) {
  // -1 means no next sector. An unresolved link still yields its stored id; an integer is passed
  // on unchanged, since the manager ignores ids below 1.
  dbData* data = object != nullptr ? object->GetData(gmCreatureDB::c_nextSectorID) : nullptr;
  if (data == nullptr) return -1;
  if (data->GetDataType() == dbDataType_Link) {
    const dbObject* linked = data->GetDataLink();
    const int id = linked != nullptr ? linked->GetId() : static_cast<dbLinkData*>(data)->GetLinkId();
    return id != 0 ? id : -1;
  }
  if (data->GetDataType() == dbDataType_Long) return data->GetDataLong();
  return -1;
}
}  // namespace gmCreatureSectorGeneratorImpl

gmCreatureSectorGenerator::gmCreatureSectorGenerator(const dbObject* object)
    : gmCreatureGeneratorBase(object, c_creatureType),
      m_nextSectorID(gmCreatureSectorGeneratorImpl::NextSectorID(object)),
      m_nextSector(nullptr),
      m_previousSector(nullptr) {
  // The manager must be started by now, or the sector is not recorded.
  gmCreatureSectorManager::Register(this);
}

gmCreatureSectorGenerator::~gmCreatureSectorGenerator() {
  gmCreatureSectorManager::Unregister(this);
}

void gmCreatureSectorGenerator::Update(float dt) {
  gmCreatureGeneratorBase::Update(dt);
}

void gmCreatureSectorGenerator::DoInitialise() {
  gmCreatureGeneratorBase::DoInitialise();
}

void gmCreatureSectorGenerator::HandleMessage(const gmCreatureMessageHandle& handle) {
  gmCreatureMessage message;
  handle.GetMessage(message);
  if (message.type == gmCreatureMessage::MSG_ACTIVATE) {
    gmCreatureSectorGenerator* current = gmCreatureSectorManager::GetCurrentSector();
    // The comparison with this keeps a sector that is activated twice from killing itself just
    // before it generates.
    if (current != nullptr && current != this && current->IsStatus(Status_Active | Status_Suspended))
      current->Kill(false);
    gmCreatureSectorManager::SetCurrentSector(this);
  }
  gmCreatureGeneratorBase::HandleMessage(handle);
}
