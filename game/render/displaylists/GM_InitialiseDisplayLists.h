// Gives the nodes of a newly loaded model their display lists: the index of the model (30 keeps the nodes'
// own), the sky under a sky container in list 15, meshes with translucent elements in the sorted lists or
// with a selective element behaviour, and effect groups in list 21 without depth writes. The last sky
// container made goes to the scene tree's Sky partition (it stays in the model without a scene-tree manager).
#pragma once

class gxSceneNode;

void gmInitialiseDisplayLists(gxSceneNode& root, int displayList, bool translucencyToSortedLists);
