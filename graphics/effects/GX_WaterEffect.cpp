/*
 * Draws an animated sea around the camera: tiles of a simulated grid at several levels of detail,
 * then large textured quads and coloured bands that reach further out. The constructor creates the
 * simulation, a pair of grids for each level but 0 and a pair of textures. Render applies pending
 * settings, swaps the grids, finds the camera in the node's space, runs Update, swaps the textures
 * and draws. Nearly all settings are globals, and the free functions at the end write groups of
 * them together.
 */
#include "graphics/effects/GX_WaterEffect.h"

#include "foundation/maths/ML_AlignedBox.h"
#include "foundation/maths/ML_Axis.h"
#include "foundation/maths/ML_Frustum.h"
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/device/GX_DMATools.h"
#include "graphics/device/GX_PS2RenderStates.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_ShaderGroup.h"
#include "graphics/device/GX_ShaderManager.h"
#include "graphics/device/GX_Shader_AlphaFog.h"
#include "graphics/device/GX_TexturePS2.h"
#include "graphics/effects/GX_DynamicGrid.h"
#include "graphics/effects/GX_OceanSimulation.h"
#include "graphics/effects/GX_WaterEffectSkyPlane.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneDisplayUtil.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_SceneUtil.h"

#include <algorithm>
#include <cmath>
#include <utility>

mlVector3D g_waterPosition(70.0f, 0.0f, 0.0f);
// In degrees; Update turns it into radians, so 40 becomes about 0.698.
float g_waterAngle = 40.0f;
float g_waterScale = 3.5f;
bool g_oceanUpdateEnabled = true;
bool g_useUnifiedOcean = true;
bool g_oceanRenderEnabled = true;
// Renders left that draw new random waves. Render counts it down to 0, after which the spectrum
// stays as it is.
int g_waterRandomise = 12;
// Render leaves this set, so while it is true the transparency look is written again at every
// Render and replaces values set by hand, such as g_waterEnableAlphaFade.
bool g_waterApplyNewSettings = true;
bool g_waterTransparencyEnabled = true;
bool g_oceanHack_isLevelAircraftCarrier = false;
// Tiles on each side of the centre one: 4 in both directions gives 9 by 9 tiles before the
// distance and frustum tests.
int g_waterGridDrawDistance = 4;
int g_waterGridDrawDistanceX = 4;
float g_waterDrawDistance = 700.0f;
// Subtracted from a tile's distance in tiles, so -1 makes each tile one level coarser.
int g_waterLodLevel = -1;
int g_waterMostDetailedLODToUse = 1;
bool g_waterAdaptiveMesh = true;
int g_strideYFactor = 1;
float g_gapCoverOffset = 0.025f;
float g_waterGapCoverTransitionDistance = 0.5f;
float g_waterMipBiasCorrection = -0.0625f;
bool g_clipWaterAlways = false;
// Index of the grid drawn from each pair; Render swaps the pairs, so a fixed index still
// alternates between the two grids.
unsigned char g_oceanBufferToggle2 = 1;
bool g_waterEnableAlphaFade = false;
// 0 means that no fade block is loaded, and the tiles keep the ordinary shader even with the fade
// enabled.
unsigned int g_oceanAlphaFadeShaderBlock = 0;
float g_waterAlphaFadeStart = 3.0f;
float g_waterAlphaFadeEnd = -10.0f;
bool g_waterBackgroundEnabled = true;
int g_waterBaseCount2 = 4;
float g_waterBackgroundRadius = 32.0f;
float g_waterBackgroundTextureMax = 32.0f;
bool g_waterBackgroundTextured = false;
bool g_waterNewBackground = true;
int g_waterNewBackgroundLevelCount = 4;
float g_waterNewBackgroundScale = 0.15f;
float g_waterNewBackgroundHeight = 0.1f;
float g_waterNewBackgroundTextureScale = 20.0f;
// One colour for each edge of a band, at distances L, 2L and 4L, chosen by vertex index / 2.
unsigned int g_newBackgroundColor[3] = {0x80444444, 0xB0333333, 0x80444444};

