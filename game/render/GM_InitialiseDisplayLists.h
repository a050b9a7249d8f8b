// The display lists a model's nodes are drawn into.
// Stand-in: the scene is still drawn in one list; the index is not applied yet.
#pragma once

class gxSceneNode;

void gmInitialiseDisplayLists(gxSceneNode& node, int displayList, bool recurse);
