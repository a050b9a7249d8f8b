/*
 * Keeps the chosen character's Vitrion and juice gauges and answers which Gizmites are linked,
 * switching to a fixed set in the final episode. SetHeliant and ResetData fill the gauges from the
 * tuning; Update then drains or refills them with the elapsed time. A level and its fraction
 * change together, because the connection and hurt tests read the fraction. Tuning, bonuses,
 * episode and progress are fetched through gmMetaGame at each use.
 */
#include "game/flow/metagame/GM_MetaGameHeliantData.h"

#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameBonusModifiers.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"

#include <algorithm>

namespace gmMetaGameHeliantDataImpl {

// The Gizmite every character has linked when the progress is cleared.
constexpr std::uint64_t kFirstGizmite = 1;
// ClearData uses this for levels and maxima alike, as no character is left whose tuning could be
// read.
constexpr float kClearedGauge = 100.0f;
// The juice refills by this share of the Vitrion maximum each second.
constexpr float kJuiceRefillSeconds = 30.0f;

// A maximum of 0 gives 0 instead of a division by zero.
float Fraction(float level, float maximum) {
  return maximum != 0.0f ? level / maximum : 0.0f;
}

bool InFinalEpisode() {
  return gmMetaGame::GetEpisodeData()->GetEpisode() == gmMetaGameHeliantData::c_finalEpisode;
}

}  // namespace gmMetaGameHeliantDataImpl

// Hands the slot back so that callers can check and index in one expression; the call name goes
// into the fatal message.
int gmMetaGameHeliantData::SlotIndex(int slot, const char* call) {
  if (slot < 0 || slot >= c_slotCount) gmMetaGame::FatalIndex(call, "Gizmite slot", slot);
  return slot;
}

// c_noHeliant is also out of range here, so ClearData is the way back to no character. The
// character is stored before FillGauges, which looks the tuning up by it.
void gmMetaGameHeliantData::SetHeliant(unsigned short heliant) {
  if (heliant >= c_heliantCount) gmMetaGame::FatalIndex("SetHeliant", "character", heliant);
  m_heliant = heliant;
  m_sidekickConnected = false;
  m_fightingBoss = false;
  FillGauges();
}

void gmMetaGameHeliantData::ResetData() {
  m_sidekickConnected = false;
  FillGauges();
}

// A health of 100 with a multiplier of 1.2 gives a maximum and level of 120; juice takes no bonus.
// Without tuning the previous maxima stay. Links changed later affect the maximum at the next
// fill.
void gmMetaGameHeliantData::FillGauges() {
  const gmMetaGameHeliantStaticData* tuning = gmMetaGame::GetStaticData()->GetHeliantStaticData(m_heliant);
  if (tuning != nullptr) {
    m_vitrionMaximum = tuning->m_health * gmMetaGame::GetBonusModifiers()->GetHealthBonusMultiplier();
    m_juiceMaximum = tuning->m_sidekickJuice;
  }
  m_vitrionLevel = m_vitrionMaximum;
  m_vitrionFraction = 1.0f;
  m_juiceLevel = m_juiceMaximum;
  m_juiceFraction = 1.0f;
}

void gmMetaGameHeliantData::ClearData() {
  using namespace gmMetaGameHeliantDataImpl;
  m_heliant = c_noHeliant;
  m_sidekickConnected = false;
  m_fightingBoss = false;
  m_vitrionLevel = m_vitrionMaximum = kClearedGauge;
  m_juiceLevel = m_juiceMaximum = kClearedGauge;
  m_vitrionFraction = m_juiceFraction = 1.0f;
  for (auto& slots : m_gizmites) {
    slots.fill(0);
    slots[0] = kFirstGizmite;
  }
  m_finalEpisodeGizmites = c_finalEpisodeGizmites;
}

// The final episode is tested before the character, so its set is returned even when no character
// is chosen.
std::uint64_t gmMetaGameHeliantData::GetAttachedGizmite(int slot) const {
  const int index = SlotIndex(slot, "GetAttachedGizmite");
  if (gmMetaGameHeliantDataImpl::InFinalEpisode()) return m_finalEpisodeGizmites[static_cast<std::size_t>(index)];
  if (m_heliant >= c_heliantCount) return 0;
  return m_gizmites[m_heliant][static_cast<std::size_t>(index)];
}

// Joins the slots' bits with OR, so empty slots add nothing and the slot order is lost.
std::uint64_t gmMetaGameHeliantData::GetAttachedGizmites() const {
  std::uint64_t set = 0;
  for (int slot = 0; slot < c_slotCount; ++slot) set |= GetAttachedGizmite(slot);
  return set;
}

