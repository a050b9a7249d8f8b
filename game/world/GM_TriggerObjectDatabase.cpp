#include "game/world/GM_TriggerObjectDatabase.h"

#include <algorithm>

namespace {

bool Inside(const gmTriggerObjectDatabase::Zone& zone, const mlVector3D& p) {
  return p.x >= zone.min.x && p.x <= zone.max.x && p.y >= zone.min.y && p.y <= zone.max.y && p.z >= zone.min.z &&
         p.z <= zone.max.z;
}

}  // namespace

bool gmTriggerObjectDatabase::Load(const std::string&, const std::string&) {
  return false;
}

void gmTriggerObjectDatabase::AddZone(const mlVector3D& a, const mlVector3D& b) {
  m_zones.push_back({mlVector3D(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)),
                     mlVector3D(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z))});
}

bool gmTriggerObjectDatabase::Contains(const mlVector3D& point, const Zone*& lastHit) const {
  if (lastHit != nullptr && Inside(*lastHit, point)) return true;
  for (const Zone& zone : m_zones) {
    if (Inside(zone, point)) {
      lastHit = &zone;
      return true;
    }
  }
  return false;
}
