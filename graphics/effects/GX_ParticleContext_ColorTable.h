// The colour stage of a particle pipeline: a table of colours resampled at the ten ninths of a particle's
// life.
#pragma once
#include "graphics/device/GX_Color.h"
#include "graphics/effects/GX_ParticleContext.h"

#include <cstddef>
#include <vector>

class gxxParticleContext_ColorTable : public gxxParticleContext {
 public:
  static constexpr int c_slotCount = 11;
  // The last slot index an entry can take (its place in the particle's life, in ninths).
  static constexpr int c_lastPosition = 9;

  gxxParticleContext_ColorTable();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;

  // New entries (from the current count up) sit at the last slot in cyan; lowering the count keeps the
  // entries. The table grows to hold what it is asked for; a negative count is fatal.
  void SetNumColors(int count);
  // Entry `index` at slot truncate(0.5 + 9 x position), the position clamped to 0..1; an index outside the
  // table is fatal.
  void SetColor(int index, float position, const gxColor& colour);
  int GetNumColors() const { return m_count; }
  int GetPosition(int index) const { return m_entries[static_cast<std::size_t>(index)].position; }
  // Slot k as uploaded last (red, green, blue, alpha, halved).
  const float* GetSlot(int k) const { return m_slots[k]; }

 private:
  struct Entry {
    int position;
    gxColor colour;
  };
  float m_slots[c_slotCount][4];
  int m_count;
  std::vector<Entry> m_entries;
  // The first three entries' colours, as reflected variables.
  gxColor m_reflected[3];
};
