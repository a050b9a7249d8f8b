/*
 * Fills one difficulty level's tuning from a data object and picks a health multiplier from a
 * creature's type bits. Gather hands each member's present value to the reader as the fallback, so
 * the members' initial values serve as defaults.
 */
#include "game/flow/metagame/GM_MetaGameDifficultyData.h"

#include "game/flow/UT_Gather.h"

void gmMetaGameDifficultyData::Gather(const dbObject& object) {
  m_hitPredictionErrorScale = utGather(object, "HitPredictionErrorScale", m_hitPredictionErrorScale);
  m_hitPredictionErrorDistanceMaxScale =
      utGather(object, "HitPredictionErrorDistanceMaxScale", m_hitPredictionErrorDistanceMaxScale);
  m_healthMultiplierMinion = utGather(object, "HealthMultiplier_Minion", m_healthMultiplierMinion);
  m_healthMultiplierSkyrend = utGather(object, "HealthMultiplier_Skyrend", m_healthMultiplierSkyrend);
  m_healthMultiplierGaleth = utGather(object, "HealthMultiplier_Galeth", m_healthMultiplierGaleth);
  m_healthMultiplierHullox = utGather(object, "HealthMultiplier_Hullox", m_healthMultiplierHullox);
  m_healthMultiplierGravmaul = utGather(object, "HealthMultiplier_Gravmaul", m_healthMultiplierGravmaul);
  m_healthMultiplierDevourax = utGather(object, "HealthMultiplier_Devourax", m_healthMultiplierDevourax);
}

// The tests run in a fixed order and the first match wins, so bits 10 and 27 set together give the
// minion multiplier, not Skyrend's. The multipliers start at 0, so a matched kind whose field was
// never read gives 0; the 1.0 is only for bits that match no kind.
float gmMetaGameDifficultyData::GetHealthMultiplier(std::uint64_t typeBits) const {
  if ((typeBits & c_minionTypeBits) != 0) return m_healthMultiplierMinion;
  if ((typeBits & c_skyrendTypeBit) != 0) return m_healthMultiplierSkyrend;
  if ((typeBits & c_galethTypeBit) != 0) return m_healthMultiplierGaleth;
  if ((typeBits & c_hulloxTypeBit) != 0) return m_healthMultiplierHullox;
  if ((typeBits & c_gravmaulTypeBit) != 0) return m_healthMultiplierGravmaul;
  if ((typeBits & c_devouraxTypeBit) != 0) return m_healthMultiplierDevourax;
  return 1.0f;
}
