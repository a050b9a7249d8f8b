// Culls a shared model at one object's transform: the detail level's view distance clips it, and the model's
// own transform comes back afterwards (an identity one as a hair above the origin, so that the node keeps a
// transform of its own). Returns whether anything was queued for drawing.
#pragma once
#include <functional>

class gxSceneNode;
class mlTransform;

bool gmIncidentalDrawAt(gxSceneNode& node, const mlTransform& transform, int lodIndex,
                        const std::function<void()>& beforeCull = {});

// Gives every node of the tree the display-list index.
void gmIncidentalSetDisplayListTree(gxSceneNode& node, int index);
