// How the heavy soldier plants its two feet on sloping ground: each foot is to come down (or up) by its own
// correction from where its leg's pose puts it. A leg cannot reach further than straight, so the hips come
// down by the larger of the two lowerings (none while both feet rise); each leg then reaches from the lowered
// hips to its foot's new place by bending at the knee, the thigh swinging forwards and the shin back so that
// the ankle stays under the hip. Both legs are two bones, thigh and shin, of the given lengths.
#pragma once

class gmHeavyGruntLegIK {
 public:
  static constexpr int c_legCount = 2;
  // A leg bends no further than this fraction of its straight length (the knee keeps some room).
  static constexpr float c_shortestReach = 0.35f;

  struct Solution {
    // How far the hips come down.
    float hipDrop = 0.0f;
    // Per leg: the distance from hip to ankle, the thigh's forward swing and the knee's bend (radians, 0 for a
    // straight leg).
    float reach[c_legCount] = {};
    float thighSwing[c_legCount] = {};
    float kneeBend[c_legCount] = {};
  };

  // `lowering[i]`: how far leg i's foot is to come down from its pose (negative: up).
  static Solution Solve(float thigh, float shin, const float lowering[c_legCount]);
  // The ankle's place, in the hip's frame (X forwards, Z up), for a thigh swing and a knee bend.
  static void AnkleOf(float thigh, float shin, float thighSwing, float kneeBend, float& forward, float& up);
};
