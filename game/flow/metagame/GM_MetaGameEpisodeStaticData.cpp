/*
 * Reads one episode's fixed tuning from a data object and answers lookups on it. Plain fields fall
 * back to the value already held, the music tracks are copied into a fixed array, and the boss
 * number is turned into a creature-type bit as it is read, so users of the record compare bits and
 * not numbers.
 */
#include "game/flow/metagame/GM_MetaGameEpisodeStaticData.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_Object.h"
#include "game/flow/UT_Gather.h"

#include <algorithm>

namespace gmMetaGameEpisodeStaticDataImpl {

// "BossType" numbers 1 to 5: Skyrend, Galeth, Gravmaul, Hullox, Devourax.
constexpr std::uint64_t kBossTypeBits[] = {1ull << 27, 1ull << 26, 1ull << 28, 1ull << 31, 1ull << 29};
constexpr int kNoBoss = 0;

}  // namespace gmMetaGameEpisodeStaticDataImpl

std::uint64_t gmMetaGameEpisodeStaticData::BossTypeBits(int bossType) {
  using namespace gmMetaGameEpisodeStaticDataImpl;
  // Numbers start at 1 and the table at 0: number 3 reads entry 2, bit 28, Gravmaul. The 1 given
  // for no boss is bit 0, which matches no kind in gmMetaGameDifficultyData.
  if (bossType <= kNoBoss || bossType > static_cast<int>(std::size(kBossTypeBits))) return 1;
  return kBossTypeBits[bossType - 1];
}

// An entry the data did not fill is also 0, so a caller cannot tell it from a gate outside the
// range.
int gmMetaGameEpisodeStaticData::GetWarpGateMusicTrack(int gate) const {
  if (gate < 0 || gate >= c_warpGateCount) return 0;
  return m_warpGateMusicTrack[static_cast<std::size_t>(gate)];
}

void gmMetaGameEpisodeStaticData::Gather(const dbObject& object) {
  m_directoryName = utGather(object, "DirectoryName", m_directoryName);
  m_alternativeDirectoryName = utGather(object, "AlternativeDirectoryName", m_alternativeDirectoryName);
  m_hasAlternativeDirectory = utGather(object, "HasAlternativeDirectory", m_hasAlternativeDirectory);
  m_warpGates = utGather(object, "WarpGates", m_warpGates);
  m_gizmiteCount = utGather(object, "GizmiteCount", m_gizmiteCount);
  m_lorechipCount = utGather(object, "LorechipCount", m_lorechipCount);
  m_gizmiteUnlockCount = utGather(object, "GizmiteUnlockCount", m_gizmiteUnlockCount);
  if (dbData* tracks = object.GetData("WarpGateMusicTrack")) {
    // One entry per gate: those past the sixteenth are not kept.
    const int count = std::min(tracks->GetDataCountN(), c_warpGateCount);
    for (int gate = 0; gate < count; ++gate)
      m_warpGateMusicTrack[static_cast<std::size_t>(gate)] = tracks->GetDataLongN(gate);
  }
  m_name = utGather(object, "Name", m_name);
  // The number becomes the boss's bit; without the field the record keeps what it has.
  if (object.GetData("BossType") != nullptr)
    m_bossType = BossTypeBits(utGatherEnum(object, "BossType", gmMetaGameEpisodeStaticDataImpl::kNoBoss));
}
