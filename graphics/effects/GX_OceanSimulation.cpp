/*
 * Simulates one 64 x 64 tile of sea. The constructor prepares VU0, allocates the planes and vertex
 * arrays, draws random wave amplitudes and gives each wave a rotation. Update turns the rotations,
 * builds half of the spectrum, transforms rows before columns and reads the real plane back as
 * displacements and height. These give the level 1 vertices and the texture, and the coarser
 * levels are averaged from level 1. New wind, spectrum constant or world size reach the amplitudes
 * only through CalculateH0.
 */
#include "graphics/effects/GX_OceanSimulation.h"

#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_ColorManager.h"
#include "graphics/effects/GX_OceanFourierTransform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

mlRandomGeneratorRange g_waterRandomGenerator(1733);
float g_waterCurrentTimeStep = -1.0f;
unsigned int g_oceanLightingArray[32][32];
int g_OceanLightingArraySize = 32;
// Update fills the lighting table only while this is set, so a changed colour or specular value
// shows only after setting it again.
bool g_updateLightingArray = true;
float g_phillipsSpectrumConstant = 0.023f;
float g_waterWorldSize = 100.0f;
mlVector2D g_waterWind(16.0f, 16.0f);
std::complex<float> g_testWave(-30.0f, 0.0f);
int g_testWaveX = 33;
int g_testWaveY = 34;
int g_testWaveX2 = 29;
int g_testWaveY2 = 29;
float g_waterSizeXY = 0.1f;
float g_waterSizeZ = 0.008f;
float g_waterChoppyness = 0.08f;
float g_oceanSizeZoverXY = 0.08f;
int g_waterPatternOffsetX = 0;
int g_waterPatternOffsetY = 0;
bool g_copyToDynamicGridArrays = true;
bool g_newTextureUpdate = true;
std::uint32_t* g_detailTexturePixelArray = nullptr;
std::uint32_t* g_detailTexturePixelArray2 = nullptr;
// Update clears this at its end, so the box is measured once and kept until the flag is set again.
bool g_waterUpdateBoundingBox = true;
mlxAlignedBox g_waterBoundingBox(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f));
bool g_waterCreateTopLOD = false;
mlVector4D g_waterAmbient(1.0f, 0.1f, 0.3f, 0.4f);
mlVector4D g_waterLightX(1.0f, 0.05f, 0.25f, 0.35f);
mlVector4D g_waterLightY(1.0f, 0.7f, -1.3f, 0.1f);
mlVector4D g_sunReflectionColor(1.0f, 0.6f, 0.4f, 0.0f);
float g_diffuseBrightness = 1.0f;
bool g_sunSpecular = true;
bool g_horizonSpecular = true;
gxxOceanSpecularState g_sunSpecularState = {0.2f, 0.5f, 6.0f, 0.33f};
gxxOceanSpecularState g_horizonSpecularState = {0.0f, -0.4f, 10.0f, 0.6f};
float g_waterTextureBrightness = 0.62f;
float g_waterColorSaturation = 0.375f;
float g_waterAlphaMin = 0.0f;
float g_waterAlphaMax = 1.0f;