gxTexturePS2* g_oceanTexture = nullptr;
gxTexturePS2* g_oceanTexture2 = nullptr;
gxxOceanSimulation* g_oceanSimulation = nullptr;

gxxWaterEffect* gxxWaterEffect::s_instance = nullptr;

namespace {

// Construction.
constexpr unsigned int kWaterNodeFlag = 0x1;
constexpr unsigned int kWaterUpdateFlag = 0x2;
constexpr unsigned int kWaterOptimiseOptions = 0x20000000;
constexpr float kWaterChoppyness = 0.032f;
constexpr float kWaterSizeZ = 0.002f;
constexpr float kOceanChoppiness = -0.15f;
constexpr int kOceanUnused = 6;
constexpr float kOceanSpectrumConstant = 0.023f;
constexpr float kOceanWind = 16.0f;
constexpr float kOceanWorldSize = 100.0f;
constexpr int kOceanTextureSide = 64;
constexpr int kOceanTextureDepth = 32;

// Transparency on and off.
struct WaterLook {
  float textureBrightness;
  unsigned int backgroundColor;
  unsigned int backgroundColorDeep;
  bool alphaFade;
  int alphaThreshold;
  float alphaMin;
  float alphaMax;
};
constexpr WaterLook kTransparentLook = {0.7f, 0xFF283850, 0xFF045018, true, 58, 0.3f, 0.9f};
constexpr unsigned int kCarrierDeepColour = 0xFF102848;
constexpr WaterLook kOpaqueLook = {0.62f, 0xFF405078, 0xFF405078, false, 64, 0.0f, 1.0f};

// Randomisation.
constexpr float kTestWaveIndexBase = 28.0f;
constexpr float kTestWaveIndexRange = 8.0f;
constexpr float kTestWaveAmplitude = 30.0f;
constexpr float kWindRange = 60.0f;

// Drawing.
// "TextureClampMode" goes to 3 and back to 0, so that the stage's clamp is written again this frame.
constexpr int kWaterClampRepeatThenReset = 3;
constexpr int kCellsPerTile = 64;
constexpr int kClipStatusClipped = 0x1B00003F;
constexpr unsigned int kBackgroundQuadColour = 0xFFFFFFFF;
constexpr float kBackgroundTextureCentre = 0.5f;
constexpr int kSecondBackgroundVertices = 6;
constexpr int kQuadrants = 4;

// The k-th patch index from the centre out: 0, 1, -1, 2, -2, ...
int PatchIndex(int k) {
  // k = 3 gives i = 2 and an even k + 1, so 2; k = 4 gives i = 2 and an odd one, so -2. Running k
  // from 0 to 2n covers -n to n once each.
  const int i = (k + 1) / 2;
  return (k + 1) % 2 != 0 ? -i : i;
}

// Negative exponents give 1, and those from 30 up give 2^30, so the shift can't overflow an int.
int PowerOfTwo(int exponent) {
  return exponent >= 30 ? 1 << 30 : 1 << std::max(exponent, 0);
}

float WaterUniform() {
  return g_waterRandomGenerator.GetFloat(0.0f, 1.0f);
}

// The ocean's spectrum computed again from the current globals.
void RecalculateSpectrum(gxxOceanSimulation& ocean, float worldSize) {
  // The inputs are stored before CalculateH0 is called, so that the new amplitudes come from them
  // and not from the earlier settings.
  ocean.m_choppiness = kOceanChoppiness;
  ocean.m_spectrumConstant = g_phillipsSpectrumConstant;
  ocean.m_wind = g_waterWind;
  ocean.m_worldSize = worldSize;
  ocean.CalculateH0();
}

// Gives back the texture's GS memory so that the device uploads the new pixels at the next draw, and returns
// its pixels.
std::uint32_t* PixelsForNextUpload(gxTexturePS2& texture) {
  texture.Delete();
  return texture.ImageData(0)->data;
}

}  // namespace

