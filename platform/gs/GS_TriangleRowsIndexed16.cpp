// The rows of triangles textured by indices into a 16-bit CLUT, for every depth buffer, frame size and blend, built for the baseline and for AVX2.
#include "platform/gs/GS_TriangleDrawer.h"

namespace platform::gs::raster {

template TriangleDrawer::Function PickTarget<TriangleDrawer, true, GS_Sampler::Kind::kIndexed16>(const Pipeline&);

}  // namespace platform::gs::raster
