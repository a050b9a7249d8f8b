#include "game/environment/GM_LensFilter.h"

#include <algorithm>

void gmLensFilter::SetColor(const float colour[4]) { std::copy(colour, colour + 4, m_colour); }

void gmLensFilter::Update(float dt) {
  // Never past the target, however long the frame.
  const float step = std::min(1.0f, std::max(0.0f, m_rate * dt));
  m_level += (m_target - m_level) * step;
}
