/*
 * Packs the ribbon's settings, control points and point parameters into one 40-quadword block.
 * WriteHeader takes its values from members, constants and the current viewport; WritePoints takes
 * the points in an order chosen at upload, so changing the direction moves no stored data. Points
 * and parameters share one index, and all ten slots are written whatever the count. The trail
 * stage uses the same two writers but fills the arrays itself.
 */
#include "graphics/effects/GX_ParticleContext_Ribbon.h"

#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/effects/GX_PPPSpline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

float g_gxxRibbon_ribbonWidth = 20.0f;

namespace {

constexpr float kShapeConstants[8] = {1.5056714f, 1.9873233f, 1.311231f, 1.531439f,
                                      1.5874147f, 1.0323112f, 1.083273f, 1.199216f};
constexpr std::uint32_t kRibbonWord0 = 5;
constexpr std::uint32_t kFlagWord = 0x8000;
constexpr int kRibbonSubdivisions = 5;
constexpr std::uint32_t kRegisterCount = 3;
constexpr float kDepthOffset = -4194303.5f;
// Pairs with the offset above: their product is about -1, so changing one alone breaks the match.
constexpr float kDepthScale = 2.384186e-07f;
constexpr float kViewportMargin = 1.25f;

void Viewport(float& width, float& height) {
  gxDeviceViewport viewport{};
  // Without a device the viewport stays zeroed, and the clamps below make it 1 x 1.
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) device->GetViewport(viewport);
  // An empty viewport would put infinities into the program's screen mapping.
  width = static_cast<float>(std::max(viewport.width, 1));
  height = static_cast<float>(std::max(viewport.height, 1));
}

}  // namespace

gxxParticleContext_Ribbon::gxxParticleContext_Ribbon()
    : m_colour(1.0f, 1.0f, 1.0f, 1.0f),
      m_timeRange(0.0f, 1.0f),
      m_renderForward(true),
      m_count(0),
      m_subdivisions(kRibbonSubdivisions),
      m_screenSizeThreshold(20.0f),
      m_maximumSplineTime(0.05f),
      m_width(g_gxxRibbon_ribbonWidth),
      m_textureRepeats(1.0f) {
  SetContextSizeInBytes(c_blockQuadwords * 16);
  Setup(4, true, true, false, 6, 2);
  SetProperty(gxxParticleProperty_Ribbon, true);
  // The constants are copied into a member array, and it is this copy that WriteHeader uploads.
  std::copy(std::begin(kShapeConstants), std::end(kShapeConstants), m_shapeConstants);
  for (int i = 0; i < c_maxPoints; ++i) {
    m_points[i] = mlVector4D(0.0f, 0.0f, 0.0f, 0.0f);
    // The third component is the texture coordinate v, running from 0 to 1 over the ten points.
    // These values serve the first upload only, since UploadContext then replaces them.
    m_parameters[i] = mlVector4D(1.0f, 0.0f, static_cast<float>(i) / 9.0f, 1.0f);
  }
  // Brings the count to 4 with weights 1, 0.5, 0.25 and 0.125; the other six points stay at the
  // origin with weight 0.
  for (int i = 0; i < 4; ++i) SetControlPoint(i, gxxDefaultSplinePoints[i]);
}

void gxxParticleContext_Ribbon::DoRegisterMemberVariables() {
  RegisterMemberVariable("Screen Size Threshold", m_screenSizeThreshold, m_screenSizeThreshold, 0.01f, 200.0f);
  RegisterMemberVariable("Maximum Spline Time", m_maximumSplineTime, m_maximumSplineTime, 0.01f, 5.0f);
  RegisterMemberVariable("Texture Repeats", m_textureRepeats, m_textureRepeats, 1.0f, 20.0f);
  RegisterMemberVariable("Spline Time Range", m_timeRange, m_timeRange, mlVector2D(0.0f, 0.0f), mlVector2D(1.0f, 1.0f));
  RegisterMemberVariable("Ribbon Width", m_width, m_width, 1.0f, 50.0f);
  RegisterMemberVariable("Render Forward", m_renderForward, m_renderForward);
  RegisterMemberVariable("Spline Color", m_colour, m_colour, mlVector4D(0.0f, 0.0f, 0.0f, 0.0f),
                         mlVector4D(1.0f, 1.0f, 1.0f, 1.0f));
}

void gxxParticleContext_Ribbon::SetControlPoint(int index, const mlVector3D& position) {
  if (index < 0 || index >= c_maxPoints) return;
  // The count is the highest index set plus one and is never lowered here: setting only point 6 on
  // top of the four defaults makes it 7, with points 4 and 5 still at their old values.
  m_count = std::max(m_count, index + 1);
  m_points[index] = mlVector4D(position.x, position.y, position.z, std::ldexp(1.0f, -index));
}

void gxxParticleContext_Ribbon::SetPointParameters(int index, const mlVector4D& parameters) {
  if (index < 0 || index >= c_maxPoints) return;
  m_parameters[index] = parameters;
}

