// The rows of triangles whose texels are read by format one at a time (levels other than 0 alone, 24-bit texels), for every depth buffer, frame size and blend, built for the baseline and for AVX2.
#include "platform/gs/GS_TriangleDrawer.h"

namespace platform::gs::raster {

template TriangleDrawer::Function PickTarget<TriangleDrawer, true, GS_Sampler::Kind::kAny>(const Pipeline&);

}  // namespace platform::gs::raster
