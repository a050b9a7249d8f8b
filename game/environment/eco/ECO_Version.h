// The labelled version that opens the forest's quadtree, node and sprite-group blocks.
#pragma once

class pkSerialiser;

// Label "Version:", the version (`current` when writing), a line end. False, with the block left, when the
// version read is newer than `current`: its reader skips the block.
bool ecoSerialiseBlockVersion(pkSerialiser& s, int current, int& version);
