/*
 * Reads, writes and searches the navigation map. A read takes the version, the sectors, the
 * portals and then the optional listeners, in that order, because portals turn stored ids into
 * pointers to sectors already read. Finish then lays the bounds, fills the grid and initialises
 * the sectors, and must run before any position look-up. Those look-ups reject points outside the
 * map's bounds, then test only the sectors of one grid cell; the closest-sector search falls back
 * to scanning all of them.
 */
#include "game/ai/pathfinding/GM_PathfindMap.h"

#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextFileInputStream.h"
#include "game/ai/pathfinding/GM_PathfindEventListener.h"
#include "game/ai/pathfinding/GM_PathfindFileCheck.h"
#include "game/ai/pathfinding/GM_PathfindJumpPortal.h"
#include "game/ai/pathfinding/GM_PathfindPortalAxisAligned.h"
#include "game/ai/pathfinding/GM_PathfindPortalNonAligned.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/GM_PathfindSectorConvexPolyData.h"
#include "game/ai/pathfinding/GM_PathfindStrings.h"

#include <algorithm>

namespace {

// A tenth of the largest float. It serves both as the inverted start of the bounds and as the
// first distance to beat in GetClosestSector.
constexpr float c_mapFloatMax = 3.40282347e+37f;

// Keeps the map being read or written known to its records for the length of a Serialise, also when the
// fatal path leaves it early.
class gmPathfinderMap_SerialisingScope {
 public:
  // The old value is saved in the initialiser list, before the body overwrites the slot, so a
  // nested scope hands the outer map back when it ends.
  gmPathfinderMap_SerialisingScope(gmPathfinderMap*& slot, gmPathfinderMap* map) : m_slot(slot), m_saved(slot) {
    slot = map;
  }
  ~gmPathfinderMap_SerialisingScope() { m_slot = m_saved; }
  gmPathfinderMap_SerialisingScope(const gmPathfinderMap_SerialisingScope&) = delete;
  gmPathfinderMap_SerialisingScope& operator=(const gmPathfinderMap_SerialisingScope&) = delete;

 private:
  gmPathfinderMap*& m_slot;
  gmPathfinderMap* m_saved;
};

}  // namespace

gmPathfinderMap* gmPathfinderMap::s_serialising = nullptr;

// With inverted bounds no point passes Bounds or BoundsXY, so look-ups on an unfilled map return
// before they touch the grid, which has not been set up yet.
gmPathfinderMap::gmPathfinderMap() : m_grid(std::make_unique<gmPathfinderMapLookupGrid>()) {
  ResetBounds();
}

gmPathfinderMap::~gmPathfinderMap() {
  // The grid was filled with raw sector pointers, so it goes before the sectors they point to.
  m_grid.reset();
  // Listeners first: they stop waiting on their events and forget the sectors they name.
  m_listeners.clear();
  m_sectors.clear();
  m_portals.clear();
}

void gmPathfinderMap::ResetBounds() {
  m_min = mlVector3D(c_mapFloatMax, c_mapFloatMax, c_mapFloatMax);
  m_max = mlVector3D(-c_mapFloatMax, -c_mapFloatMax, -c_mapFloatMax);
}

// Starting from the inverted bounds, the first sector replaces all six values and later ones can
// only widen the box.
void gmPathfinderMap::GrowBounds(const gmPathfindSector& sector) {
  for (int i = 0; i < 3; ++i) {
    m_min[i] = std::min(m_min[i], sector.GetMin()[i]);
    m_max[i] = std::max(m_max[i], sector.GetMax()[i]);
  }
}

