// Play statistics kept with the progress: the time played, in seconds.
#pragma once
#include <array>
#include <cstdint>

class gmMetaGameStatistics {
 public:
  void Update(float dt) { m_playTime += dt; }
  void ClearData();
  float GetPlayTime() const { return m_playTime; }

 private:
  float m_playTime = 0.0f;
  // Kept with the play time and cleared with it; nothing counts them.
  std::array<std::uint32_t, 6> m_unused{};
};
