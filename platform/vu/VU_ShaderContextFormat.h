// The context blocks of the engine's shader programs as the EE writes them and the VU1 programs read them:
// quadword offsets from a shader's context address, float indices of the sprite block and the GIF tags the
// generating programs kick. Shared by the shaders' context uploads, the programs and their tests.
#pragma once
#include <cstdint>

namespace platform::vu::context {

// One field's register set-up: a GIF tag (A+D, NLOOP 2, no EOP) and two register writes.
constexpr std::uint32_t kFieldBlockQuadwords = 3;
// The empty tag (EOP, NLOOP 0) that ends a field block kicked on its own.
constexpr std::uint64_t kDummyGiftagLow = 0x8000;

// Sprite block: 9 quadwords, 36 floats.
//   [0], [1]  kx, ky: screen scale of the radius (sprite mode; [0] is 0 in quad mode)
//   [2], [3]  largest half-size in pixels on x, and on y (negated, scaled by the pixel aspect)
//   qw 1-4    (s, t, q) of the corners: sprite mode corners 0 (qw 1) and 1 (qw 4); quad mode corners 0-3
//   qw 5-8    corner offsets: quad mode the four quad corners times k; sprite mode corner 0 at qw 5 and
//             corner 1 at qw 8 (already times kx, ky)
constexpr std::uint32_t kSpriteBlockQuadwords = 9;
constexpr int kSpriteScaleX = 0;
constexpr int kSpriteScaleY = 1;
constexpr int kSpriteRadiusMaxX = 2;
constexpr int kSpriteRadiusMaxY = 3;
constexpr std::uint32_t kSpriteTexCoords = 1;
constexpr std::uint32_t kSpriteCorners = 5;

// gxShader_TransformSprite: the sprite block alone.
constexpr std::uint32_t kTransformSpriteBlock = 0;
constexpr std::uint32_t kTransformSpriteQuadwords = 9;

// gxShader_DualTransformSprite.
constexpr std::uint32_t kDualSpriteSecondFieldMatrix = 0;  // 0-3
constexpr std::uint32_t kDualSpriteFirstFieldBlock = 4;    // 4-6
constexpr std::uint32_t kDualSpriteSecondFieldBlock = 7;   // 7-9
constexpr std::uint32_t kDualSpriteBlock = 10;             // 10-18
constexpr std::uint32_t kDualTransformSpriteQuadwords = 19;

// gxShader_DualTransform, gxShader_DualTextureSplitTransform, gxShader_DualTextureDualTransform.
constexpr std::uint32_t kDualSecondFieldModelToScreen = 0;  // 0-3
constexpr std::uint32_t kDualSecondFieldModelToClip = 4;    // 4-7
constexpr std::uint32_t kDualFirstFieldBlock = 8;           // 8-10, 11 the empty tag
constexpr std::uint32_t kDualSecondFieldBlock = 12;         // 12-14, 15 the empty tag
constexpr std::uint32_t kDualTransformQuadwords = 16;
constexpr std::uint32_t kDualTextureMultiplier = 16;  // the dual-texture dual-transform's colour multiplier
constexpr std::uint32_t kDualTextureDualTransformQuadwords = 17;

// gxShader_MeshEnvelope: 13 matrices of four rows.
constexpr std::uint32_t kEnvelopeMatrices = 13;
constexpr std::uint32_t kMeshEnvelopeQuadwords = 52;

// gxShader_ParticlePhysics.
constexpr std::uint32_t kParticleColourScale = 0;
constexpr std::uint32_t kParticleForces = 1;  // source floats 4-7
constexpr std::uint32_t kParticleExponent = 2;
constexpr std::uint32_t kParticleTime = 3;
constexpr std::uint32_t kParticlePhysicsQuadwords = 4;

// gxShader_AlphaFog: qw 0 the model-space depth plane, qw 1 x the linear-fog flag.
constexpr std::uint32_t kAlphaFogQuadwords = 2;

// gxShader_Grass (56 qw) and gxShader_Drift (57 qw): the common head.
constexpr std::uint32_t kScatterClipScale = 0;      // (1 / C00, 1 / C11, 1 / C22, 1)
constexpr std::uint32_t kScatterClipOffset = 1;     // screen-to-clip offsets
constexpr std::uint32_t kScatterSpriteSize = 2;     // (-scale.x P00, scale.y P11, 0, 0)
constexpr std::uint32_t kScatterFirstMatrix = 3;    // 3-6
constexpr std::uint32_t kScatterSecondMatrix = 7;   // 7-10
constexpr std::uint32_t kScatterFirstBlock = 11;    // 11-13
constexpr std::uint32_t kScatterFirstTexture = 14;  // 14 tag, 15 (s, t, q)
constexpr std::uint32_t kScatterFirstSprites = 16;
constexpr std::uint32_t kScatterSecondBlock = 17;    // 17-19
constexpr std::uint32_t kScatterSecondTexture = 20;  // 20 tag, 21 (s, t, q)
constexpr std::uint32_t kScatterSecondSprites = 22;
constexpr std::uint32_t kScatterParameters = 23;
constexpr std::uint32_t kGrassPoints = 24;  // 24-55
constexpr std::uint32_t kGrassQuadwords = 56;
constexpr std::uint32_t kDriftTravel = 24;
constexpr std::uint32_t kDriftPoints = 25;  // 25-56
constexpr std::uint32_t kDriftQuadwords = 57;
constexpr std::uint32_t kScatterPointCount = 64;

// The GIF tags of the scatter contexts (low, high).
constexpr std::uint64_t kScatterTextureTagLow = 0x102B400000000001ull;
constexpr std::uint64_t kScatterTextureTagHigh = 0x2;
constexpr std::uint64_t kScatterSpriteTag1Low = 0x402B400000000008ull;
constexpr std::uint64_t kScatterSpriteTag2Low = 0x402B400000008008ull;
constexpr std::uint64_t kScatterSpriteTagHigh = 0x4124;

// gxShader_RectPrism: 17 qw.
constexpr std::uint32_t kPrismSecondFieldMatrix = 0;  // 0-3
constexpr std::uint32_t kPrismFirstBlock = 4;         // 4-6
constexpr std::uint32_t kPrismSecondBlock = 7;        // 7-9
constexpr std::uint32_t kPrismColourA = 10;           // w = the face mode
constexpr std::uint32_t kPrismColourB = 11;
constexpr std::uint32_t kPrismParameters = 12;
constexpr std::uint32_t kPrismCameraPosition = 13;
constexpr std::uint32_t kPrismClipScale = 14;
constexpr std::uint32_t kPrismClipOffset = 15;
constexpr std::uint32_t kPrismWords = 16;
constexpr std::uint32_t kRectPrismQuadwords = 17;

// gxShader_InstanceGroup: the entry count in the first word, then from qw 6 one 16-byte entry per instance,
// at most 20: (x, y, z, s), the instance's model-space placement p x s + (x, y, z).
constexpr std::uint32_t kInstanceGroupEntries = 6;
constexpr std::uint32_t kInstanceGroupMaximumEntries = 20;

}  // namespace platform::vu::context
