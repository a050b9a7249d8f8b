// The jet snipers' choice of a snipe node: a free node within range of a position whose aim node (a linked
// command node of hint word exactly 0x800, or that aim node's own aim node, whichever is nearer) lies
// nearest the position; the first of equal nodes wins, and none scoring at or beyond the range is taken.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>
#include <vector>

class gmCommandNode;

constexpr std::uint32_t c_snipeAimNodeHint = 0x800u;

// The node's first link that is an aim node; null when none is.
gmCommandNode* FirstAimNode(const gmCommandNode* node);
gmCommandNode* ChooseBestFreeNodeWithinRange(const std::vector<gmCommandNode*>& nodes, const gmCommandNode* excluded,
                                             const mlVector3D& position, float rangeSquared);
