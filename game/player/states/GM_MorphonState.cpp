/*
 * Wraps the virtual Do hooks of a state in two flag bits, so a derived state gets its frame passes
 * only between a start and a stop.
 */
#include "game/player/states/GM_MorphonState.h"

gmMorphonState::gmMorphonState(const char* name, gmMorphonData*) : m_name(name != nullptr ? name : "") {}

void gmMorphonState::Start(gmMorphonData& data) {
  if (IsActive()) return;
  // The flags go up before the hook, so DoStart already sees an active state in its first frame.
  m_flags |= c_flagActive | c_flagFirstFrame;
  DoStart(data);
}

void gmMorphonState::Stop(gmMorphonData& data) {
  if (!IsActive()) return;
  m_flags &= ~c_flagActive;
  DoStop(data);
}

void gmMorphonState::Update(gmMorphonData& data, float dt) {
  if (IsActive()) DoUpdate(data, dt);
}

void gmMorphonState::PostUpdate(gmMorphonData& data, float dt) {
  if (IsActive()) DoPostUpdate(data, dt);
  m_flags &= ~c_flagFirstFrame;
}

void gmMorphonState::PostPostUpdate(gmMorphonData& data, float dt) {
  if (IsActive()) DoPostPostUpdate(data, dt);
}

bool gmMorphonState::PulseGizmite(gmMorphonData& data, std::uint64_t id, std::uint32_t flags) {
  return AllowGizmite(data, id) && DoPulseGizmite(data, id, flags);
}

bool gmMorphonState::AllowGizmite(gmMorphonData& data, std::uint64_t id) {
  // DoAllowGizmite is asked only when the mask shares a bit with id.
  return (id & m_allowedGizmites) != 0 && DoAllowGizmite(data, id);
}
