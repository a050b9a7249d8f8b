// The rows of sprites drawn pixel by pixel, for every texel kind, depth buffer, frame size and blend.
#include "platform/gs/GS_SpriteRows.h"

namespace platform::gs::raster {

template Sprite::Function PickTarget<Sprite, false, GS_Sampler::Kind::kAny>(const Pipeline&);
template Sprite::Function PickTarget<Sprite, true, GS_Sampler::Kind::k32>(const Pipeline&);
template Sprite::Function PickTarget<Sprite, true, GS_Sampler::Kind::k16>(const Pipeline&);
template Sprite::Function PickTarget<Sprite, true, GS_Sampler::Kind::kIndexed32>(const Pipeline&);
template Sprite::Function PickTarget<Sprite, true, GS_Sampler::Kind::kIndexed16>(const Pipeline&);
template Sprite::Function PickTarget<Sprite, true, GS_Sampler::Kind::kAny>(const Pipeline&);

}  // namespace platform::gs::raster