// The text file is tried only when the binary one is not wanted or does not open. False is
// returned before the map is touched. A read appends to the lists without clearing them, so it
// expects a fresh map.
bool gmPathfinderMap::Load(const qorString& path, bool binaryFirst) {
  std::unique_ptr<pkStream> stream;
  if (binaryFirst) {
    auto binary = std::make_unique<pkBinaryFileInputStream>(path + "pathfinder.gbin");
    if (binary->Good()) stream = std::move(binary);
  }
  if (stream == nullptr) stream = std::make_unique<pkTextFileInputStream>(path + "pathfinder.gtxt");
  if (!stream->Good()) return false;
  pkSerialiser serialiser(*stream);
  if (!serialiser.Good()) return false;
  Serialise(serialiser);
  return true;
}

void gmPathfinderMap::Serialise(pkSerialiser& serialiser) {
  gmPathfinderMap_SerialisingScope scope(s_serialising, this);
  if (!serialiser.Input()) {
    Write(serialiser);
    return;
  }
  // The version comes first because it decides how the sectors and portals after it are read.
  serialiser.TextLabel("Version").Serialise(m_version);
  serialiser.TextNewLine();
  gmPathfindFileCheck::CheckGood(serialiser, "the version");
  ReadSectors(serialiser);
  ReadPortals(serialiser);
  // The sectors are initialised and in the grid before ReadListeners runs each listener's
  // Initialise.
  Finish();
  // Files without listeners end here; whatever follows the portals otherwise is not read.
  if (serialiser.PeekBlockType() == gmPathfindStrings::c_eventListenerBlock) {
    ReadListeners(serialiser);
    gmPathfindFileCheck::CheckGood(serialiser, "the listeners");
  }
}

void gmPathfinderMap::ReadSectors(pkSerialiser& serialiser) {
  if (serialiser.PeekBlockType() != gmPathfindStrings::c_sectorBlock)
    gmPathfindFileCheck::Fail(serialiser, "no \"gmPathfindSectors\" block");
  serialiser.BeginBlock(gmPathfindStrings::c_sectorBlock.c_str(), nullptr);
  // The count is read only to step past it; the end of the block decides how many sectors there
  // are. The same holds for portals and listeners.
  std::uint32_t count = 0;
  serialiser.TextLabel("SectorCount").Serialise(count);
  gmPathfindFileCheck::CheckGood(serialiser, "the sectors");
  ResetBounds();
  while (!serialiser.BlockEnded()) {
    if (serialiser.PeekBlockType() != "Sector") gmPathfindFileCheck::Fail(serialiser, "an unknown sector block");
    auto sector = std::make_unique<gmPathfindSector>();
    sector->Serialise(serialiser, m_version);
    // Checking after each record stops a damaged one before it can widen the bounds or join the
    // list.
    gmPathfindFileCheck::CheckGood(serialiser, "a \"Sector\" record");
    GrowBounds(*sector);
    m_sectors.push_back(std::move(sector));
  }
  gmPathfindFileCheck::CheckGood(serialiser, "the sectors");
  serialiser.EndBlock(pkSerialiser::c_defaultComment);
  gmPathfindFileCheck::CheckGood(serialiser, "the sectors");
}

