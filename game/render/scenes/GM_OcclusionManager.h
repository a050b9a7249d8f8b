// The level's occlusion: its mode (0 off, 1 on) and the observer cell whose occlusion list is applied (0xFFFF
// none), and the invisible occluder planes the level names, never drawn while occlusion is on. The mode and
// the cell are switched on the first occlusion map.
#pragma once
#include <cstdint>
#include <vector>

class gxSceneNode;

enum gmOcclusionMode : int {
  gmOcclusionMode_Off = 0,
  gmOcclusionMode_On = 1,
};

class gmOcclusionManager {
 public:
  static void Startup();
  static void Shutdown();
  static gmOcclusionManager* GetInstance() { return s_instance; }

  // Both act on the manager when there is one (without one the mode reads 0).
  static void SetMode(int mode);
  static int GetMode();
  void SetMagicInvisibleOccluders(const std::vector<gxSceneNode*>& occluders) { m_occluders = occluders; }
  const std::vector<gxSceneNode*>& GetMagicInvisibleOccluders() const { return m_occluders; }
  // With occlusion on, the observer-volume manager's current cell.
  void Update();
  void UpdateObserverVolume(std::uint16_t cell);
  std::uint16_t GetCurrentCell() const { return m_currentCell; }

  static constexpr std::uint16_t c_noCell = 0xFFFF;

 private:
  void ChangeMode(gmOcclusionMode mode);

  gmOcclusionMode m_mode = gmOcclusionMode_Off;
  std::uint16_t m_currentCell = c_noCell;
  std::vector<gxSceneNode*> m_occluders;
  static gmOcclusionManager* s_instance;
};
