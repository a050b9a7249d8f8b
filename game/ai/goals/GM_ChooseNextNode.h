// The patrols' random step along a command node's links: a node is free when no creature holds it and it is
// not kept for a bunker.
#pragma once

class gmCommandNode;

bool IsCommandNodeFree(const gmCommandNode* node);
// A random free link of the node, drawn again until a free one comes; null when none is free.
gmCommandNode* ChooseNextNode(gmCommandNode* node);