gxxWaterEffect::gxxWaterEffect() {
  s_instance = this;
  SetName("Ocean simulation");
  SetFlags(GetFlags() | kWaterNodeFlag);
  gxSceneOptimiser::Optimise(this, kWaterOptimiseOptions, nullptr);

  (new gxxWaterEffectSkyPlane)->SetParent(this, kLastChild);

  g_updateLightingArray = true;
  g_detailTexturePixelArray = nullptr;
  g_detailTexturePixelArray2 = nullptr;
  g_waterChoppyness = kWaterChoppyness;
  g_waterSizeZ = kWaterSizeZ;

  const mlVector2D wind(kOceanWind, kOceanWind);
  m_ocean = new gxxOceanSimulation(kOceanChoppiness, kOceanUnused, kOceanSpectrumConstant, wind, kOceanWorldSize);
  // The amplitudes are computed a second time here, drawing on from the same random numbers.
  RecalculateSpectrum(*m_ocean, kOceanWorldSize);

  // Level 0 has no grids. The null pair makes RenderPatches start at level 1, and deleting it in
  // the destructor does nothing.
  m_grids[0][0] = m_grids[0][1] = nullptr;
  for (int level = 1; level < kLevelCount; ++level) {
    const int n = gxxOceanSimulation::LevelQuads(level);
    const int stride = gxxOceanSimulation::LevelStride(level);
    // The grids are built on arrays that come from the ocean, so the ocean is created before them
    // and deleted after them.
    for (int k = 0; k < 2; ++k) m_grids[level][k] = new gxDynamicGrid(m_ocean->GetLevelArray(level, k), n, stride);
  }

  m_textureA = new gxTexturePS2(kOceanTextureSide, kOceanTextureSide, kOceanTextureDepth);
  m_textureB = new gxTexturePS2(kOceanTextureSide, kOceanTextureSide, kOceanTextureDepth);
  // The published pointers are set once, while Render swaps only the members. Either global may
  // therefore match either member later, which is why the destructor compares each with both.
  g_oceanTexture = m_textureA;
  g_oceanTexture2 = m_textureB;
  g_oceanSimulation = m_ocean;
}

gxxWaterEffect::~gxxWaterEffect() {
  for (auto& level : m_grids) {
    for (gxDynamicGrid*& grid : level) {
      delete grid;
      grid = nullptr;
    }
  }
  delete m_textureB;
  delete m_textureA;
  delete m_ocean;
  // Nothing may reach the freed ocean or textures through the published pointers.
  if (g_oceanSimulation == m_ocean) g_oceanSimulation = nullptr;
  if (g_oceanTexture == m_textureA || g_oceanTexture == m_textureB) g_oceanTexture = nullptr;
  if (g_oceanTexture2 == m_textureA || g_oceanTexture2 == m_textureB) g_oceanTexture2 = nullptr;
  g_detailTexturePixelArray = nullptr;
  g_detailTexturePixelArray2 = nullptr;
  // A later instance may have taken this pointer over, and it must keep it.
  if (s_instance == this) s_instance = nullptr;
}

// Copies position, angle and scale from the globals to the node at every call, so values set on
// the node directly don't last. The simulation advances only with the node's update flag and both
// switches set; the placement is updated either way.
void gxxWaterEffect::Update() {
  SetPosition(g_waterPosition);
  SetOrientation(mlQuaternion(mlAxis::Z, mlPi * g_waterAngle / 180.0f));
  SetScale(g_waterScale);
  if ((GetFlags() & kWaterUpdateFlag) != 0 && g_oceanUpdateEnabled && g_useUnifiedOcean) m_ocean->Update();
}

void gxxWaterEffect::SetTimeStep(float dt) {
  if (m_ocean != nullptr) m_ocean->SetTimeStep(dt, false);
}

