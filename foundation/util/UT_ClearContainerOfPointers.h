// Frees every block a vector of untyped pointers holds and empties it, keeping its storage.
#pragma once
#include <vector>

void qorClearContainerOfPointers(std::vector<void*>& pointers);
