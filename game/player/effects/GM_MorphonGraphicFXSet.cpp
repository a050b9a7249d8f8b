/*
 * Turns the companion bits and the episode number into a flat list of effect names, one entry per
 * instance to make, and marks the melee hit nodes that get a glow. Both functions depend only on
 * their arguments. The list keeps the order of the tests below, not that of the bit numbers.
 */
#include "game/player/effects/GM_MorphonGraphicFXSet.h"

#include <algorithm>
#include <cctype>

namespace gmMorphonGraphicFXSetImpl {
constexpr int c_jetPackEpisode = 7;

// The one is widened to 64 bits before the shift because bits such as 46 lie beyond a 32-bit int.
bool Has(std::uint64_t ids, int bit) { return (ids & (std::uint64_t(1) << bit)) != 0; }

bool NamesAHand(const std::string& name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("hand") != std::string::npos;
}
}  // namespace gmMorphonGraphicFXSetImpl

std::vector<std::string> gmMorphonGraphicFXSet::Instances(std::uint64_t ids, int episode) {
  using namespace gmMorphonGraphicFXSetImpl;
  std::vector<std::string> names;
  if (Has(ids, 24)) names.insert(names.end(), 2, "Glide Contrail");
  if (Has(ids, 23)) names.emplace_back("ElectroField Impact");
  if (Has(ids, 45)) names.emplace_back("Revive");
  if (Has(ids, 35)) names.emplace_back("Vitrion Shield Effect");
  if (Has(ids, 33)) names.emplace_back("Vitrion Screen Effect");
  if (Has(ids, 40)) names.emplace_back("Reflection Shield Effect");
  if (Has(ids, 46)) {
    names.insert(names.end(), 2, "Boost Jump");
    names.emplace_back("Boost Jump Smoke");
  }
  // Either bit brings the same three names, and both together still bring them once.
  if (Has(ids, 37) || Has(ids, 32)) {
    names.emplace_back("Melee Enhance Effect");
    names.emplace_back("Melee Swing Effect");
    names.emplace_back("Melee Impact Effect");
  }
  if (Has(ids, 25) && episode == c_jetPackEpisode) names.insert(names.end(), 2, "Ultimate Glide Booster Lower");
  return names;
}

std::vector<bool> gmMorphonGraphicFXSet::EnhanceNodes(const std::vector<std::string>& hitNodes) {
  std::vector<bool> enhanced(hitNodes.size(), false);
  for (std::size_t i = 0; i < hitNodes.size(); ++i) {
    // Names are compared with case here, unlike in the hand test: HandL, handL, HandL gives true,
    // true, false.
    const bool earlier =
        std::find(hitNodes.begin(), hitNodes.begin() + static_cast<std::ptrdiff_t>(i), hitNodes[i]) !=
        hitNodes.begin() + static_cast<std::ptrdiff_t>(i);
    enhanced[i] = gmMorphonGraphicFXSetImpl::NamesAHand(hitNodes[i]) && !earlier;
  }
  return enhanced;
}
