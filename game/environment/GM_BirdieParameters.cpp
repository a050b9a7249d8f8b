#include "game/environment/GM_BirdieParameters.h"

gmBirdieParameters g_birdieParameters = {
    50.0f,   // maximum speed
    4.0f,    // acceleration factor
    250.0f,  // field of view
    true,    // flag
    25.0f,   // separation distance
    0.15f,   // separation strength
    0.05f,   // attraction strength
    true,    // speed control
    0.5f,    // cruise fraction
    0.15f,   // speed correction maximum
    true,    // flocking
    0.1f,    // cohesion strength
    true,    // height control
    35.0f,   // ceiling height
    20.0f,   // floor height
    1.0f,    // climb strength
    0.06f,   // sink strength
    true,    // way point steering
    0.11f,   // way point strength
    0.33f,   // animation speed factor
};

float g_birdieSizeScale = 4.0f;
float g_birdieTimeScale = 1.0f;
bool g_gmBirdiesFlock_ShowIndicator = false;
