// What the animation blocks of scene streams share: the "Version\t" and count lines they exchange with
// their own text label, and the checks a count read from a file must pass before anything is made for it.
#pragma once

class pkSerialiser;

// The text label, the value, a line end; returns the value read (or written).
int anSerialiseLabelledInt(pkSerialiser& s, const char* label, int value);
// Ends a block that more values follow: in text, the reader is brought to the next line's first value (the
// text reader stops right after the "}").
void anEndBlockBeforeValues(pkSerialiser& s, const char* name);
// The same for a block that its own reader has ended (a spline's): the next line's first value is reached.
void anValuesFollowBlock(pkSerialiser& s);
// Stops with the bad-data report naming `check` on a negative count.
void anCheckCount(pkSerialiser& s, int count, const char* check);
// Called before each announced item is read: stops with the bad-data report naming `check` when the block
// has ended (more items announced than it holds).
void anCheckItem(pkSerialiser& s, const char* check);
