// Which of the robot's effect instances a level needs: by the companions attached to the character and those
// placed in the episode's level (so that a companion picked up later finds its effects), the instances of each
// companion's effects; and which melee hit nodes get a fist-glow ("enhance") effect: those named with "Hand",
// the first of each name.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class gmMorphonGraphicFXSet {
 public:
  // The effect names of the instances to make, in order (two names for the two contrails, boosts and boosters;
  // "Player Ripple", the wake, is always made apart from these).
  static std::vector<std::string> Instances(std::uint64_t ids, int episode);
  // Per melee hit node: whether its record gets the enhance instance.
  static std::vector<bool> EnhanceNodes(const std::vector<std::string>& hitNodes);
};