// The block's name selects the portal class. Each record resolves its two sector ids through the
// map being serialised, so ReadSectors must have run.
void gmPathfinderMap::ReadPortals(pkSerialiser& serialiser) {
  if (serialiser.PeekBlockType() != gmPathfindStrings::c_portalBlock)
    gmPathfindFileCheck::Fail(serialiser, "no \"gmPathfindPortals\" block");
  serialiser.BeginBlock(gmPathfindStrings::c_portalBlock.c_str(), nullptr);
  std::uint32_t count = 0;
  serialiser.TextLabel("PortalCount").Serialise(count);
  gmPathfindFileCheck::CheckGood(serialiser, "the portals");
  while (!serialiser.BlockEnded()) {
    const qorString type = serialiser.PeekBlockType();
    std::unique_ptr<gmPathfindPortalBase> portal;
    if (type == gmPathfindStrings::c_portalTypeNormal) {
      auto aligned = std::make_unique<gmPathfindPortal_AxisAligned>();
      // Before version 3 an aligned portal was stored as a box, not as a position and a width.
      if (m_version < 3)
        aligned->Serialise_V2(serialiser);
      else
        aligned->Serialise(serialiser);
      portal = std::move(aligned);
    } else if (type == gmPathfindStrings::c_portalTypeNonAligned) {
      portal = std::make_unique<gmPathfindPortal_NonAligned>();
      portal->Serialise(serialiser);
    } else if (type == gmPathfindStrings::c_portalTypeJump) {
      portal = std::make_unique<gmPathfindJumpPortal>();
      portal->Serialise(serialiser);
    } else {
      gmPathfindFileCheck::Fail(serialiser, "an unknown portal block");
    }
    gmPathfindFileCheck::CheckGood(serialiser, "a portal record");
    // The result is ignored on purpose: a refused portal is deleted and reading goes on, so the
    // map may hold fewer portals than the file.
    AddPortal(std::move(portal));
  }
  serialiser.EndBlock(pkSerialiser::c_defaultComment);
  gmPathfindFileCheck::CheckGood(serialiser, "the portals");
}

void gmPathfinderMap::ReadListeners(pkSerialiser& serialiser) {
  serialiser.BeginBlock(gmPathfindStrings::c_eventListenerBlock.c_str(), nullptr);
  std::uint32_t count = 0;
  serialiser.TextLabel("ListenerCount").Serialise(count);
  gmPathfindFileCheck::CheckGood(serialiser, "the listeners");
  while (!serialiser.BlockEnded()) {
    if (serialiser.PeekBlockType() != "Listener") gmPathfindFileCheck::Fail(serialiser, "an unknown listener block");
    auto listener = std::make_unique<gmPathfindEventListener>();
    listener->Serialise(serialiser);
    gmPathfindFileCheck::CheckGood(serialiser, "a \"Listener\" record");
    listener->Initialise();
    m_listeners.push_back(std::move(listener));
  }
  serialiser.EndBlock(pkSerialiser::c_defaultComment);
}

// Whatever version was read, the map is written in the current one and m_version follows, since
// the sectors are handed it. Counts come from the lists, so portals refused on reading are not
// written back. The listener block is written even when empty.
void gmPathfinderMap::Write(pkSerialiser& serialiser) {
  m_version = c_version;
  serialiser.TextLabel("Version").Serialise(m_version);
  serialiser.TextNewLine();

  serialiser.BeginBlock(gmPathfindStrings::c_sectorBlock.c_str(), nullptr);
  std::uint32_t count = static_cast<std::uint32_t>(m_sectors.size());
  serialiser.TextLabel("SectorCount").Serialise(count);
  serialiser.TextNewLine().TextNewLine();
  for (const std::unique_ptr<gmPathfindSector>& sector : m_sectors) sector->Serialise(serialiser, m_version);
  serialiser.EndBlock(pkSerialiser::c_defaultComment);

  serialiser.BeginBlock(gmPathfindStrings::c_portalBlock.c_str(), nullptr);
  count = static_cast<std::uint32_t>(m_portals.size());
  serialiser.TextLabel("PortalCount").Serialise(count);
  serialiser.TextNewLine().TextNewLine();
  for (const std::unique_ptr<gmPathfindPortalBase>& portal : m_portals) portal->Serialise(serialiser);
  serialiser.EndBlock(pkSerialiser::c_defaultComment);

  serialiser.BeginBlock(gmPathfindStrings::c_eventListenerBlock.c_str(), nullptr);
  count = static_cast<std::uint32_t>(m_listeners.size());
  serialiser.TextLabel("ListenerCount").Serialise(count);
  serialiser.TextNewLine().TextNewLine();
  for (const std::unique_ptr<gmPathfindEventListener>& listener : m_listeners) listener->Serialise(serialiser);
  serialiser.EndBlock(pkSerialiser::c_defaultComment);
}

// --- building ---

