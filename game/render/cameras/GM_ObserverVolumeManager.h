// The level's observer volumes and the cell the viewer stands in: every cell of every volume has one global
// number (the volumes' cells counted in stored order, modulo 65536); 0xFFFF is no cell.
#pragma once
#include "game/render/cameras/GM_ObserverVolume.h"

#include <cstdint>
#include <vector>

class pkSerialiser;
class mlVector3D;

class gmObserverVolumeManager {
 public:
  static void Startup();
  static void Shutdown();
  static gmObserverVolumeManager* s_instance;

  // "Version" (0), "MetaVolumes" (the count) and an unnamed block of the volumes. Reading replaces the
  // volumes, numbers them and forgets the current cell.
  void Serialise(pkSerialiser& s);
  // The global cell of the first volume in stored order that holds the point (faces included), or 0xFFFF.
  std::uint16_t GetObserverVolumeIndex(const mlVector3D& point) const;

  std::uint16_t GetCurrentCell() const { return m_currentCell; }
  void SetCurrentCell(std::uint16_t cell) { m_currentCell = cell; }
  bool IsEnabled() const { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  std::uint16_t GetTotalCells() const { return m_totalCells; }
  const std::vector<gmObserverVolume>& GetVolumes() const { return m_volumes; }
  // Replaces the volumes and numbers them as reading does.
  void SetVolumes(const std::vector<gmObserverVolume>& volumes);

  static constexpr std::uint16_t c_noCell = 0xFFFF;
  static constexpr int c_version = 0;

 private:
  void Number();

  std::vector<gmObserverVolume> m_volumes;
  std::uint16_t m_totalCells = 0;
  std::uint16_t m_currentCell = c_noCell;
  bool m_enabled = true;
};
