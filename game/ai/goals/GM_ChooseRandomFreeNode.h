// The jet lasers' random choice of a patrol node: from a random place in the list, the first node that is
// neither the excluded one nor allocated to a creature; a list of one node gives that node only when none is
// excluded (it is not tested for allocation); null when no node qualifies.
#pragma once
#include <vector>

class gmCommandNode;

gmCommandNode* ChooseRandomFreeNode(const std::vector<gmCommandNode*>& nodes, const gmCommandNode* excluded);
