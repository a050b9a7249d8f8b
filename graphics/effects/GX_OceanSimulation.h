// The ocean surface: a 64 x 64 periodic height field from a wave spectrum, advanced every frame by
// turning each wave's phase and run through an inverse FFT on VU0; the result goes into the water's vertex
// arrays of four detail levels and into its 64 x 64 lighting texture.
#pragma once
#include "foundation/maths/ML_AlignedBox.h"
#include "foundation/maths/ML_RandomGeneratorRange.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/device/GX_MicrocodeClient.h"
#include "graphics/device/GX_TextureNative_Playstation2_Notify.h"

#include <complex>
#include <cstdint>

// The allocator of the water's DMA-read arrays (gxMicrocodeClient::GetDMAMemAllocator); with no render device
// there is none, which is fatal.
gxTextureNative_Playstation2_Notify& gxxWaterInternal_DMAAllocator();

// Arrays the device's DMA reads: words from the device's DMA memory allocator.
template <typename T>
T* gxxWaterInternal_CreateArrayDMA(int count) {
  const int words = static_cast<int>((count * sizeof(T) + 3) / 4);
  return reinterpret_cast<T*>(gxxWaterInternal_DMAAllocator().AllocDMAMemWords(words, gxPS2_DMAMemAlign_None));
}
template <typename T>
void gxxWaterInternal_DeleteArrayDMA(T* array) {
  if (array != nullptr) {
    gxxWaterInternal_DMAAllocator().FreeDMAMem(reinterpret_cast<std::uint32_t*>(array), gxPS2_DMAMemAlign_None);
  }
}

struct gxxOceanSpecularState {
  float centreX;
  float centreY;
  float sharpness;
  float strength;
};

extern mlRandomGeneratorRange g_waterRandomGenerator;
extern float g_waterCurrentTimeStep;
extern unsigned int g_oceanLightingArray[32][32];
extern int g_OceanLightingArraySize;
extern bool g_updateLightingArray;
extern float g_phillipsSpectrumConstant;
extern float g_waterWorldSize;
extern mlVector2D g_waterWind;
extern std::complex<float> g_testWave;
extern int g_testWaveX;
extern int g_testWaveY;
extern int g_testWaveX2;
extern int g_testWaveY2;
extern float g_waterSizeXY;
extern float g_waterSizeZ;
extern float g_waterChoppyness;
extern float g_oceanSizeZoverXY;
extern int g_waterPatternOffsetX;
extern int g_waterPatternOffsetY;
extern bool g_copyToDynamicGridArrays;
extern bool g_newTextureUpdate;
extern std::uint32_t* g_detailTexturePixelArray;
extern std::uint32_t* g_detailTexturePixelArray2;
extern bool g_waterUpdateBoundingBox;
extern mlxAlignedBox g_waterBoundingBox;
extern bool g_waterCreateTopLOD;
// Lighting of the texture, colours as (a, r, g, b).
extern mlVector4D g_waterAmbient;
extern mlVector4D g_waterLightX;
extern mlVector4D g_waterLightY;
extern mlVector4D g_sunReflectionColor;
extern float g_diffuseBrightness;
extern bool g_sunSpecular;
extern bool g_horizonSpecular;
extern gxxOceanSpecularState g_sunSpecularState;
extern gxxOceanSpecularState g_horizonSpecularState;
extern float g_waterTextureBrightness;
extern float g_waterColorSaturation;
extern float g_waterAlphaMin;
extern float g_waterAlphaMax;

// The twiddle table and program on VU0, then the bit-reversal table.
void gxxOceanSimulation_InitialiseVU0();

class gxxOceanSimulation {
 public:
  static constexpr int kSize = 64;
  static constexpr int kRowStride = 68;
  static constexpr int kPlaneElements = kSize * kRowStride;  // 4352
  static constexpr int kHalfRows = 33;
  static constexpr int kHalfElements = kHalfRows * kRowStride;  // 2244
  static constexpr int kLevels = 5;

  // The int is not used.
  gxxOceanSimulation(float choppiness, int unused, float spectrumConstant, const mlVector2D& wind, float worldSize);
  ~gxxOceanSimulation();
  gxxOceanSimulation(const gxxOceanSimulation&) = delete;
  gxxOceanSimulation& operator=(const gxxOceanSimulation&) = delete;

  // Initial amplitudes from the current choppiness, constant, wind and world size.
  void CalculateH0();
  // Every wave's phase step from 1.5 dt; the same step again changes nothing unless initialising, which
  // also turns every wave back to phase 0.
  void SetTimeStep(float dt, bool initialise);
  // One step: phases, spectrum, transform, vertex arrays of every level and the lighting texture.
  void Update();
  // Texel (GS RGBA32) of the surface for a slope (nx, ny) in -1..1.
  static std::uint32_t GetLightingFromNormal(float nx, float ny);

  // Level L: 64 >> L quads a side, rows of ((n + 4) / 4) * 4 vertices.
  static int LevelQuads(int level) { return kSize >> level; }
  static int LevelStride(int level) { return ((LevelQuads(level) + 4) / 4) * 4; }
  // Array `which` (0 or 1) of a level; after Update the one it wrote is 1.
  mlVector4D* GetLevelArray(int level, int which) const { return m_levels[level][which]; }

  mlVector4D* RealPlane() { return m_real; }
  mlVector4D* ImaginaryPlane() { return m_imaginary; }
  const mlVector4D* Rotations() const { return m_rotations; }
  const mlVector2D* Directions() const { return m_directions; }
  const std::complex<float>* InitialAmplitudes() const { return m_h0; }

  // The fields the water effect changes before calling CalculateH0.
  float m_choppiness;
  float m_spectrumConstant;
  mlVector2D m_wind;
  float m_worldSize;

 private:
  mlVector2D WaveVector(int row, int column) const;

  mlVector4D* m_real;
  mlVector4D* m_levels[kLevels][2];
  mlVector4D* m_rotations;
  mlVector2D* m_directions;
  mlVector4D* m_imaginary;
  std::complex<float>* m_h0;
};