// Takes the node's local origin to world space and returns its height, without the waves, which
// are not read here.
float gxxWaterEffect::GetAverageLevelInWorldSpace() const {
  mlTransform localToWorld;
  gxSceneUtil::BuildLocalToWorldTransform(localToWorld, this);
  return localToWorld.TransformPoint(mlVector3D(0.0f, 0.0f, 0.0f)).z;
}

// The order matters: settings come before anything that reads them, the pattern offsets before
// Update, and the texture swap after it. The early return leaves all state untouched, the swapped
// pairs included.
void gxxWaterEffect::Render() {
  if (!g_oceanRenderEnabled) return;
  if (g_waterRandomise != 0) {
    gxxWater_Randomise();
    --g_waterRandomise;
  }
  if (g_waterApplyNewSettings) gxxWater_SetTransparencyEnabled(g_waterTransparencyEnabled);

  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gxxWaterEffect::Render");
  device.SetRenderState(gxRenderState_TextureClamp, kWaterClampRepeatThenReset);
  device.SetRenderState(gxRenderState_TextureClamp, 0);

  for (auto& level : m_grids) std::swap(level[0], level[1]);

  g_oceanSizeZoverXY = g_waterSizeZ / g_waterSizeXY;
  const float s = g_waterSizeXY;

  // The view in the node's space.
  mlTransform worldToLocal;
  // Also fills worldToLocal, which the frustum needs just below.
  const mlVector3D camera = gxxWaterInternal_GetLocalCamera(*this, worldToLocal);
  mlxFrustum frustum;
  if (const gxSceneDisplay* display = gxGetSceneDisplay()) gxSceneDisplayUtil::BuildFrustum(*display, frustum, -1.0f);
  mlTransform viewToLocal;
  // The tiles' boxes are in the node's space, so the frustum is moved there once, which saves
  // transforming every box to the world. Its clip planes are reset after the new transform is set,
  // so that they match it.
  mlCombineTransform(viewToLocal, frustum.GetTransform(), worldToLocal);
  frustum.SetTransform(viewToLocal);
  frustum.ResetClipPlanes();

  int cellX = 0;
  int cellY = 0;
  gxxWaterInternal_SetPatternOffsets(camera, cellX, cellY);
  // Tiles follow the camera in steps of whole cells: with a cell size of 0.5, cell 7 puts the
  // origin at 3.5 until the camera reaches another cell.
  const float snappedX = static_cast<float>(cellX) * s;
  const float snappedY = static_cast<float>(cellY) * s;

  // Running before the texture swap, the simulation still sees the pixel pointers set by the
  // previous Render, or the constructor's nulls at the first.
  if (g_oceanCallUpdateFunction) Update();

  // The texture the ocean wrote during this update is drawn; the other receives the next one.
  std::swap(m_textureA, m_textureB);
  g_detailTexturePixelArray = PixelsForNextUpload(*m_textureA);
  g_detailTexturePixelArray2 = PixelsForNextUpload(*m_textureB);

  // Set for this method's drawing only and cleared at its end; a return added in between would
  // leave it on for other drawing.
  g_gxPS2Internal_useFastRenderPrimitiveTriangleStrip = true;
  device.SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Opaque);
  device.SetTexture(0, m_textureA);
  device.SetTexture(0, nullptr);
  device.SetTexture(0, g_waterBackgroundTextured ? m_textureA : nullptr);
  device.SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Alpha);
  device.SetTexture(0, m_textureA);

  mlMatrix4x4 modelToCamera = mlMatrix4x4Identity;
  // Saved once because every tile writes its own matrix to the same device state. Reading it back
  // for each tile would add up the translations.
  device.GetTransform(gxRenderTransformState_ModelToCamera, &modelToCamera);

  RenderPatches(camera, modelToCamera, snappedX, snappedY, frustum);
  if (g_waterBackgroundEnabled) RenderBackgrounds(camera, modelToCamera);

  g_gxPS2Internal_useFastRenderPrimitiveTriangleStrip = false;
}

