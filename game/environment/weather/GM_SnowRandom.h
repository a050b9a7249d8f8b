// The snow's own random fractions: (draw mod 10000) / 10000 from a generator of its own (seed 1234), so that
// the snow is laid out alike in every run.
#pragma once

float gmSnowRandom();
// Starts the snow's generator again (a new snow is laid out as the first was).
void gmSnowRandomReset();