namespace {

constexpr float kGravity = 9.81f;
constexpr float kTwoPi = 6.28318531f;
constexpr float kStepClamp = 1.9f;

float Uniform() {
  return g_waterRandomGenerator.GetFloat(0.0f, 1.0f);
}

// Polar method; the second value of each pair is kept for the next call.
float Gaussian() {
  static bool cached = false;
  static float cachedValue = 0.0f;
  if (cached) {
    cached = false;
    return cachedValue;
  }
  float u, v, s;
  // Also draws again at s = 0, where the logarithm and the division below have no finite value.
  do {
    u = 2.0f * Uniform() - 1.0f;
    v = 2.0f * Uniform() - 1.0f;
    s = u * u + v * v;
  } while (s >= 1.0f || s == 0.0f);
  const float f = std::sqrt(-2.0f * std::log(s) / s);
  cachedValue = v * f;
  cached = true;
  return u * f;
}

// A fast power of two through the float's bit pattern; 0 where the pattern would not be a positive float.
float FastPowerOfTwo(float x) {
  // 1065353216 is the bit pattern of 1.0 and 8388608 one step of the exponent, so whole powers are
  // exact and values between lie on a straight line: -1 gives 0.5, -0.5 gives 0.75 rather than
  // 0.707.
  const double bits = 1065353216.0 + 8388608.0 * static_cast<double>(x);
  if (bits <= 0.0) return 0.0f;
  return std::bit_cast<float>(static_cast<std::uint32_t>(std::min(bits, 4294967295.0)));
}

float SpecularTerm(const gxxOceanSpecularState& state, float nx, float ny) {
  const float dx = nx - state.centreX;
  const float dy = ny - state.centreY;
  return std::clamp(FastPowerOfTwo(-(dx * dx + dy * dy) * state.sharpness), 0.0f, 1.0f);
}

// Columns 26 to 36 of rows 10 to 50 and three single waves. A false result drops nothing:
// CalculateH0 multiplies those waves by 1.8.
bool KeptWave(int n, int m) {
  if (n >= 26 && n < 37 && m >= 10 && m < 51) return true;
  return (n == 34 && m == 37) || (n == 37 && m == 34) || (n == 40 && m == 35);
}

std::uint32_t Byte(float component) {
  return static_cast<std::uint32_t>(static_cast<int>(255.0f * component)) & 0xFF;
}

}  // namespace

gxTextureNative_Playstation2_Notify& gxxWaterInternal_DMAAllocator() {
  gxTextureNative_Playstation2_Notify* allocator = gxMicrocodeClient::GetDMAMemAllocator();
  if (allocator == nullptr) {
    qorPlatformOutputDebugString("gxxWaterEffect: no DMA memory without a render device\n");
    qorFatalErrorMinimal();
  }
  return *allocator;
}

void gxxOceanSimulation_InitialiseVU0() {
  mlInternal_FFT_Initialise();
  for (unsigned int i = 0; i < 64; ++i) {
    unsigned int r = 0;
    // Bit b moves to bit 5 - b: 1 becomes 32, 6 becomes 24. Both transforms pick their results
    // through this table.
    for (int bit = 0; bit < 6; ++bit) r |= ((i >> bit) & 1u) << (5 - bit);
    g_bitReverseArray[i] = r;
  }
}

gxxOceanSimulation::gxxOceanSimulation(float choppiness, int, float spectrumConstant, const mlVector2D& wind,
                                       float worldSize)
    : m_choppiness(choppiness), m_spectrumConstant(spectrumConstant), m_wind(wind), m_worldSize(worldSize) {
  gxxOceanSimulation_InitialiseVU0();
  m_real = new mlVector4D[kPlaneElements];
  m_imaginary = new mlVector4D[kPlaneElements];
  m_rotations = new mlVector4D[kHalfElements];
  m_directions = new mlVector2D[kHalfElements];
  m_h0 = new std::complex<float>[kPlaneElements];
  for (int level = 0; level < kLevels; ++level) {
    // One more vertex than quads each way, with rows padded to a multiple of four: level 1 has 33
    // rows of 36.
    const int count = LevelStride(level) * (LevelQuads(level) + 1);
    for (int which = 0; which < 2; ++which) {
      mlVector4D* array = nullptr;
      // Level 0 stays null unless the flag is set before construction; Update computes levels 1 to
      // 4 only.
      if (level > 0 || g_waterCreateTopLOD) {
        array = gxxWaterInternal_CreateArrayDMA<mlVector4D>(count);
        std::memset(static_cast<void*>(array), 0, count * sizeof(mlVector4D));
      }
      m_levels[level][which] = array;
    }
  }
  const mlVector4D zero(0.0f, 0.0f, 0.0f, 0.0f);
  std::fill(m_real, m_real + kPlaneElements, zero);
  std::fill(m_imaginary, m_imaginary + kPlaneElements, zero);
  std::fill(m_rotations, m_rotations + kHalfElements, mlVector4D(1.0f, 0.0f, 0.0f, 0.0f));
  std::fill(m_directions, m_directions + kHalfElements, mlVector2D(0.0f, 0.0f));
  CalculateH0();
  g_waterCurrentTimeStep = -1.0f;
  SetTimeStep(0.033333335f, true);
}

