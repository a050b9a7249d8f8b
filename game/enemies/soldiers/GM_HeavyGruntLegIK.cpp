#include "game/enemies/soldiers/GM_HeavyGruntLegIK.h"

#include <algorithm>
#include <cmath>

namespace {

// The angle at `a` of a triangle whose sides are a, b (the ones meeting there) and c (the one facing it).
float AngleBetween(float a, float b, float c) {
  const float cosine = (a * a + b * b - c * c) / (2.0f * a * b);
  return std::acos(std::clamp(cosine, -1.0f, 1.0f));
}

}  // namespace

gmHeavyGruntLegIK::Solution gmHeavyGruntLegIK::Solve(float thigh, float shin, const float lowering[c_legCount]) {
  Solution s;
  if (!(thigh > 0.0f) || !(shin > 0.0f)) return s;
  const float straight = thigh + shin;
  const float shortest = std::max(c_shortestReach * straight, std::fabs(thigh - shin));
  s.hipDrop = std::max({0.0f, lowering[0], lowering[1]});
  // The hips may not come down further than the higher foot lets its leg bend.
  s.hipDrop = std::min(s.hipDrop, straight - shortest + std::min(lowering[0], lowering[1]));
  s.hipDrop = std::max(s.hipDrop, 0.0f);
  for (int leg = 0; leg < c_legCount; ++leg) {
    const float reach = std::clamp(straight - s.hipDrop + lowering[leg], shortest, straight);
    s.reach[leg] = reach;
    // The knee's inner angle, and the thigh's angle off the hip-to-ankle line.
    const float knee = AngleBetween(thigh, shin, reach);
    s.kneeBend[leg] = 3.14159265f - knee;
    s.thighSwing[leg] = AngleBetween(thigh, reach, shin);
  }
  return s;
}

void gmHeavyGruntLegIK::AnkleOf(float thigh, float shin, float thighSwing, float kneeBend, float& forward,
                                float& up) {
  // The thigh hangs down, swung forwards; the shin hangs from the knee, bent back by the knee's bend.
  const float kneeForward = thigh * std::sin(thighSwing);
  const float kneeUp = -thigh * std::cos(thighSwing);
  const float shinAngle = thighSwing - kneeBend;
  forward = kneeForward + shin * std::sin(shinAngle);
  up = kneeUp - shin * std::cos(shinAngle);
}
