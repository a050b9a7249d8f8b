#include "platform/vu/VU_ParticlePrograms.h"

#include "platform/vu/VU_Microprogram.h"

namespace platform::vu {

void RegisterParticlePrograms() {}

}  // namespace platform::vu