// Goes through the tiles from the centre out, drops those too far away or outside the frustum,
// picks a grid by distance and sends its ready packet. Everything is in the node's space, and the
// frustum must be too.
void gxxWaterEffect::RenderPatches(const mlVector3D& camera, const mlMatrix4x4& modelToCamera, float snappedX,
                                   float snappedY, const mlxFrustum& frustum) {
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gxxWaterEffect::Render");
  const float tile = static_cast<float>(kCellsPerTile) * g_waterSizeXY;
  // Coarser patches step down (camera above the water) or up (below) so that finer ones cover the seams.
  const float gap = g_gapCoverOffset * std::clamp(camera.z / g_waterGapCoverTransitionDistance, -1.0f, 1.0f);
  // Without level-0 arrays the finest grid there is stands in for it.
  const int finestGrid = m_grids[0][0] != nullptr ? 0 : 1;

  for (int ky = 0; ky < 2 * g_waterGridDrawDistance + 1; ++ky) {
    const int py = PatchIndex(ky);
    for (int kx = 0; kx < 2 * g_waterGridDrawDistanceX + 1; ++kx) {
      const int px = PatchIndex(kx);
      // The lower corner of the tile; the half tile centres tile (0, 0) on the snapped camera.
      // With tile 32 and snapped position 10 it runs from -6 to 26.
      const float x0 = snappedX + (static_cast<float>(px) - 0.5f) * tile;
      const float y0 = snappedY + (static_cast<float>(py) - 0.5f) * tile;
      const float distance = std::sqrt(static_cast<float>(px * px + py * py));
      // Measured between tile centres, so px = 3 and py = 4 count as 5 tiles. The centre tile has
      // distance 0 and passes unless the limit is negative.
      if (distance * tile > g_waterDrawDistance) continue;

      // With the level offset at -1, a tile 1 away gets 2 and one 5 away gets 6. The centre tile
      // gets 1, then 0 by the step below, and the most detailed level allowed raises it to 1
      // again.
      int lod = std::max(static_cast<int>(distance) - g_waterLodLevel, 0);
      if (px == 0 && py == 0) --lod;
      lod = std::max(lod, g_waterMostDetailedLODToUse);
      // The distance may ask for a coarser level than there are grids, so only the grid index is
      // clamped; the seam step below uses the unclamped level.
      const int grid = std::clamp(lod, finestGrid, kLevelCount - 1);

      // The step doubles with each level up to a limit of 16: level 3 gives 8 and level 6 gives
      // 64, cut to 16. With the camera 0.5 or more above the water, gap is 0.025 and level 3 sinks
      // by 0.2.
      int skirt = g_waterAdaptiveMesh ? std::min(PowerOfTwo(lod), 64) : 1;
      skirt = std::min(std::min(skirt * g_strideYFactor, 64), 16);
      const float z0 = -gap * static_cast<float>(skirt);

      mlxFrustum::ClipStatus status = mlxFrustum::ClipStatus_All;
      const mlVector3D offset(x0, y0, z0);
      const mlxAlignedBox box(g_waterBoundingBox.GetLower() + offset, g_waterBoundingBox.GetUpper() + offset);
      const int seen = frustum.Test(box, status);
      if (seen == mlxFrustum::kOutside) continue;
      // Tiles wholly inside the frustum are drawn without the clipping state, unless it is forced
      // for all.
      const bool clip = seen == mlxFrustum::kIntersecting || g_clipWaterAlways;

      device.SetRenderState(gxRenderState_TextureBlend, 0);
      device.SetRenderState(gxRenderState_TextureClamp, 0);
      device.SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Alpha);
      device.SetTexture(0, m_textureA);
      // Shifts coarser grids further: grid 2 moves by -0.0625 * 4 = -0.25 in x and y. The box
      // tested above doesn't include this shift.
      const float bias = g_waterMipBiasCorrection * static_cast<float>(PowerOfTwo(grid));
      SetModelToClip_LocalTranslationAndScaleZ(modelToCamera, mlVector3D(x0 + bias, y0 + bias, z0), 1.0f);
      device.SetRenderState(gxRenderState_ClipStatus, clip ? kClipStatusClipped : 0);

      unsigned int block = device.GetShaderGroup()->GetVertexFormatShaderBlock(gxVertexFormat_PCT);
      if (g_waterEnableAlphaFade && g_oceanAlphaFadeShaderBlock != 0) {
        block = g_oceanAlphaFadeShaderBlock;
        g_alphaShaderFogNear = g_waterAlphaFadeStart;
        g_alphaShaderFogFar = g_waterAlphaFadeEnd;
      }
      device.SetShaderBlock(block);
      // The packet goes straight to gxDMATools and not through RenderPrimitive, so changed shader
      // code and contexts are flushed here first; otherwise the tile could be drawn with earlier
      // ones.
      if (!g_isShaderJumpTableValid) gxShaderManager::FlushActiveShaderList();
      if ((g_activeShaderSources & g_shaderSourceChanges) != 0 || g_forceContextLoadForAnyShaders) {
        gxShaderManager::FlushActiveShaderContexts();
      }
      gxDMATools::Render(m_grids[grid][g_oceanBufferToggle2]->GetPacket());
    }
  }
}

