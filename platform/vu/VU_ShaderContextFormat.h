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

// The game's material programs ("gmShaderMicrocode_..."): their context rows (quadword offsets from the
// context address) as the game's shader objects fill them.
namespace platform::vu::context::game {

// HardDiffuse: the engine's light rows (direction x light scale, ambient scale; 128 x light colour; material).
constexpr std::uint32_t kHardDiffuseLight = 0;
constexpr std::uint32_t kHardDiffuseColour = 1;
constexpr std::uint32_t kHardDiffuseMaterial = 2;
constexpr std::uint32_t kHardDiffuseQuadwords = 3;

// FirstPassReflection (11 qw).
constexpr std::uint32_t kReflectionModelToWorld = 0;   // 0-3
constexpr std::uint32_t kReflectionEye = 4;            // (eye, 1) / scale squared
constexpr std::uint32_t kReflectionLight = 5;          // (light, diffuse intensity)
constexpr std::uint32_t kReflectionLightColour = 6;    // RGBA
constexpr std::uint32_t kReflectionMaterial = 7;       // RGBA
constexpr std::uint32_t kReflectionIntensity = 8;      // (reflective intensity, falloff, 0, 0)
constexpr std::uint32_t kReflectionBackLight = 9;      // (-light, ambient intensity)
constexpr std::uint32_t kReflectionBackColour = 10;    // RGBA
constexpr std::uint32_t kReflectionQuadwords = 11;

// MonochromeSpecular (7 qw).
constexpr std::uint32_t kSpecularEye = 0;          // (eye, 1) / scale squared
constexpr std::uint32_t kSpecularLight = 1;        // (light, diffuse intensity)
constexpr std::uint32_t kSpecularLightColour = 2;  // RGBA
constexpr std::uint32_t kSpecularMaterial = 3;     // RGBA
constexpr std::uint32_t kSpecularPower = 4;        // (1.0's bits x (1 - power), power, 0, 128 x intensity)
constexpr std::uint32_t kSpecularBackLight = 5;    // (-light, ambient intensity)
constexpr std::uint32_t kSpecularBackColour = 6;   // RGBA
constexpr std::uint32_t kSpecularQuadwords = 7;

// ElectricShock (3 qw).
constexpr std::uint32_t kShockOffset = 0;  // (offset x, offset y, expansion, 0)
constexpr std::uint32_t kShockColour = 1;  // 128 x RGBA
constexpr std::uint32_t kShockCentre = 2;
constexpr std::uint32_t kElectricShockQuadwords = 3;

// Crystal (7 qw).
constexpr std::uint32_t kCrystalScreen = 0;       // 0-3 flip . screen projection . model to world
constexpr std::uint32_t kCrystalRefraction = 4;   // w: the refraction coefficient
constexpr std::uint32_t kCrystalColour = 5;       // 128 x (r, g, b, 1)
constexpr std::uint32_t kCrystalLight = 6;        // (light x crystal alpha, 1)
constexpr std::uint32_t kCrystalQuadwords = 7;

// MotionBlur (3 qw).
constexpr std::uint32_t kBlurTrail = 0;  // (model-space trail, 1)
constexpr std::uint32_t kBlurStart = 1;  // 128 x RGBA
constexpr std::uint32_t kBlurEnd = 2;    // 128 x RGBA
constexpr std::uint32_t kMotionBlurQuadwords = 3;

// Chrome (7 qw).
constexpr std::uint32_t kChromeScreen = 0;  // 0-3
constexpr std::uint32_t kChromeColour = 4;  // 128 x white
constexpr std::uint32_t kChromeEye = 5;
constexpr std::uint32_t kChromeLight = 6;
constexpr std::uint32_t kChromeQuadwords = 7;

// EcoShadow (5 qw).
constexpr std::uint32_t kEcoShadowProjection = 0;  // 0-3
constexpr std::uint32_t kEcoShadowColour = 4;
constexpr std::uint32_t kEcoShadowQuadwords = 5;

// BetwixtProjectedShadow (9 qw).
constexpr std::uint32_t kBetwixtFirst = 0;    // 0-3
constexpr std::uint32_t kBetwixtSecond = 4;   // 4-7
constexpr std::uint32_t kBetwixtColour = 8;   // (128, 128, 128, intensity)
constexpr std::uint32_t kBetwixtQuadwords = 9;

// FlowingWater and OceanWater (5 qw).
constexpr std::uint32_t kWaterEye = 0;
constexpr std::uint32_t kWaterFrequencies = 1;  // (reflection scale, frequency 1, 0.99, frequency 2)
constexpr std::uint32_t kWaterHarmonic1 = 2;    // (direction x, direction y, amplitude, phase)
constexpr std::uint32_t kWaterHarmonic2 = 3;
constexpr std::uint32_t kWaterTexture = 4;      // (texture translation x, y, z, constant alpha)
constexpr std::uint32_t kFlowingWaterQuadwords = 5;

// TranslucentWater (8 qw).
constexpr std::uint32_t kTranslucentScreen = 0;  // 0-3 screen map . screen projection . model to world
constexpr std::uint32_t kTranslucentEye = 4;
constexpr std::uint32_t kTranslucentFrequencies = 5;
constexpr std::uint32_t kTranslucentHarmonic1 = 6;
constexpr std::uint32_t kTranslucentHarmonic2 = 7;
constexpr std::uint32_t kTranslucentWaterQuadwords = 8;

// WarpGate (8 qw).
constexpr std::uint32_t kWarpGateScreen = 0;       // 0-3 screen map . screen projection . model to world
constexpr std::uint32_t kWarpGateFrequencies = 4;  // (-, frequency 1, -, frequency 2)
constexpr std::uint32_t kWarpGateHarmonic1 = 5;    // (direction x, direction y, amplitude, phase)
constexpr std::uint32_t kWarpGateHarmonic2 = 6;
constexpr std::uint32_t kWarpGateTexture = 7;      // the texture translation (x, y)
constexpr std::uint32_t kWarpGateQuadwords = 8;

// Ice (12 qw).
constexpr std::uint32_t kIceScreen = 0;      // 0-3
constexpr std::uint32_t kIceModelToWorld = 4;  // 4-7
constexpr std::uint32_t kIceEye = 8;         // (eye, material red: the refraction coefficient)
constexpr std::uint32_t kIceWhite = 9;
constexpr std::uint32_t kIceLight = 10;
constexpr std::uint32_t kIceMaterial = 11;   // (material blue, green: diffuse and ambient factors, 0, 128 x alpha)
constexpr std::uint32_t kIceQuadwords = 12;

// Glass (12 qw; 8-11 unused).
constexpr std::uint32_t kGlassModelToWorld = 0;  // 0-3
constexpr std::uint32_t kGlassEye = 4;
constexpr std::uint32_t kGlassColour = 5;   // 128 x white
constexpr std::uint32_t kGlassLight = 6;
constexpr std::uint32_t kGlassFactors = 7;  // (diffuse, ambient, Fresnel factor, Fresnel bias)
constexpr std::uint32_t kGlassQuadwords = 12;

// HeatHaze and ShieldWobble (9 qw).
constexpr std::uint32_t kHazeScreen = 0;       // 0-3 screen map . screen projection . model to world
constexpr std::uint32_t kHazeWaves = 4;        // (amplitude 1, frequency 1, amplitude 2, frequency 2)
constexpr std::uint32_t kHazeHarmonic1 = 5;    // (direction, phase)
constexpr std::uint32_t kHazeHarmonic2 = 6;
constexpr std::uint32_t kHazeColour = 7;       // 128 x RGBA, alpha faded with distance
constexpr std::uint32_t kHazeEye = 8;
constexpr std::uint32_t kHeatHazeQuadwords = 9;

// Membrane (2 qw).
constexpr std::uint32_t kMembraneEye = 0;     // (eye, offset)
constexpr std::uint32_t kMembraneColour = 1;  // 128 x RGBA
constexpr std::uint32_t kMembraneQuadwords = 2;

// ShieldImpact (3 qw).
constexpr std::uint32_t kImpactDirection = 0;
constexpr std::uint32_t kImpactColour = 1;   // 128 x RGBA
constexpr std::uint32_t kImpactFalloff = 2;  // (1.0's bits x (1 - falloff), falloff, 128 x minimum, 128 x range)
constexpr std::uint32_t kShieldImpactQuadwords = 3;

// ColorTransform (2 qw): colour x scale + offset per channel, in the range where 128 is full.
constexpr std::uint32_t kColorTransformScale = 0;   // red, green, blue, alpha factors
constexpr std::uint32_t kColorTransformOffset = 1;  // 128 x (red, green, blue, alpha)
constexpr std::uint32_t kColorTransformQuadwords = 2;

// Rain (62 qw at most): the two fields' register set-ups, each field's model-to-clip matrix (the cell's
// offset included), the pending patch count with the fade distance and alpha, the colour, then the start and
// end position of each pending patch. A load of n patches sends 16 + 2n quadwords.
constexpr std::uint32_t kRainFirstBlock = 0;        // 0-2
constexpr std::uint32_t kRainSecondBlock = 3;       // 3-5
constexpr std::uint32_t kRainSecondModelToClip = 6;  // 6-9 camera 2's model to clip . offset
constexpr std::uint32_t kRainModelToClip = 10;       // 10-13 the device's model to clip . offset
constexpr std::uint32_t kRainParameters = 14;        // (pending count, fade distance, alpha 0-128, 0)
constexpr std::uint32_t kRainColour = 15;            // 128 x (red, green, blue, alpha)
constexpr std::uint32_t kRainPatches = 16;           // 16 + 2i start, 17 + 2i end of patch i
constexpr std::uint32_t kRainMaximumPatches = 23;
constexpr std::uint32_t kRainQuadwords = 62;

// The screen-copy texture coordinates the screen programs write: the projected position's x / w and y / w
// where the rows hold the screen map (haze, translucent water), else 0.5 x / w + 0.5 and 0.5 y / w + 0.5
// (ice, crystal). The crystal shifts them by this per unit of model-space normal; the ice projects the
// point this far (model units) along the normal per unit of its refraction coefficient.
constexpr float kRefractionShift = 0.05f;
constexpr float kRefractionDepth = 0.5f;
// The haze and translucent water shift their coordinates by this per unit of wave.
constexpr float kRippleShift = 0.01f;

}  // namespace platform::vu::context::game
