/*
 * Turns a short list of coloured entries into eleven evenly spaced slots and uploads them behind a
 * header quadword. Entries hold whole slot positions from 0 to 9, and each upload blends between
 * neighbouring entries to fill the slots. The first three colours exist twice, in the entries and
 * in the reflected variables, and the reflected copy wins at upload. Code that changes an early
 * entry must therefore change both.
 */
#include "graphics/effects/GX_ParticleContext_ColorTable.h"

#include "foundation/support/QOR_FatalError.h"

#include <algorithm>
#include <iterator>

namespace {

// The table's construction: red at the start, green half way, blue at the end, each half transparent.
const gxColor kTableColours[3] = {{1.0f, 0.0f, 0.0f, 0.5f}, {0.0f, 1.0f, 0.0f, 0.5f}, {0.0f, 0.0f, 1.0f, 0.5f}};
constexpr int kTablePositions[3] = {0, 5, 9};
const gxColor kNewEntryColour(0.0f, 1.0f, 1.0f, 1.0f);
// Slot colours are uploaded at half their value.
constexpr float kSlotScale = 0.5f;

}  // namespace

gxxParticleContext_ColorTable::gxxParticleContext_ColorTable()
    : m_count(3), m_reflected{kTableColours[0], kTableColours[1], kTableColours[2]} {
  for (auto& slot : m_slots) std::fill(std::begin(slot), std::end(slot), 0.0f);
  m_entries.resize(3);
  for (int i = 0; i < 3; ++i) m_entries[static_cast<std::size_t>(i)] = {kTablePositions[i], kTableColours[i]};
  // One header quadword plus eleven slots makes twelve.
  SetContextSizeInBytes(12 * 16);
}

void gxxParticleContext_ColorTable::DoRegisterMemberVariables() {
  RegisterMemberVariable("Color0", m_reflected[0], m_reflected[0]);
  RegisterMemberVariable("Color1", m_reflected[1], m_reflected[1]);
  RegisterMemberVariable("Color2", m_reflected[2], m_reflected[2]);
}

void gxxParticleContext_ColorTable::SetNumColors(int count) {
  if (count < 0) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("Colour table: %d colours asked for\n", count));
    qorFatalErrorMinimal();
  }
  if (static_cast<std::size_t>(count) > m_entries.size()) m_entries.resize(static_cast<std::size_t>(count));
  // Entries from the old count up are reset even if they survived an earlier lowering: going from
  // 3 to 1 and back to 3 turns entries 1 and 2 cyan. The reflected colour is reset too, since the
  // next upload would otherwise bring the old colour back.
  for (int i = m_count; i < count; ++i) {
    m_entries[static_cast<std::size_t>(i)] = {c_lastPosition, kNewEntryColour};
    if (i < 3) m_reflected[i] = kNewEntryColour;
  }
  m_count = count;
}

void gxxParticleContext_ColorTable::SetColor(int index, float position, const gxColor& colour) {
  // The index is checked against the stored entries, which can outnumber the current count after
  // the count was lowered.
  if (index < 0 || static_cast<std::size_t>(index) >= m_entries.size()) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("Colour table: entry %d outside the table of %d\n",
                                                                index, static_cast<int>(m_entries.size())));
    qorFatalErrorMinimal();
  }
  // Positions outside the particle's life would name slots the table does not have.
  const float p = std::clamp(position, 0.0f, 1.0f);
  // Adding a half before truncating rounds to the nearest slot: 0.25 gives 2.75 and so slot 2,
  // while 0.5 gives 5.0 and so slot 5.
  m_entries[static_cast<std::size_t>(index)] = {static_cast<int>(0.5f + 9.0f * p), colour};
  if (index < 3) m_reflected[index] = colour;
}

void gxxParticleContext_ColorTable::UploadContext(void* destination) {
  // The reflected colours of the first three entries are the ones effect data may have written.
  for (int i = 0; i < std::min(3, static_cast<int>(m_entries.size())); ++i)
    m_entries[static_cast<std::size_t>(i)].colour = m_reflected[i];
  // The first segment starts at slot 0 whatever position the first entry holds. With fewer than
  // two entries no segment runs, and the slots keep their earlier values.
  int p = 0;
  for (int i = 0; i + 1 < m_count; ++i) {
    const Entry& from = m_entries[static_cast<std::size_t>(i)];
    const Entry& to = m_entries[static_cast<std::size_t>(i + 1)];
    const int q = std::clamp(to.position, 0, c_lastPosition);
    // Both ends are included, so a shared slot is written twice and the later segment has the last
    // word. With entries at 0 and 5, slot 2 gets f = 0.4; red to green at alpha 0.5 then stores
    // (0.3, 0.2, 0, 0.25) after halving.
    for (int k = std::max(p, 0); k <= q; ++k) {
      // A segment of no length takes the later entry's colour.
      const float f = q == p ? 1.0f : static_cast<float>(k - p) / static_cast<float>(q - p);
      float* slot = m_slots[k];
      slot[0] = kSlotScale * ((1.0f - f) * from.colour.r + f * to.colour.r);
      slot[1] = kSlotScale * ((1.0f - f) * from.colour.g + f * to.colour.g);
      slot[2] = kSlotScale * ((1.0f - f) * from.colour.b + f * to.colour.b);
      slot[3] = kSlotScale * ((1.0f - f) * from.colour.a + f * to.colour.a);
      // Slot 10 repeats slot 9, so the table has a valid neighbour after its last position.
      if (k == c_lastPosition) std::copy(slot, slot + 4, m_slots[c_slotCount - 1]);
    }
    p = q;
  }
  gxxSetBlockQuadword(destination, 0, 9.0f, 0.0f, 0.0f, 0.0f);
  for (int k = 0; k < c_slotCount; ++k)
    gxxSetBlockQuadword(destination, 1 + k, m_slots[k][0], m_slots[k][1], m_slots[k][2], m_slots[k][3]);
}
