// A count read from a scene block: readable, not negative and not above the most the class can hold
// (`maximum`). Anything else stops the program through the scene-data fault, naming the file, the offset and
// `what`, before anything is sized by it.
#pragma once

class pkSerialiser;

void gmCheckSceneDataCount(pkSerialiser& s, int count, int maximum, const char* what);
