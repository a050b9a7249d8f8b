// The game's material programs of VU1 ("gmShaderMicrocode_..."), run by the renderer as shader stages before
// the transform stage. Each reads the context rows its shader object fills (VU_ShaderContextFormat.h) and
// changes the batch in place:
// - lighting stages (HardDiffuse, FirstPassReflection, MonochromeSpecular, Glass, Membrane, ShieldImpact,
//   ElectricShock, MotionBlur, Crystal, Ice, Chrome) turn the normal at the colour slot into the lit colour;
// - screen and shadow stages (Chrome, Ice, Crystal, HeatHaze, TranslucentWater, EcoShadow,
//   BetwixtProjectedShadow) write texture coordinates from their projections;
// - water and haze stages (FlowingWater, OceanWater, HeatHaze, ShieldWobble, TranslucentWater) move
//   positions or coordinates by their two harmonics;
// - FastDualTransform and FastDualTextureTransform run the engine's dual-field stages;
// - ColorTransform scales the vertex colours and adds an offset (the effects' mesh colours).
// - Rain draws the drops of its brush as streaks, once per pending patch of its context, on both fields.
#pragma once

namespace platform::vu {

// Registers the game's programs once (later calls do nothing).
void RegisterGamePrograms();

}  // namespace platform::vu
