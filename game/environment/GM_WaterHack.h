// The ecosystem's container node under the water.
#pragma once

class gxSceneNode;

// A new empty container node; the caller owns it.
gxSceneNode* gmWaterHack_CreateEcoContainer();