void gxxWaterEffect::RenderBackgrounds(const mlVector3D& camera, const mlMatrix4x4& modelToCamera) {
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gxxWaterEffect::Render");
  const float radius = g_waterBackgroundRadius * static_cast<float>(kCellsPerTile) * g_waterSizeXY;
  const float t = g_waterBackgroundTextureMax;
  const float h = g_waterBackgroundHeight;
  const mlVector3D origin(0.0f, 0.0f, 0.0f);

  // Quads around the camera, following it exactly, texture coordinates included.
  static constexpr float kCorners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  // A count of 4 gives 9 by 9 quads, each 2 * radius wide, so that neighbours share their edges.
  for (int i = -g_waterBaseCount2; i <= g_waterBaseCount2; ++i) {
    for (int j = -g_waterBaseCount2; j <= g_waterBaseCount2; ++j) {
      const float cx = camera.x + 2.0f * radius * static_cast<float>(i);
      const float cy = camera.y + 2.0f * radius * static_cast<float>(j);
      gxPrimitiveVertex quad[4];
      for (int v = 0; v < 4; ++v) {
        quad[v] = {cx + kCorners[v][0] * radius,
                   cy + kCorners[v][1] * radius,
                   h,
                   kBackgroundQuadColour,
                   kCorners[v][0] * t + kBackgroundTextureCentre,
                   kCorners[v][1] * t + kBackgroundTextureCentre};
      }
      // A zero translation puts back the saved matrix, which the last tile had shifted. The bands
      // below set no matrix and rely on this one.
      SetModelToClip_LocalTranslationAndScaleZ(modelToCamera, origin, 1.0f);
      device.SetTexture(0, m_textureA);
      device.SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Alpha);
      device.RenderPrimitive(gxRenderPrimitiveType_TriangleStrip, quad, 4);
    }
  }
  if (!g_waterNewBackground) return;

  // Bands in front of the camera in each quadrant, from L to 4L, at levels doubling L.
  static constexpr float kBand[kSecondBackgroundVertices][2] = {{-1, 1}, {1, 1}, {-2, 2}, {2, 2}, {-4, 4}, {4, 4}};
  for (int level = 0; level < g_waterNewBackgroundLevelCount; ++level) {
    const float e = static_cast<float>(PowerOfTwo(level));
    // L doubles with each level: level 0 reaches from L to 4L and level 1 from 2L to 8L, so
    // neighbouring levels overlap.
    const float l = e * g_waterNewBackgroundScale * radius;
    for (int q = 0; q < kQuadrants; ++q) {
      gxPrimitiveVertex band[kSecondBackgroundVertices];
      for (int v = 0; v < kSecondBackgroundVertices; ++v) {
        float x = kBand[v][0] * l;
        float y = kBand[v][1] * l;
        // Each turn maps (x, y) to (y, -x), a quarter circle: the band at positive y goes to
        // positive x after one turn. It happens before the camera is added, so the bands turn
        // about the camera.
        for (int turn = 0; turn < q; ++turn) {
          const float turned = y;
          y = -x;
          x = turned;
        }
        x += camera.x;
        y += camera.y;
        // Texture coordinates come from the position with the camera already added, so the pattern
        // doesn't follow each small camera move as the quads' does. At level 1, x = 40 gives 40 /
        // 2 / 20 = 1, less the pattern offset in 64ths.
        band[v] = {x,
                   y,
                   h + g_waterNewBackgroundHeight,
                   g_newBackgroundColor[v / 2],
                   x / e / g_waterNewBackgroundTextureScale - static_cast<float>(g_waterPatternOffsetX) / 64.0f,
                   y / e / g_waterNewBackgroundTextureScale - static_cast<float>(g_waterPatternOffsetY) / 64.0f};
      }
      device.SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_AlphaPremultiplied);
      device.SetTexture(0, m_textureA);
      device.SetTexture(0, nullptr);
      device.SetTexture(0, m_textureA);
      // Six vertices make four triangles: one trapezoid from L to 2L and one from 2L to 4L.
      device.RenderPrimitive(gxRenderPrimitiveType_TriangleStrip, band, kSecondBackgroundVertices);
    }
  }
}

