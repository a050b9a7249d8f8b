// The level's birds: flocks read from the episode's fauna database, flapping where they fly.
// Stand-in: the sample flock of the disc's bird, below the static scene.
#pragma once

void gmBirdies_Startup(const char* directory);
void gmBirdies_Shutdown();
// The birds made by the last start-up.
int gmBirdies_GetBirdCount();
