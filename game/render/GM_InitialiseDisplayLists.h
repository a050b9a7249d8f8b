// Gives the nodes of a newly loaded model their display lists: the index of the model (30 keeps the nodes'
// own), the sky under a sky container in list 15, meshes with translucent elements in the sorted lists or
// with a selective element behaviour, and effect groups in list 21 without depth writes.
#pragma once

class gxSceneNode;

void gmInitialiseDisplayLists(gxSceneNode& root, int displayList, bool translucencyToSortedLists);

// Where the last sky container a model made is taken to (the scene tree's sky partition); unset, the container
// stays in the model.
extern void (*g_gmAttachSkyContainer)(gxSceneNode* container);
