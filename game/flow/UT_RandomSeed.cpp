/*
 * Picks a level's seed and writes or steps it in the shared generator's word, whose address is
 * asked for anew on each call. Without that word, SeedRandomGenerator stores nothing, so the
 * fallback word is not reseeded.
 */
#include "game/flow/UT_RandomSeed.h"

#include "foundation/support/QOR_CurrentDateAndTime.h"
#include "game/flow/UT_GameConfig.h"

namespace utRandomSeedImpl {

constexpr int kFromClock = -1;
constexpr int kDefault = 0;
constexpr unsigned int kDefaultSeed = 1234;

utRandomSeedWord s_seedWord = nullptr;
std::uint32_t s_ownWord = kDefaultSeed;

}  // namespace utRandomSeedImpl

unsigned int GetRandomSeed() {
  using namespace utRandomSeedImpl;
  // A missing label reads as 0 and so also gives 1234.
  const int configured = utGameConfig::GetInteger(utGameConfig::GetIndexForLabel("randomSeed"));
  if (configured == kDefault) return kDefaultSeed;
  if (configured != kFromClock) return static_cast<unsigned int>(configured);
  const qorCurrentDateAndTime now;
  const unsigned int days = static_cast<unsigned int>(now.month) * 31u + static_cast<unsigned int>(now.day);
  // Counts seconds with 31 days to each month: month 1, day 2, 01:00:00 is 33 days and 1 hour, or
  // 2854800.
  return ((days * 24u + static_cast<unsigned int>(now.hour)) * 60u + static_cast<unsigned int>(now.minute)) * 60u +
         static_cast<unsigned int>(now.second);
}

void SetRandomSeedWord(utRandomSeedWord source) {
  utRandomSeedImpl::s_seedWord = source;
}

bool SeedRandomGenerator() {
  std::uint32_t* seed = utRandomSeedImpl::s_seedWord != nullptr ? utRandomSeedImpl::s_seedWord() : nullptr;
  if (seed == nullptr) return false;
  *seed = GetRandomSeed();
  return true;
}

std::uint32_t StepRandomSeed() {
  std::uint32_t* seed = utRandomSeedImpl::s_seedWord != nullptr ? utRandomSeedImpl::s_seedWord() : nullptr;
  if (seed == nullptr) seed = &utRandomSeedImpl::s_ownWord;
  *seed = *seed * 1664525u + 1013904223u;
  // Unsigned arithmetic wraps at 32 bits; 1234 steps to 3067928073.
  return *seed;
}
