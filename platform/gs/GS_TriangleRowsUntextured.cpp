// The rows of untextured triangles, for every depth buffer, frame size and blend, built for the baseline and for AVX2.
#include "platform/gs/GS_TriangleDrawer.h"

namespace platform::gs::raster {

template TriangleDrawer::Function PickTarget<TriangleDrawer, false, GS_Sampler::Kind::kAny>(const Pipeline&);

}  // namespace platform::gs::raster
