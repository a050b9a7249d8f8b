// A count read from a scene block: readable, not negative, and not more items of at least `minimumBytes`
// each than the bytes left in the stream (when its length is known). Anything else stops the program
// through the scene-data fault, naming the file, the offset and `what`.
#pragma once

class pkSerialiser;

void gmCheckSceneDataCount(pkSerialiser& s, int count, int minimumBytes, const char* what);
