// The lighting programs of VU1 written apart from the engine's core programs: the quadric lighting stage,
// which colours each vertex by a quadratic form of its normal.
#pragma once

namespace platform::vu {

// Registers the lighting programs (the engine programs' registration calls it).
void RegisterLightPrograms();

}  // namespace platform::vu
