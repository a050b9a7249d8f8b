/*
 * Holds a level's volumes and gives their cells one shared numbering. Both ways of replacing the
 * volumes, reading and SetVolumes, end in Number, which must run before lookups because they add
 * each volume's firstCell to its local cell number.
 */
#include "game/render/cameras/GM_ObserverVolumeManager.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "graphics/scene/GX_Serialise.h"

gmObserverVolumeManager* gmObserverVolumeManager::s_instance = nullptr;

namespace gmObserverVolumeManagerImpl {
// Most volumes a level may hold.
constexpr int kMaximumVolumes = 4096;
}  // namespace gmObserverVolumeManagerImpl

void gmObserverVolumeManager::Startup() {
  // A second call keeps the existing instance and its volumes.
  if (s_instance == nullptr) s_instance = new gmObserverVolumeManager;
}

void gmObserverVolumeManager::Shutdown() {
  delete s_instance;
  s_instance = nullptr;
}

void gmObserverVolumeManager::Serialise(pkSerialiser& s) {
  gxSerialiseVersion(s, c_version, kVersionAtMost);
  int count = static_cast<int>(m_volumes.size());
  gxSerialise(s, count, "MetaVolumes");
  if (s.Input()) {
    // Checked before the count is used to allocate, so a damaged count cannot size the vector.
    if (!s.Good() || count < 0 || count > gmObserverVolumeManagerImpl::kMaximumVolumes)
      gxInternal_SceneDataFault(s, "the observer-volume count is out of range");
    // Clearing first makes resize build each volume from its defaults instead of keeping old ones.
    m_volumes.clear();
    m_volumes.reserve(static_cast<std::size_t>(count));
    m_volumes.resize(static_cast<std::size_t>(count));
  }
  s.BeginBlock("", nullptr);
  for (gmObserverVolume& volume : m_volumes) volume.Serialise(s);
  s.EndBlock(pkSerialiser::c_defaultComment);
  // Writing skips this, since numbering would forget the current cell.
  if (s.Input()) Number();
}

void gmObserverVolumeManager::SetVolumes(const std::vector<gmObserverVolume>& volumes) {
  m_volumes = volumes;
  Number();
}

void gmObserverVolumeManager::Number() {
  unsigned long long total = 0;
  for (gmObserverVolume& volume : m_volumes) {
    // Volumes of 24 and 10 cells start at 0 and 24, with a total of 34. The running sum stays wide
    // and is cut to 16 bits only when stored.
    volume.firstCell = static_cast<std::uint16_t>(total & 0xFFFF);
    total += static_cast<unsigned long long>(volume.GetCellCount());
  }
  m_totalCells = static_cast<std::uint16_t>(total & 0xFFFF);
  // A cell number from the old numbering may mean another cell now.
  m_currentCell = c_noCell;
}

std::uint16_t gmObserverVolumeManager::GetObserverVolumeIndex(const mlVector3D& point) const {
  // Where volumes overlap, stored order decides which one answers.
  for (const gmObserverVolume& volume : m_volumes) {
    if (!volume.Contains(point)) continue;
    int cx = 0, cy = 0, cz = 0;
    volume.ComputeCellCoordinates(point, &cx, &cy, &cz);
    return static_cast<std::uint16_t>((volume.firstCell + volume.ComputeCellNumber(cx, cy, cz)) & 0xFFFF);
  }
  return c_noCell;
}
