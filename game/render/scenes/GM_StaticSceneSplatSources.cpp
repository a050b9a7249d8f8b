/*
 * Holds the three registration pointers, null until a manager sets its own, so every side starts
 * unregistered.
 */
#include "game/render/scenes/GM_StaticSceneSplatSources.h"

gmStaticSceneSplatSources::Ecosystem* gmStaticSceneSplatSources::s_ecosystem = nullptr;
gmStaticSceneSplatSources::DetailTextures* gmStaticSceneSplatSources::s_detailTextures = nullptr;
gmStaticSceneSplatSources::ShadowCasters* gmStaticSceneSplatSources::s_shadowCasters = nullptr;
