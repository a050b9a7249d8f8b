/*
 * Lays the render-state blocks of all the entries out in one array: the entries are sorted by
 * name, their block counts summed, and then each entry's initialiser runs over its own stretch of
 * slots.
 */
#include "game/render/renderstates/GM_RenderStateBlockArchive.h"

#include <algorithm>
#include <cstring>

gmRenderStateBlockArchive* gmRenderStateBlockArchive::s_instance = nullptr;

gmRenderStateBlockArchive::gmRenderStateBlockArchive(std::vector<Entry> entries) {
  s_instance = this;
  m_entries.reserve(kReservedEntries);
  m_entries = std::move(entries);
  std::stable_sort(m_entries.begin(), m_entries.end(),
                   [](const Entry& a, const Entry& b) { return std::strcmp(a.record->name, b.record->name) < 0; });
  for (const Entry& entry : m_entries) m_blockCount += entry.blockCount;
  m_blocks = new gmGenericInterfaceReduced_RenderStateBlock[static_cast<std::size_t>(m_blockCount)];
  int at = 0;
  for (const Entry& entry : m_entries) {
    // With block counts 2 and 3, the second entry fills array slots 2 to 4 but is passed indices 0
    // to 2.
    for (int i = 0; i < entry.blockCount; ++i) entry.initialise(m_blocks[at++], i);
  }
}

gmRenderStateBlockArchive::~gmRenderStateBlockArchive() {
  delete[] m_blocks;
  m_entries.clear();
  if (s_instance == this) s_instance = nullptr;
}
