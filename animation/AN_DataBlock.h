// What the animation blocks of scene streams share: the "Version\t" and count lines they exchange with
// their own text label, and the checks a count read from a file must pass before anything is made for it.
#pragma once

class pkSerialiser;

// The text label, the value, a line end; returns the value read (or written).
int anSerialiseLabelledInt(pkSerialiser& s, const char* label, int value);
// Stops with the bad-data report naming `check` on a negative count.
void anCheckCount(pkSerialiser& s, int count, const char* check);
// Called before each announced item is read: stops with the bad-data report naming `check` when the block
// has ended (more items announced than it holds).
void anCheckItem(pkSerialiser& s, const char* check);