void gxxParticleContext_Ribbon::WriteHeader(void* destination) const {
  gxxSetBlockWord(destination, 0, 0, kRibbonWord0);
  gxxSetBlockWord(destination, 0, 1, static_cast<std::uint32_t>(m_count));
  gxxSetBlockWord(destination, 0, 3, kFlagWord);
  // The third value is the length of the range, so 0.25 to 0.75 gives 0.5.
  gxxSetBlockQuadword(destination, 1, m_timeRange.x, m_timeRange.y, m_timeRange.y - m_timeRange.x, m_maximumSplineTime);
  gxxSetBlockWord(destination, 2, 0, static_cast<std::uint32_t>(m_subdivisions));
  float* q2 = gxxBlockFloats(destination, 2);
  // Five subdivisions have four intervals between them, so the step is 0.25. The subdivision count
  // must stay above 1, or this divides by zero.
  q2[1] = 1.0f / static_cast<float>(m_subdivisions - 1);
  q2[2] = m_screenSizeThreshold;
  q2[3] = m_width;
  // Comes to 34 for five subdivisions and follows any change to that number.
  gxxSetBlockWord(destination, 3, 0, static_cast<std::uint32_t>(6 * m_subdivisions + 4));
  gxxSetBlockWord(destination, 3, 1, kRegisterCount);
  gxxSetBlockQuadword(destination, 4, m_colour.x, m_colour.y, m_colour.z, m_colour.w);
  // The tag is two 64-bit words, exactly one quadword, and holds what Setup built in the
  // constructor.
  std::memcpy(gxxBlockWords(destination, 5), m_gifTag, 16);
  // Eight floats fill quadwords 6 and 7.
  std::memcpy(gxxBlockFloats(destination, 6), m_shapeConstants, sizeof m_shapeConstants);
  float width;
  float height;
  Viewport(width, height);
  // Quadwords 8 and 10 hold the same offsets; the scales that go with them, in 9 and 11, differ.
  for (const int qw : {8, 10}) {
    float* q = gxxBlockFloats(destination, qw);
    q[0] = -gxxScreenCentre;
    q[1] = -gxxScreenCentre;
    q[2] = kDepthOffset;
  }
  float* q9 = gxxBlockFloats(destination, 9);
  // For a viewport 640 wide this is 2 / 800 = 0.0025, while quadword 11 below gets 1 / 640 =
  // 0.0015625.
  q9[0] = 2.0f / (kViewportMargin * width);
  q9[1] = 2.0f / (kViewportMargin * height);
  q9[2] = kDepthScale;
  float* q11 = gxxBlockFloats(destination, 11);
  q11[0] = 1.0f / width;
  q11[1] = 1.0f / height;
  q11[2] = kDepthScale;
}

void gxxParticleContext_Ribbon::WritePoints(void* destination, const int (&sequence)[c_maxPoints]) const {
  auto parameters = [&](int qw, int point) {
    const mlVector4D& p = m_parameters[point];
    // The ribbon width is multiplied in here and not in the stored parameters, so a new width
    // reaches all points at the next upload without building up over time.
    gxxSetBlockQuadword(destination, qw, p.x * m_width, p.y, p.z, p.w);
  };
  auto position = [&](int qw, int point, float w) {
    const mlVector4D& p = m_points[point];
    gxxSetBlockQuadword(destination, qw, p.x, p.y, p.z, w);
  };
  const int first = sequence[0];
  const int last = sequence[c_maxPoints - 1];
  // Both ends are written two extra times, so each list has 2 + 10 + 2 = 14 entries: parameters in
  // quadwords 12 to 25, positions in 26 to 39, which ends exactly at the block's size.
  parameters(12, first);
  parameters(13, first);
  for (int j = 0; j < c_maxPoints; ++j) parameters(14 + j, sequence[j]);
  parameters(24, last);
  parameters(25, last);
  position(26, first, 1.0f);
  position(27, first, 0.5f);
  for (int j = 0; j < c_maxPoints; ++j) {
    const int point = sequence[j];
    // The weights go by place in the sequence and carry on the halving begun by the 1 and 0.5
    // above: place 0 gets 0.25 and place 7 gets 1/512. Places 8 and 9 use the point's stored
    // weight.
    position(28 + j, point, j < 8 ? std::ldexp(1.0f, -(j + 2)) : m_points[point].w);
  }
  position(38, last, m_points[last].w);
  position(39, last, m_points[last].w);
}

void gxxParticleContext_Ribbon::UploadContext(void* destination) {
  int sequence[c_maxPoints];
  for (int j = 0; j < c_maxPoints; ++j) sequence[j] = m_renderForward ? j : c_maxPoints - 1 - j;
  WriteHeader(destination);
  WritePoints(destination, sequence);
  // This overwrites the third component of whatever SetPointParameters stored, so a v set by a
  // caller lasts for one upload. With one repeat the values run 0, 0.1 and so on to 0.9.
  for (int i = 0; i < c_maxPoints; ++i) m_parameters[i].z = static_cast<float>(i) * m_textureRepeats / 10.0f;
}
