// The seed of the game's random generator at each level start, from the game configuration's "randomSeed":
// -1 from the console's clock (month, day and time of day, not the year), 0 for 1234, any other value as
// it stands.
#pragma once

unsigned int GetRandomSeed();
