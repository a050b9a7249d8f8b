/*
 * Holds the level's sector generators, links them into a chain and activates each once. Sectors
 * register from their constructors, so Startup must come before they are made and Initialise
 * after. The table does not own the sectors it points to.
 */
#include "game/actors/spawning/GM_CreatureSectorManager.h"

#include "game/actors/spawning/GM_CreatureSectorGenerator.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"

#include <algorithm>

gmCreatureSectorManager::Data* gmCreatureSectorManager::s_data = nullptr;

void gmCreatureSectorManager::Startup(int count) {
  if (s_data != nullptr) return;
  s_data = new Data;
  s_data->sectors.reserve(count > 0 ? count : 0);
}

// Sectors destroyed after this are harmlessly ignored by Unregister, which finds no table.
void gmCreatureSectorManager::Shutdown() {
  delete s_data;
  s_data = nullptr;
}

void gmCreatureSectorManager::Register(gmCreatureSectorGenerator* sector) {
  if (s_data != nullptr) s_data->sectors.push_back(sector);
}

void gmCreatureSectorManager::Unregister(gmCreatureSectorGenerator* sector) {
  if (s_data == nullptr) return;
  auto& sectors = s_data->sectors;
  sectors.erase(std::remove(sectors.begin(), sectors.end(), sector), sectors.end());
  if (s_data->current == sector) s_data->current = nullptr;
  if (s_data->first == sector) s_data->first = nullptr;
  // The neighbours' pointers are cleared too, so that the chain never leads to a destroyed sector.
  for (gmCreatureSectorGenerator* other : sectors) {
    if (other->GetNextSector() == sector) other->SetNextSector(nullptr);
    if (other->GetPreviousSector() == sector) other->SetPreviousSector(nullptr);
  }
}

void gmCreatureSectorManager::Initialise() {
  if (s_data == nullptr) return;
  // Works on a copy, so a sector that registers or unregisters during the activations below cannot
  // upset the loops.
  const std::vector<gmCreatureSectorGenerator*> sectors = s_data->sectors;
  for (gmCreatureSectorGenerator* sector : sectors) {
    if (sector->GetNextSectorID() < 1) continue;
    for (gmCreatureSectorGenerator* next : sectors) {
      const gmInitialCreatureData* data = next->GetInitialData();
      if (data != nullptr && data->GetObjectID() == sector->GetNextSectorID()) {
        sector->SetNextSector(next);
        next->SetPreviousSector(sector);
        break;
      }
    }
  }
  // With ids 10 to 20 to 30, only 10 has no previous sector and becomes first. If several have
  // none, the last registered wins; in a closed ring nothing is set.
  for (gmCreatureSectorGenerator* sector : sectors)
    if (sector->GetPreviousSector() == nullptr) s_data->first = sector;
  for (gmCreatureSectorGenerator* sector : sectors) {
    gmCreatureMessageManager::SendMessage(sector, gmCreatureMessage::MSG_ACTIVATE, nullptr);
    // The creatures brought by the sector stay, because the generator base spares the children of
    // a sector generator.
    sector->Kill(false);
  }
}

gmCreatureSectorGenerator* gmCreatureSectorManager::GetCurrentSector() {
  return s_data != nullptr ? s_data->current : nullptr;
}

void gmCreatureSectorManager::SetCurrentSector(gmCreatureSectorGenerator* sector) {
  if (s_data != nullptr) s_data->current = sector;
}

gmCreatureSectorGenerator* gmCreatureSectorManager::GetFirstSector() {
  return s_data != nullptr ? s_data->first : nullptr;
}

int gmCreatureSectorManager::GetSectorCount() {
  return s_data != nullptr ? static_cast<int>(s_data->sectors.size()) : 0;
}