gmPathfindSector* gmPathfinderMap::AddSector(std::unique_ptr<gmPathfindSector> sector) {
  // The list may move its pointers as it grows, but the sectors stay where they are, so the
  // returned pointer remains good while the map owns the sector.
  m_sectors.push_back(std::move(sector));
  return m_sectors.back().get();
}

// Takes ownership either way: a refused portal is deleted on return. Refused are null, a portal
// with an unresolved sector and an aligned one across z. Checking both sectors here lets other
// code follow a kept portal without finding a missing side.
bool gmPathfinderMap::AddPortal(std::unique_ptr<gmPathfindPortalBase> portal) {
  if (portal == nullptr || portal->GetSectorOne() == nullptr || portal->GetSectorTwo() == nullptr) return false;
  // The type test must come first, as the cast is valid only for an aligned portal.
  if (portal->GetType() == gmPathfindPortalBase::Type_AxisAligned &&
      static_cast<const gmPathfindPortal_AxisAligned*>(portal.get())->GetAxis() == mlAxis::Z)
    return false;
  portal->GetSectorOne()->AddPortal(portal.get());
  portal->GetSectorTwo()->AddPortal(portal.get());
  m_portals.push_back(std::move(portal));
  return true;
}

void gmPathfinderMap::AddListener(std::unique_ptr<gmPathfindEventListener> listener) {
  m_listeners.push_back(std::move(listener));
}

// The bounds must be complete before the grid is set up from them, and each sector is initialised
// before it enters the grid. Sectors added later are not found by position until this runs again.
void gmPathfinderMap::Finish() {
  ResetBounds();
  for (const std::unique_ptr<gmPathfindSector>& sector : m_sectors) GrowBounds(*sector);
  m_grid->Setup(m_min, m_max);
  for (const std::unique_ptr<gmPathfindSector>& sector : m_sectors) {
    sector->Initialise();
    m_grid->Add(sector.get());
  }
}

// --- look-ups ---

gmPathfindSector* gmPathfinderMap::GetSector(std::uint32_t id) const {
  for (const std::unique_ptr<gmPathfindSector>& sector : m_sectors) {
    if (sector->GetID() == id) return sector.get();
  }
  return nullptr;
}

// This is the id of the last sector stored, which is the largest only while sectors are kept in
// rising id order. An empty map gives 0.
std::uint32_t gmPathfinderMap::GetMaxSectorID() const {
  return m_sectors.empty() ? 0 : m_sectors.back()->GetID();
}

// The comparisons are strict: on a map from x 0 to 100, a point at x 100 is outside.
bool gmPathfinderMap::Bounds(const mlVector3D& p) const {
  return p.x > m_min.x && p.x < m_max.x && p.y > m_min.y && p.y < m_max.y && p.z > m_min.z && p.z < m_max.z;
}

bool gmPathfinderMap::BoundsXY(const mlVector3D& p) const {
  return p.x > m_min.x && p.x < m_max.x && p.y > m_min.y && p.y < m_max.y;
}

// Returns the first match in the cell's order. Without threeD, sectors stacked above one another
// are not told apart, and whichever comes first is returned.
gmPathfindSector* gmPathfinderMap::FindInCell(const mlVector3D& p, std::uint32_t excluded, bool threeD) const {
  for (gmPathfindSector* sector : m_grid->GetCell(m_grid->GetIndexX(p.x), m_grid->GetIndexY(p.y))) {
    if (sector->IsFlagSet(excluded)) continue;
    if (threeD ? sector->Bounds(p) : sector->BoundsXY(p)) return sector;
  }
  return nullptr;
}

gmPathfindSector* gmPathfinderMap::GetSector(const mlVector3D& p, const gmPathfindSector* hint,
                                             std::uint32_t excluded) const {
  if (!BoundsXY(p)) return nullptr;
  // The hint must hold the point in height as well, although the search below ignores height. This
  // keeps a creature on its own level where sectors overlap in x and y.
  if (hint != nullptr && hint->Bounds(p) && !hint->IsFlagSet(excluded)) return const_cast<gmPathfindSector*>(hint);
  return FindInCell(p, excluded, false);
}

