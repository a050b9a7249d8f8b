// A reader that walks any serialiser file without knowing its classes: blocks are entered, skipped or left
// from their middle, and items are read as values of changing types, so that every serialiser operation
// meets the data.
#pragma once

class pkSerialiser;

void fzWalkSerialiser(pkSerialiser& serialiser);
