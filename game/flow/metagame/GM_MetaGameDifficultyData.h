// The fixed tuning of one difficulty level: the aim prediction of the enemies and the health multipliers
// of the ordinary enemies and of each boss. Read from a "Difficulty" object of "MetaGame.tdb".
#pragma once
#include <cstdint>

class dbObject;

class gmMetaGameDifficultyData {
 public:
  // The creature-type bits of the ordinary enemy types (bits 10 to 19, 24, 32, 33 and 34) and of the bosses.
  static constexpr std::uint64_t c_minionTypeBits = 0x7010FFC00ull;
  static constexpr std::uint64_t c_galethTypeBit = 1ull << 26;
  static constexpr std::uint64_t c_skyrendTypeBit = 1ull << 27;
  static constexpr std::uint64_t c_gravmaulTypeBit = 1ull << 28;
  static constexpr std::uint64_t c_devouraxTypeBit = 1ull << 29;
  static constexpr std::uint64_t c_hulloxTypeBit = 1ull << 31;

  void Gather(const dbObject& object);

  // The multiplier of the first kind the bits name (ordinary enemies, then Skyrend, Galeth, Hullox,
  // Gravmaul, Devourax); 1.0 for none of them.
  float GetHealthMultiplier(std::uint64_t typeBits) const;

  float m_hitPredictionErrorScale = 1.0f;
  float m_hitPredictionErrorDistanceMaxScale = 1.0f;
  float m_healthMultiplierMinion = 0.0f;
  float m_healthMultiplierSkyrend = 0.0f;
  float m_healthMultiplierGaleth = 0.0f;
  float m_healthMultiplierHullox = 0.0f;
  float m_healthMultiplierGravmaul = 0.0f;
  float m_healthMultiplierDevourax = 0.0f;
};
