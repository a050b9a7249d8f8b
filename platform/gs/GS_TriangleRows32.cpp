// The rows of triangles textured by 32-bit texels, for every depth buffer, frame size and blend, built for the baseline and for AVX2.
#include "platform/gs/GS_TriangleDrawer.h"

namespace platform::gs::raster {

template TriangleDrawer::Function PickTarget<TriangleDrawer, true, GS_Sampler::Kind::k32>(const Pipeline&);

}  // namespace platform::gs::raster
