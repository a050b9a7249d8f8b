// The dual-field and dual-texture stages. Each runs before the transform-and-clip stage and draws through
// that stage's own program, so every pass transforms, clips and kicks exactly as a plain draw does:
// - DualTransform: the second field's register block, the batch through the second field's matrices (the
//   context's model-to-screen in place of 0-3, its model-to-clip in place of 13-16), then the first
//   field's block; the batch, as it came, is left for the transform stage to draw the first field.
// - DualTexture: both texture passes itself: the batch as it came with the first-pass tags, then with each
//   vertex's second texture set (z, w of its ST slot) in place of the first, its colour times the
//   context's multiplier and the second-pass tags (1020, 1021, drawing context 2). It then empties the batch
//   (vertex count 0) so that the transform stage that follows draws nothing, and puts the tags back.
// - DualTextureDualTransform: both texture passes for the second field, then for the first, each after its
//   field's block; DualTextureSplitTransform the same with a white multiplier. The field blocks set the
//   first drawing context's registers (scissor, offset); the second texture pass draws in the second
//   context, so each block is also sent with its writes moved to that context's twins.
// Everything a pass changes (batch, matrices, tags) is put back before the next.
#include "platform/vu/VU_ProgramSupport.h"
#include "platform/vu/VU_ShaderContextFormat.h"
#include "platform/vu/VU_ShaderPrograms.h"
#include "platform/vu/VU_VertexPacketFormat.h"

#include <algorithm>
#include <cstring>

namespace platform::vu {
namespace {

namespace vp = packet;
namespace ctx = context;
using support::Saved;

constexpr char kTransformClip[] = "gxShaderAssembly_TransformClip_PCT";
// GS registers of the first drawing context that a field block may write, and their second-context twins.
constexpr std::uint32_t kContextTwins[][2] = {{0x18, 0x19} /* XYOFFSET */, {0x40, 0x41} /* SCISSOR */,
                                              {0x4C, 0x4D} /* FRAME */,    {0x4E, 0x4F} /* ZBUF */};
constexpr std::uint32_t kMatrixQuadwords = 4;
constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// The transform stage over the batch, which is put back afterwards.
void DrawPass(const MicroprogramContext& c) {
  const Saved batch(c, c.itop, vp::kBufferSize);
  support::RunStage(c, kTransformClip, vp::kClipContext);
  batch.Restore();
}

// Both texture passes of the batch; `multiplier` scales the second pass's colours.
void DrawTexturePasses(const MicroprogramContext& c, const float* multiplier) {
  DrawPass(c);
  const Saved batch(c, c.itop, vp::kBufferSize);
  const Saved tags(c, vp::kPolygonTag, 2);
  const support::BatchHeader header = support::ReadHeader(c, c.itop, vp::kMaximumBatch);
  for (std::uint32_t i = 0; i < header.count; ++i) {
    const std::uint32_t slot = c.itop + 1 + vp::kSlotQuadwords * i;
    float* st = c.Vector(slot);
    st[0] = st[2];
    st[1] = st[3];
    std::uint32_t* rgba = c.Quadword(slot + 1);
    for (int k = 0; k < 4; ++k) {
      rgba[k] = static_cast<std::uint32_t>(std::clamp(static_cast<float>(rgba[k]) * multiplier[k], 0.0f, 255.0f));
    }
  }
  support::CopyQuadwords(c, vp::kPolygonTag, vp::kSecondPassPolygonTag, 2);
  support::RunStage(c, kTransformClip, vp::kClipContext);
  tags.Restore();
  batch.Restore();
}

// Runs `draw` for the second field (matrices and register block of the context), then sends the first
// field's block.
template <class Draw>
void SecondFieldThenFirst(const MicroprogramContext& c, Draw draw) {
  const Saved screen(c, vp::kContextLoadMatrix, kMatrixQuadwords);
  const Saved clip(c, vp::kClipContext, kMatrixQuadwords);
  support::CopyQuadwords(c, vp::kContextLoadMatrix, c.context + ctx::kDualSecondFieldModelToScreen, kMatrixQuadwords);
  support::CopyQuadwords(c, vp::kClipContext, c.context + ctx::kDualSecondFieldModelToClip, kMatrixQuadwords);
  c.Xgkick(c.context + ctx::kDualSecondFieldBlock);
  draw();
  screen.Restore();
  clip.Restore();
  c.Xgkick(c.context + ctx::kDualFirstFieldBlock);
}

// Sends the field block at `block` (tag, register writes, the empty tag) once more with each write to a
// first-context register moved to its second-context twin; the block is left as it was.
void KickForSecondContext(const MicroprogramContext& c, std::uint32_t block) {
  const Saved saved(c, block, ctx::kFieldBlockQuadwords);
  for (std::uint32_t i = 1; i < ctx::kFieldBlockQuadwords; ++i) {
    std::uint32_t* write = c.Quadword(block + i);
    for (const auto& twin : kContextTwins)
      if ((write[2] & 0xFF) == twin[0]) write[2] = (write[2] & ~0xFFu) | twin[1];
  }
  c.Xgkick(block);
  saved.Restore();
}

void EmptyBatch(const MicroprogramContext& c) {
  c.Quadword(c.itop)[0] = vp::kHeaderFlag;
}

void DualTransform(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  SecondFieldThenFirst(c, [&] { DrawPass(c); });
}

void DualTexture(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  DrawTexturePasses(c, c.Vector(c.context));
  EmptyBatch(c);
}

void DualTextureBothFields(const MicroprogramContext& c, const float* multiplier) {
  SecondFieldThenFirst(c, [&] {
    KickForSecondContext(c, c.context + ctx::kDualSecondFieldBlock);
    DrawTexturePasses(c, multiplier);
  });
  KickForSecondContext(c, c.context + ctx::kDualFirstFieldBlock);
  DrawTexturePasses(c, multiplier);
  EmptyBatch(c);
}

void DualTextureDualTransform(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  float multiplier[4];
  std::memcpy(multiplier, c.Vector(c.context + ctx::kDualTextureMultiplier), sizeof multiplier);
  DualTextureBothFields(c, multiplier);
}

void DualTextureSplitTransform(MicroprogramContext& c) {
  if (!support::AtStage(c)) return;
  DualTextureBothFields(c, kWhite);
}

}  // namespace

void RegisterDualPrograms() {
  RegisterMicroprogram("gxShaderAssembly_DualTransform", DualTransform);
  RegisterMicroprogram("gxShaderAssembly_DualTexture", DualTexture);
  RegisterMicroprogram("gxShaderAssembly_DualTextureDualTransform", DualTextureDualTransform);
  RegisterMicroprogram("gxShaderAssembly_DualTextureSplitTransform", DualTextureSplitTransform);
}

}  // namespace platform::vu
