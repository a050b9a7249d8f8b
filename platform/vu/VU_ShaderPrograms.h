// The engine's shader programs beyond the renderer's own stages, registered by family: sprites, the
// dual-field and dual-texture stages with the other per-vertex stages, and the programs that make their
// geometry from their contexts (grass, drift, rectangular prisms).
#pragma once

namespace platform::vu {

void RegisterSpritePrograms();
void RegisterDualPrograms();
void RegisterVertexStagePrograms();
void RegisterScatterPrograms();

}  // namespace platform::vu