gxxOceanSimulation::~gxxOceanSimulation() {
  delete[] m_h0;
  delete[] m_directions;
  delete[] m_rotations;
  delete[] m_real;
  delete[] m_imaginary;
  for (auto& level : m_levels) {
    for (mlVector4D* array : level) gxxWaterInternal_DeleteArrayDMA(array);
  }
}

// Index 32 is wave number zero. With a world size of 100, column 33 gives k.x = 0.0628.
mlVector2D gxxOceanSimulation::WaveVector(int row, int column) const {
  const float scale = kTwoPi / m_worldSize;
  return mlVector2D(static_cast<float>(column - 32) * scale, static_cast<float>(row - 32) * scale);
}

void gxxOceanSimulation::CalculateH0() {
  const float windSquared = m_wind.x * m_wind.x + m_wind.y * m_wind.y;
  const float length = windSquared / kGravity;
  for (int m = 0; m < kSize; ++m) {
    for (int n = 0; n < kSize; ++n) {
      // Two numbers are drawn for every wave, even where p is 0, so wind and spectrum don't shift
      // the sequence. Another call draws on and gives a different sea.
      const float g1 = Gaussian();
      const float g2 = Gaussian();
      const mlVector2D k = WaveVector(m, n);
      const float kSquared = k.x * k.x + k.y * k.y;
      float p = 0.0f;
      if (kSquared != 0.0f && windSquared != 0.0f) {
        const float kDotWind = k.x * m_wind.x + k.y * m_wind.y;
        // Phillips spectrum: the exponential suppresses waves much longer than `length`, and the
        // last factor is the squared cosine of the angle to the wind, so waves running across it
        // get nothing.
        p = m_spectrumConstant * std::pow(2.7182817f, -1.0f / (kSquared * length * length)) / (kSquared * kSquared) *
            (kDotWind * kDotWind) / (kSquared * windSquared);
      }
      std::complex<float> h0 = std::sqrt(p) * 0.70710677f * std::complex<float>(g2, g1);
      const bool kept = KeptWave(n, m);
      // Replaces the spectrum's value even where p is 0. The default indices lie inside KeptWave,
      // so 1.8 is not applied to them.
      if ((n == g_testWaveX && m == g_testWaveY) || (n == g_testWaveX2 && m == g_testWaveY2)) h0 = g_testWave;
      if (!kept) h0 *= 1.8f;
      m_h0[m * kRowStride + n] = h0;
    }
  }
}

void gxxOceanSimulation::SetTimeStep(float dt, bool initialise) {
  const float d = 1.5f * dt;
  // The world size is not compared: after changing it, only a different step or initialising
  // refreshes the tables.
  if (!initialise && d == g_waterCurrentTimeStep) return;
  g_waterCurrentTimeStep = d;
  for (int m = 0; m < kHalfRows; ++m) {
    for (int n = 0; n < kSize; ++n) {
      const int i = m * kRowStride + n;
      const mlVector2D k = WaveVector(m, n);
      const float kLength = std::sqrt(k.x * k.x + k.y * k.y);
      const float omega = std::sqrt(kGravity * kLength);
      // Deep-water waves have omega = sqrt(g k). The rotation in Update stays bounded only for
      // steps below 2 in size, so faster waves are held at 1.9.
      const float step = std::clamp(d * omega, -kStepClamp, kStepClamp);
      if (initialise) {
        m_rotations[i] = mlVector4D(1.0f, 0.0f, 0.0f, step);
      } else {
        // x and y keep the phase reached so far, so a new frame time does not make the surface
        // jump.
        m_rotations[i].w = step;
      }
      m_directions[i] = kLength == 0.0f ? mlVector2D(0.0f, 0.0f) : mlVector2D(-k.x / kLength, -k.y / kLength);
    }
  }
}

