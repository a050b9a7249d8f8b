// The sample disc's effect and material textures, by their path below the disc's root (without ".qtf"): the
// creature effects' textures in "FXtxtr/", the impact marks "FXtxtr/ImpactMark_Dirt", "_Rock" and "_Metal" (its
// right half the glow), the scorch "FXtxtr/Scorch", the round shadow spot "FXtxtr/CircleShadow", the wake's ring "FXtxtr/Ripple", the particles' soft white "FXtxtr/Puff", the weather's mist "FXtxtr/Mist" and
// snowflake "FXtxtr/snowflake", the snow's
// footprint "FXtxtr/SnowFootprint" and tyre tracks "FXtxtr/SnowTreads" and "FXtxtr/SnowTreads2", the pool's ripples "Textures/water", the crystal pillar's faint
// facets "Textures/crystal", the chrome's environment map
// "FXtxtr/chrome", the first episode's reflection map "reflections/amazon1", and the front end's: the warp
// tunnel's bands "FXtxtr/warptube" and the heroes' reflection map "reflections/hqref". The multi-palette
// texture "FXtxtr/PaletteOrb" is drawn apart (tlPaletteOrbImage), since it is written with its palettes.
#pragma once
#include "tools/texture/TL_TextureImages.h"

#include <cstdint>
#include <vector>

std::vector<tlNamedImage> tlEffectImages();

// The multi-palette model's texture "FXtxtr/PaletteOrb": bands of red, white and dark red, written with
// kTlPaletteOrbPalettes palettes in an 8-bit palette format (each further palette the first with its colour
// channels turned round), of which a model's "Texture Palette Index" picks one.
tlNamedImage tlPaletteOrbImage();
constexpr int kTlPaletteOrbPalettes = 3;
constexpr std::uint32_t kTlPaletteOrbCode = 0x0B;

// The wake's ring: its middle at this fraction of the half width from the picture's centre, fading to clear
// over this fraction either side of it.
constexpr float kTlRippleRadius = 0.78f;
constexpr float kTlRippleHalfWidth = 0.2f;
