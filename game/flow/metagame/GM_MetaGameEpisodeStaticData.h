// The fixed tuning of one episode: its data directories, its warp gates and their music, what is placed in
// it and its boss. Read from an "Episode" object of "MetaGame.tdb".
#pragma once
#include "foundation/support/QOR_String.h"

#include <array>
#include <cstdint>

class dbObject;

class gmMetaGameEpisodeStaticData {
 public:
  static constexpr int c_warpGateCount = 16;

  void Gather(const dbObject& object);

  qorString GetNameKey() const { return m_name; }
  // Entry `gate` of "WarpGateMusicTrack"; 0 for a gate outside 0 to 15.
  int GetWarpGateMusicTrack(int gate) const;
  // The boss's creature-type bit for a "BossType" number; 1 for 0 or any number that names no boss.
  static std::uint64_t BossTypeBits(int bossType);

  qorString m_directoryName;
  qorString m_alternativeDirectoryName;
  bool m_hasAlternativeDirectory = false;
  int m_warpGates = 0;
  int m_gizmiteCount = 0;
  int m_lorechipCount = 0;
  int m_gizmiteUnlockCount = 0;
  std::array<int, c_warpGateCount> m_warpGateMusicTrack{};
  qorString m_name;
  std::uint64_t m_bossType = 1;
};