std::uint32_t gxxOceanSimulation::GetLightingFromNormal(float nx, float ny) {
  const float wx = std::clamp(6.0f * nx * g_waterSizeXY, 0.0f, 1.0f);
  const float wy = ny * g_waterSizeXY;
  // Components as (a, r, g, b) in x, y, z, w.
  mlVector4D c(g_waterAmbient.x + (g_waterLightX.x * wx + g_waterLightY.x * wy) * g_diffuseBrightness,
               g_waterAmbient.y + (g_waterLightX.y * wx + g_waterLightY.y * wy) * g_diffuseBrightness,
               g_waterAmbient.z + (g_waterLightX.z * wx + g_waterLightY.z * wy) * g_diffuseBrightness,
               g_waterAmbient.w + (g_waterLightX.w * wx + g_waterLightY.w * wy) * g_diffuseBrightness);
  if (g_sunSpecular) {
    const float e = SpecularTerm(g_sunSpecularState, nx, ny) * g_sunSpecularState.strength;
    c.x += g_sunReflectionColor.x * e;
    c.y += g_sunReflectionColor.y * e;
    c.z += g_sunReflectionColor.z * e;
    c.w += g_sunReflectionColor.w * e;
  }
  if (g_horizonSpecular) {
    // Replaces the alpha summed so far, sun included: with strength 0.6 it falls from 1 to 0.4 at
    // the highlight's centre.
    c.x = 1.0f - SpecularTerm(g_horizonSpecularState, nx, ny) * g_horizonSpecularState.strength;
  }
  gxColor colour(c.y * g_waterTextureBrightness, c.z * g_waterTextureBrightness, c.w * g_waterTextureBrightness,
                 g_waterAlphaMin + c.x * (g_waterAlphaMax - g_waterAlphaMin));
  gxColorClampToValidRange(colour);
  const float intensity = gxColorManager::ConvertRGBToIntensity(colour);
  colour.r = intensity + g_waterColorSaturation * (colour.r - intensity);
  colour.g = intensity + g_waterColorSaturation * (colour.g - intensity);
  colour.b = intensity + g_waterColorSaturation * (colour.b - intensity);
  const float r = colour.r * 0.99f, g = colour.g * 0.99f, b = colour.b * 0.99f;
  // The GS takes 128 as full alpha, hence the half: 1.0 becomes 126.
  const float a = colour.a * 0.99f * 0.5f;
  return Byte(r) | Byte(g) << 8 | Byte(b) << 16 | Byte(a) << 24;
}

