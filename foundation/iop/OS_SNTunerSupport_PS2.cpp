/*
 * Treats a non-zero marker word as the sign that a profiler is attached.
 */
#include "foundation/iop/OS_SNTunerSupport_PS2.h"

volatile std::uint32_t osSNTunerSupport_PS2::s_endOfFrameMarkerInstruction = 0;

void osSNTunerSupport_PS2::EndOfFrameMarker() {}

bool osSNTunerSupport_PS2::IsRunningUnderSNTuner() {
  return s_endOfFrameMarkerInstruction != 0;
}
