// The ocean's parent node: an ecosystem container (gmEcoContainer), so that the ocean hides with the outside
// world.
#pragma once

class gxSceneNode;

// A new empty container node; the caller owns it.
gxSceneNode* gmWaterHack_CreateEcoContainer();