void gxxOceanSimulation::Update() {
  if (g_updateLightingArray) {
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        g_oceanLightingArray[y][x] = GetLightingFromNormal(static_cast<float>(x) * 2.0f / 31.0f - 1.0f,
                                                           static_cast<float>(y) * 2.0f / 31.0f - 1.0f);
      }
    }
    g_updateLightingArray = false;
  }

  // Each wave turned by its step, then the spectrum of the two travelling halves.
  for (int m = 0; m < kHalfRows; ++m) {
    for (int n = 0; n < kSize; ++n) {
      const int i = m * kRowStride + n;
      mlVector4D& rotation = m_rotations[i];
      // y is computed from the new x, which keeps the determinant at 1; with the old x the waves
      // would grow every frame. From (1, 0), step 0.1 gives (1, 0.1), then (0.99, 0.199).
      rotation.x = rotation.x - rotation.w * rotation.y;
      rotation.y = rotation.y + rotation.w * rotation.x;
      const std::complex<float> a = m_h0[i];
      // The opposite wave: column 33 (+1) pairs with 31 (-1). The remainder keeps index 0 at 0
      // instead of 64.
      const std::complex<float> b = m_h0[((kSize - m) % kSize) * kRowStride + (kSize - n) % kSize];
      const std::complex<float> turn(rotation.x, rotation.y);
      // The terms turn opposite ways, and the unequal weights let one direction dominate. The
      // field still comes out real, because the column transform mirrors rows 1 to 31 and stores
      // only real parts.
      const std::complex<float> h = 0.4f * a * turn + 1.0f * std::conj(b) * std::conj(turn);
      const mlVector2D& d = m_directions[i];
      // The horizontal lanes are the height's spectrum times i and the direction, a quarter period
      // out of step with the height; times i turns (re, im) into (-im, re).
      m_real[i] = mlVector4D(m_choppiness * d.x * -h.imag(), m_choppiness * d.y * -h.imag(), h.real(), 0.0f);
      m_imaginary[i] = mlVector4D(m_choppiness * d.x * h.real(), m_choppiness * d.y * h.real(), h.imag(), 0.0f);
    }
  }

  // The column pass builds rows 33 to 63 as conjugates of finished rows and overwrites the real
  // plane, so all 33 rows must be transformed first.
  for (int m = 0; m < kHalfRows; ++m) {
    mlInternal_FFT_Row64_Parallel4(m_real + m * kRowStride, m_imaginary + m * kRowStride);
  }
  for (int c = 0; c < kSize; ++c) mlInternal_FFT_Column64_Parallel4(m_real + c, m_imaginary + c, (c & 1) != 0);

  auto sample = [this](int x, int y) -> const mlVector4D& {
    // The mask wraps both ways: 64 reads sample 0, and negative offsets work too.
    return m_real[((y + g_waterPatternOffsetY) & 63) * kRowStride + ((x + g_waterPatternOffsetX) & 63)];
  };
  if (g_copyToDynamicGridArrays) {
    mlVector4D* level1 = m_levels[1][0];
    const int stride1 = LevelStride(1);
    // Both ends are included, giving 33 vertices a side; the last repeats the first sample one
    // tile on, so neighbouring tiles meet.
    for (int y = 0; y <= kSize; y += 2) {
      for (int x = 0; x <= kSize; x += 2) {
        const mlVector4D& d = sample(x, y);
        mlVector4D& v = level1[(y / 2) * stride1 + x / 2];
        v.x = static_cast<float>(x) * g_waterSizeXY + g_waterChoppyness * d.x;
        v.y = static_cast<float>(y) * g_waterSizeXY + g_waterChoppyness * d.y;
        v.z = g_waterSizeZ * d.z;
        const mlVector3D point(v.x, v.y, v.z);
        if (g_waterUpdateBoundingBox) {
          if (x == 0 && y == 0) {
            g_waterBoundingBox.Set(point, point);
          } else {
            g_waterBoundingBox.Extend(point);
          }
        }
      }
    }
    if (g_newTextureUpdate && g_detailTexturePixelArray != nullptr) {
      for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
          const float h = sample(x, y).z;
          const float h1 = sample(x + 1, y).z;
          const float h2 = sample(x, y + 1).z;
          // The height difference to the next sample serves as slope: 0 gives index 15, and 2.5 at
          // the default scale gives 1.2 * 15.5 = 18.6, so 18.
          const int ix = std::clamp(static_cast<int>((1.0f + (h1 - h) * g_oceanSizeZoverXY) * 15.5f), 0, 31);
          const int iy = std::clamp(static_cast<int>((1.0f + (h2 - h) * g_oceanSizeZoverXY) * 15.5f), 0, 31);
          g_detailTexturePixelArray2[y * kSize + x] = g_oceanLightingArray[iy][ix];
        }
      }
    }
  }

  // Coarser levels average four vertices of the level above; their far edges repeat the near ones one
  // tile period on.
  const float period = 64.0f * g_waterSizeXY;
  for (int level = 2; level < kLevels; ++level) {
    const mlVector4D* above = m_levels[level - 1][0];
    const int strideAbove = LevelStride(level - 1);
    mlVector4D* out = m_levels[level][0];
    const int n = LevelQuads(level);
    const int stride = LevelStride(level);
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        const mlVector4D& a = above[(2 * j) * strideAbove + 2 * i];
        const mlVector4D& b = above[(2 * j) * strideAbove + 2 * i + 1];
        const mlVector4D& c = above[(2 * j + 1) * strideAbove + 2 * i];
        const mlVector4D& d = above[(2 * j + 1) * strideAbove + 2 * i + 1];
        out[j * stride + i] = mlVector4D((a.x + b.x + c.x + d.x) * 0.25f, (a.y + b.y + c.y + d.y) * 0.25f,
                                         (a.z + b.z + c.z + d.z) * 0.25f, (a.w + b.w + c.w + d.w) * 0.25f);
      }
    }
    // t = 0 already writes the far ends of the first row and column, so at t = n the corner has
    // its sources and lands one period on in both x and y.
    for (int t = 0; t <= n; ++t) {
      const mlVector4D& bottom = out[t];
      out[n * stride + t] = mlVector4D(bottom.x, bottom.y + period, bottom.z, bottom.w);
      const mlVector4D& left = out[t * stride];
      out[t * stride + n] = mlVector4D(left.x + period, left.y, left.z, left.w);
    }
  }

  // Index 1 now holds the new frame, and index 0 the older arrays that the next Update overwrites.
  for (auto& level : m_levels) std::swap(level[0], level[1]);
  g_waterUpdateBoundingBox = false;
}
