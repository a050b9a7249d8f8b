// Hooks for an external profiling tool: a frame marker whose first instruction the tool patches, and the
// test of whether it has done so.
#pragma once
#include <cstdint>

class osSNTunerSupport_PS2 {
 public:
  // Called by the render device once per frame; does nothing unless a tool has patched it.
  static void EndOfFrameMarker();
  static bool IsRunningUnderSNTuner();

  // The marker's first instruction: a no-operation (0) until a tool writes its own over it.
  static volatile std::uint32_t s_endOfFrameMarkerInstruction;
};