std::uint64_t gmMetaGameHeliantData::GetAttachedGizmiteUI(int slot) const {
  const int index = SlotIndex(slot, "GetAttachedGizmiteUI");
  if (m_heliant >= c_heliantCount) return 0;
  return m_gizmites[m_heliant][static_cast<std::size_t>(index)];
}

// Writes the character's own slots; during the final episode GetAttachedGizmite goes on returning
// the fixed set.
void gmMetaGameHeliantData::AttachGizmite(int slot, std::uint64_t id) {
  const int index = SlotIndex(slot, "AttachGizmite");
  if (m_heliant >= c_heliantCount) gmMetaGame::FatalIndex("AttachGizmite", "character", m_heliant);
  m_gizmites[m_heliant][static_cast<std::size_t>(index)] = id;
}

void gmMetaGameHeliantData::DettachGizmite(int slot) {
  const int index = SlotIndex(slot, "DettachGizmite");
  if (m_heliant >= c_heliantCount) gmMetaGame::FatalIndex("DettachGizmite", "character", m_heliant);
  m_gizmites[m_heliant][static_cast<std::size_t>(index)] = 0;
}

bool gmMetaGameHeliantData::IsSidekickAvailable() const {
  return gmMetaGame::GetProgressData()->GetSidekickAvailable() && !gmMetaGameHeliantDataImpl::InFinalEpisode();
}

// Connecting needs more juice than staying connected, which prevents flicker near empty: with a
// maximum of 100, a level of 25 is refused and 40 accepted, and later calls succeed while anything
// is left. A refusal does not disconnect.
bool gmMetaGameHeliantData::ConnectSidekick() {
  if (!IsSidekickAvailable()) return false;
  const bool enough = m_sidekickConnected ? m_juiceLevel > 0.0f : m_juiceFraction > c_sidekickConnectFraction;
  if (!enough) return false;
  m_sidekickConnected = true;
  return true;
}

bool gmMetaGameHeliantData::DisconnectSidekick() {
  m_sidekickConnected = false;
  return true;
}

void gmMetaGameHeliantData::SetVitrionLevel(float level) {
  // The upper bound is raised to at least 0 because std::clamp is undefined when its bounds are
  // reversed.
  m_vitrionLevel = std::clamp(level, 0.0f, std::max(m_vitrionMaximum, 0.0f));
  m_vitrionFraction = gmMetaGameHeliantDataImpl::Fraction(m_vitrionLevel, m_vitrionMaximum);
}

void gmMetaGameHeliantData::SetJuiceLevel(float level) {
  m_juiceLevel = std::clamp(level, 0.0f, std::max(m_juiceMaximum, 0.0f));
  m_juiceFraction = gmMetaGameHeliantDataImpl::Fraction(m_juiceLevel, m_juiceMaximum);
}

void gmMetaGameHeliantData::IncrementVitrionLevel(float amount) {
  SetVitrionLevel(m_vitrionLevel + amount);
}

// Taking 25 from a level of 10 leaves 0; the mission status changes in the next Update, not here.
void gmMetaGameHeliantData::DecrementVitrionLevel(float amount) {
  SetVitrionLevel(m_vitrionLevel - amount);
}

void gmMetaGameHeliantData::Update(float dt) {
  using namespace gmMetaGameHeliantDataImpl;
  if (m_heliant == c_noHeliant) return;
  gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  // Tested before this call's drain, so a gauge emptied below is reported one update later.
  // Requiring the playing status keeps any other status from being overwritten.
  if (m_vitrionLevel <= 0.0f && episode->GetMissionStatus() == gmMetaGameEpisodeData::c_statusPlaying)
    episode->SetMissionStatus(gmMetaGameEpisodeData::c_statusOutOfEnergy);
  if (m_sidekickConnected) {
    const gmMetaGameHeliantStaticData* tuning = gmMetaGame::GetStaticData()->GetHeliantStaticData(m_heliant);
    if (tuning != nullptr) {
      // Compares fractions: a threshold of 0.25 selects the hurt rate at a quarter of the gauge or
      // less.
      const float rate = m_vitrionFraction <= tuning->m_sidekickHurtPercentage ? tuning->m_sidekickDrainRateHurt
                                                                               : tuning->m_sidekickDrainRate;
      SetVitrionLevel(m_vitrionLevel - dt * rate);
    }
  } else {
    // The refill is scaled by the Vitrion maximum, not the juice maximum: with 120, half a second
    // adds 0.5 / 30 * 120 = 2.
    m_juiceLevel =
        std::clamp(m_juiceLevel + dt / kJuiceRefillSeconds * m_vitrionMaximum, 0.0f, std::max(m_juiceMaximum, 0.0f));
    m_juiceFraction = Fraction(m_juiceLevel, m_juiceMaximum);
  }
}
