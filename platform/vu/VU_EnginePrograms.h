// The engine's VU1 programs as host functions: the renderer that runs the active shader list on each batch,
// the transform-and-clip stage that sends the batch to the GS, the lighting and material stages, and stubs
// for the programs not written yet (fatal by name when run).
#pragma once

namespace platform::vu {

// Registers every engine program once (later calls do nothing).
void RegisterEnginePrograms();

}  // namespace platform::vu
