// The particle pipelines' VU1 programs: one program per pipeline kind, each composed from one function per
// stage kind (emitter, colour, transform, primitive), reading the effect's block, the stage blocks and the
// batches the EE streams in, and sending GIF packets of the primitive's tag to the GS.
#pragma once

namespace platform::vu {

// Programs register as this prefix plus the program name ("gxxParticlePipeline_Ribbon").
inline constexpr char kParticleProgramPrefix[] = "gxxParticlePipeline_";

// Registers every particle program once (later calls do nothing).
void RegisterParticlePrograms();

}  // namespace platform::vu
