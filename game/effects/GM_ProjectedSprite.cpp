/*
 * Creates projected spots and keeps the scorches among them on a doubly linked list, which each
 * joins at the tail when constructed and leaves when destroyed, so the list runs from oldest to
 * newest.
 */
#include "game/effects/GM_ProjectedSprite.h"

#include "game/flow/GM_CallRecord.h"

namespace {
class gmScorchSprite : public gmProjectedSprite {
 public:
  gmScorchSprite(float size, int intensity) : gmProjectedSprite(size, intensity) {
    m_scorch = true;
    LinkAsScorch();
  }
};
}  // namespace

gmProjectedSprite* gmProjectedSprite::s_firstScorch = nullptr;
gmProjectedSprite* gmProjectedSprite::s_lastScorch = nullptr;

gmProjectedSprite::~gmProjectedSprite() {
  // A plain spot was never put on the list, so it must not touch the list's ends.
  if (!m_scorch) return;
  (m_previous != nullptr ? m_previous->m_next : s_firstScorch) = m_next;
  (m_next != nullptr ? m_next->m_previous : s_lastScorch) = m_previous;
  m_next = m_previous = nullptr;
}

void gmProjectedSprite::LinkAsScorch() {
  m_previous = s_lastScorch;
  m_next = nullptr;
  (s_lastScorch != nullptr ? s_lastScorch->m_next : s_firstScorch) = this;
  // The tail moves last, because the line above still needs the old one.
  s_lastScorch = this;
}

gmProjectedSprite* gmProjectedSprite_CreateStandardSpot(float size, int intensity) {
  gmCallRecord::Note("gmProjectedSprite_CreateStandardSpot");
  return new gmProjectedSprite(size, intensity);
}

gmProjectedSprite* gmProjectedSprite_CreateScorch(float size, unsigned char intensity) {
  return new gmScorchSprite(size, intensity);
}
