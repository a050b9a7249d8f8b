/*
 * Keeps three lists of sectors and changes their closed flag when a named event fires. Serialise
 * reads or writes the event name and the lists, turning sector IDs into pointers through the map
 * being serialised; Setup fills the same fields directly. Initialise must come after either one,
 * since it registers the callback under the name held at that moment. The sectors are plain
 * pointers that Callback uses unchecked, so they must outlive the listener's wait.
 */
#include "game/ai/pathfinding/GM_PathfindEventListener.h"

#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/ai/pathfinding/GM_AStarSearch.h"
#include "game/ai/pathfinding/GM_PathfindFileCheck.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"

void gmPathfindEventListener::Setup(const qorString& eventName, std::vector<gmPathfindSector*> open,
                                    std::vector<gmPathfindSector*> close, std::vector<gmPathfindSector*> toggle) {
  m_eventName = eventName;
  m_open = std::move(open);
  m_close = std::move(close);
  m_toggle = std::move(toggle);
}

void gmPathfindEventListener::SerialiseList(pkSerialiser& serialiser, const char* countLabel, const char* listLabel,
                                            std::vector<gmPathfindSector*>& sectors) {
  std::int32_t count = static_cast<std::int32_t>(sectors.size());
  serialiser.TextLabel(countLabel).Serialise(count);
  serialiser.TextNewLine();
  serialiser.TextLabel(listLabel);
  if (!serialiser.Input()) {
    for (gmPathfindSector* sector : sectors) {
      std::uint32_t id = sector->GetID();
      serialiser.Serialise(id);
    }
    return;
  }
  const int n = gmPathfindFileCheck::CheckCount(serialiser, count, countLabel);
  const gmPathfinderMap* map = gmPathfinderMap::GetSerialisingMap();
  sectors.clear();
  for (int i = 0; i < n; ++i) {
    // Checked before each ID, so a count larger than its block stops at the first missing entry.
    gmPathfindFileCheck::CheckMore(serialiser, countLabel);
    std::uint32_t id = 0;
    serialiser.Serialise(id);
    gmPathfindFileCheck::CheckGood(serialiser, "a \"Listener\" record");
    // An unknown ID has already been consumed, so skipping it keeps the rest aligned: a count of 3
    // with one unknown ID leaves two sectors.
    gmPathfindSector* sector = map != nullptr ? map->GetSector(id) : nullptr;
    if (sector == nullptr) {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmPathfindEventListener: \"%s\" names sector %u, which the map does not have: left out\n",
          m_eventName.c_str(), static_cast<unsigned>(id)));
      continue;
    }
    sectors.push_back(sector);
  }
}

void gmPathfindEventListener::Serialise(pkSerialiser& serialiser) {
  const gmPathfinderMap* map = gmPathfinderMap::GetSerialisingMap();
  // Writing uses the current version, and so does reading when no map is being serialised.
  const std::uint32_t version = serialiser.Input() && map != nullptr ? map->GetVersion() : gmPathfinderMap::c_version;
  serialiser.BeginBlock("Listener", nullptr);
  serialiser.TextLabel("Event").Word(m_eventName);
  serialiser.TextNewLine();
  gmPathfindFileCheck::CheckGood(serialiser, "a \"Listener\" record");
  SerialiseList(serialiser, "TurnOnCnt", "TurnOnSectors", m_open);
  serialiser.TextNewLine();
  SerialiseList(serialiser, "TurnOffCnt", "TurnOffSectors", m_close);
  // Records older than version 4 end after the second list; reading one leaves m_toggle as it was.
  if (version >= 4) {
    serialiser.TextNewLine();
    SerialiseList(serialiser, "ToggleCnt", "ToggleSectors", m_toggle);
  }
  serialiser.TextNewLine();
  serialiser.EndBlock(pkSerialiser::c_defaultComment);
}

void gmPathfindEventListener::Initialise() {
  m_callback.Initialise(m_eventName, this, &gmPathfindEventListener::Callback);
  m_callback.Wait(true);
}

bool gmPathfindEventListener::IsWaiting() const {
  // The event pointer is tested before the event system is asked about it.
  return m_callback.IsInitialised() && m_callback.GetEvent() != nullptr && gmEventSystem::IsStarted() &&
         gmEventSystem::IsWaiting(m_callback.GetEvent(), &m_callback);
}

void gmPathfindEventListener::Callback(gmEvent*) {
  for (const gmPathfindSector* sector : m_open) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmPathfindEventListener: \"%s\" opens sector %u\n",
                                                                m_eventName.c_str(), static_cast<unsigned>(sector->GetID())));
  }
  // The order decides for a sector in several lists: one in both open and close ends closed, and
  // one in all three ends open. A sector listed twice in m_toggle flips back to where it was.
  for (gmPathfindSector* sector : m_open) sector->SetFlags(sector->GetFlags() & ~gmPathfindSector::SECTOR_FLAG_CLOSED);
  for (gmPathfindSector* sector : m_close) sector->SetFlags(sector->GetFlags() | gmPathfindSector::SECTOR_FLAG_CLOSED);
  for (gmPathfindSector* sector : m_toggle) sector->SetFlags(sector->GetFlags() ^ gmPathfindSector::SECTOR_FLAG_CLOSED);
  // Searches that failed against the old flags may succeed now, so their remembered failures must
  // go.
  gmAStarSearch::ClearFailLog();
}
