#include "game/effects/decals/GM_ProjectedSprite.h"

#include "game/flow/executor/GM_CallRecord.h"

gmScorchSprite* gmScorchSprite::s_first = nullptr;
gmScorchSprite* gmScorchSprite::s_last = nullptr;

gmScorchSprite::gmScorchSprite(float size, int intensity) : gmProjectedSprite(size, intensity) {
  m_scorch = true;
  m_previous = s_last;
  (s_last != nullptr ? s_last->m_next : s_first) = this;
  s_last = this;
}

gmScorchSprite::~gmScorchSprite() {
  (m_previous != nullptr ? m_previous->m_next : s_first) = m_next;
  (m_next != nullptr ? m_next->m_previous : s_last) = m_previous;
}

gmProjectedSprite* gmProjectedSprite_CreateStandardSpot(float size, int intensity) {
  gmCallRecord::Note("gmProjectedSprite_CreateStandardSpot");
  return new gmProjectedSprite(size, intensity);
}

gmProjectedSprite* gmProjectedSprite_CreateScorch(float size, unsigned char intensity) {
  return new gmScorchSprite(size, intensity);
}