// Writes the whole look at once, so that brightness, colours, fade and alpha limits stay matched.
// The carrier level changes only the deep colour, and only with transparency on.
void gxxWater_SetTransparencyEnabled(bool enabled) {
  WaterLook look = enabled ? kTransparentLook : kOpaqueLook;
  if (enabled && g_oceanHack_isLevelAircraftCarrier) look.backgroundColorDeep = kCarrierDeepColour;
  g_waterTextureBrightness = look.textureBrightness;
  g_waterBackgroundColor = look.backgroundColor;
  g_waterBackgroundColorDeep = look.backgroundColorDeep;
  g_waterEnableAlphaFade = look.alphaFade;
  g_oceanPixelBlendAlphaThreshold = look.alphaThreshold;
  g_waterAlphaMin = look.alphaMin;
  g_waterAlphaMax = look.alphaMax;
}

// Wave indices fall in 28 to 36, cut to whole numbers, so a draw of 0.5 gives 32; each wind
// component lies within 30 of zero. The statements share one generator, so changing their order
// changes the sea that a given seed produces.
void gxxWater_Randomise() {
  g_testWaveX = static_cast<int>(kTestWaveIndexBase + kTestWaveIndexRange * WaterUniform());
  g_testWaveY = static_cast<int>(kTestWaveIndexBase + kTestWaveIndexRange * WaterUniform());
  g_testWave = std::complex<float>(kTestWaveAmplitude * WaterUniform(), 0.0f);
  g_waterWind.y = kWindRange * (WaterUniform() - 0.5f);
  g_waterWind.x = kWindRange * (WaterUniform() - 0.5f);
  // Without a simulation only the globals change. The world size comes from its global here, not
  // from the constant used at construction.
  if (g_oceanSimulation != nullptr) RecalculateSpectrum(*g_oceanSimulation, g_waterWorldSize);
}

// Moves by t in the space before m, by transforming t as a point to get the new last row. scaleZ
// scales only the z row, not the translation, so t.z keeps its full effect. The result goes to the
// device, and m itself stays unchanged for the next call.
void SetModelToClip_LocalTranslationAndScaleZ(const mlMatrix4x4& m, const mlVector3D& t, float scaleZ) {
  mlMatrix4x4 result = m;
  result.row3 = m.TransformVector(mlVector4D(t.x, t.y, t.z, 1.0f));
  result.row2 = mlVector4D(m.row2.x * scaleZ, m.row2.y * scaleZ, m.row2.z * scaleZ, m.row2.w * scaleZ);
  gxInternal_GetRenderDevice("SetModelToClip_LocalTranslationAndScaleZ")
      .SetTransform(gxRenderTransformState_ModelToCamera, result);
}