gmPathfindSector* gmPathfinderMap::GetSector3D(const mlVector3D& p, const gmPathfindSector* hint,
                                               std::uint32_t excluded) const {
  if (!Bounds(p)) return nullptr;
  if (hint != nullptr && hint->Bounds(p) && !hint->IsFlagSet(excluded)) return const_cast<gmPathfindSector*>(hint);
  return FindInCell(p, excluded, true);
}

// A point inside a sector is answered at once. Otherwise p is clamped to each sector's box, and
// the polygon is measured only if the box beats the best so far. For p at x 12 and a box from 0 to
// 10, level in y and z, the squared distance is 4. Ties keep the earlier sector, and an empty map
// gives null.
gmPathfindSector* gmPathfinderMap::GetClosestSector(const mlVector3D& p, const gmPathfindSector* hint) const {
  if (gmPathfindSector* inside = GetSector3D(p, hint, 0)) return inside;
  float best = c_mapFloatMax;
  gmPathfindSector* result = nullptr;
  for (const std::unique_ptr<gmPathfindSector>& sector : m_sectors) {
    mlVector3D c = mlVector3D(std::max(std::min(p.x, sector->GetMax().x), sector->GetMin().x),
                              std::max(std::min(p.y, sector->GetMax().y), sector->GetMin().y),
                              std::max(std::min(p.z, sector->GetMax().z), sector->GetMin().z));
    float d = (c - p).MagnitudeSquared();
    if (!(d < best)) continue;
    if (sector->GetPolygon() != nullptr) {
      c = sector->GetPolygon()->GetClosestPointTo(p);
      d = (c - p).MagnitudeSquared();
    }
    if (d < best) {
      best = d;
      result = sector.get();
    }
  }
  return result;
}

// A kept portal is registered with both of its sectors, so searching the list of a is enough.
gmPathfindPortalBase* gmPathfinderMap::GetPortalConnecting(const gmPathfindSector* a, const gmPathfindSector* b) const {
  if (a == nullptr) return nullptr;
  for (gmPathfindPortalBase* portal : a->GetPortals()) {
    if (portal->ConnectSectors(a, b)) return portal;
  }
  return nullptr;
}

// Walks from sector to sector: the line is clipped to the current sector, and a non-jump portal at
// the clipped end leads to the next. No such portal means no clear line. Both ends must lie inside
// sectors.
bool gmPathfinderMap::PsuedoLineOfSight(const mlVector3D& from, const mlVector3D& to) const {
  const gmPathfindSector* s = GetSector3D(from, nullptr, 0);
  const gmPathfindSector* goal = GetSector3D(to, nullptr, 0);
  if (s == nullptr || goal == nullptr) return false;
  if (s == goal) return true;
  mlVector3D p = from;
  for (int crossings = 0;;) {
    if (s == goal) return true;
    // Clip changes q, so every round starts again from the real end point.
    mlVector3D q = to;
    s->Clip(p, q);
    const gmPathfindPortalBase* portal = s->GetNonJumpPortal(q);
    // At most 13 portals are crossed, so the walk ends even if it would circle. Reaching the goal
    // on the thirteenth still counts, because the goal is tested before this line.
    if (portal == nullptr || crossings == 13) return false;
    s = portal->GetOtherSector(s);
    ++crossings;
    p = q;
  }
}

bool gmPathfinderMap::AnyEcoSectors() const {
  return std::any_of(m_sectors.begin(), m_sectors.end(), [](const std::unique_ptr<gmPathfindSector>& sector) {
    return sector->IsFlagSet(gmPathfindSector::SECTOR_FLAG_ECO);
  });
}
