// What the animation scene nodes (prototypes, source sets, actors) share when the scene graph copies and
// optimises them: the "_copy" suffix of copies looked up by name, and optimisation that keeps the subtree's
// node structure.
#pragma once
#include "foundation/support/QOR_String.h"

class gxSceneNode;
class gxSceneOptimiserInfo;

// Clone option 4: copies of nodes that are looked up by name take the suffix.
inline constexpr int anCloneOptionRenameCopies = 4;
inline constexpr const char* anCopySuffix = "_copy";

// True when the scene graph's default clone options rename copies.
bool anCopiesAreRenamed();
// The name plus "_copy" when copies are renamed, the name itself otherwise.
qorString anCopyName(const char* name);
// Renames the node's copy when copies are renamed; its other flags stay as they were.
void anRenameCopy(gxSceneNode& copy);
// Optimises the node's own data (gxSceneNode::Optimise) with a copy of the information whose structure-
// changing options (4, 0x400000, 0x800000) are cleared (always, or only when option 4 is set); the copy's
// results are written back. Returns the options the node was optimised with.
unsigned int anOptimiseKeepingStructure(gxSceneNode& node, gxSceneOptimiserInfo& info, bool always);
