/*
 * Lights box faces on the CPU and sends their colours with the transform data. The constructor
 * turns fixed light positions into world-space directions; a mode 0 load rotates these into model
 * space, caches them and sends the full context. Loads in the other modes reuse the cached
 * directions and replace only the two colour quadwords, so a mode 0 load must come first for each
 * model placement.
 */
#include "graphics/device/GX_Shader_RectPrism.h"

#include "foundation/maths/ML_Matrix4x4.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ContextTransfer.h"
#include "graphics/device/GX_PS2DualFieldBlocks.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_ScatterContext.h"
#include "graphics/device/GX_Shader_DualTransform.h"
#include "platform/vu/VU_ShaderContextFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

namespace ctx = platform::vu::context;

constexpr int kLights = 3;

// Rows: the three lights' colours, then the ambient colour.
const float c_ferronisLightColors[4][4] = {
    {1.0f, 0.95f, 0.9f, 0.0f},
    {0.272f, 0.291f, 0.411f, 0.0f},
    {0.6933f, 0.5778f, 0.5224f, 0.0f},
    {0.2f, 0.2f, 0.2f, 0.0f},
};
const float c_ferronisLightPositions[kLights][3] = {
    {0.5423f, -1.5825f, 2.5248f},
    {-1.7877f, 0.8723f, -0.3771f},
    {1.5825f, 0.6643f, 0.2065f},
};

mlVector4D s_ferronisLightDirections[kLights];
// In model space, from the last mode 0 load.
mlVector4D s_modelLightDirections[kLights];

mlVector4D Normalised(float x, float y, float z) {
  const float length = std::sqrt(x * x + y * y + z * z);
  // A zero vector comes back as zero instead of being divided by its length.
  return length > 0.0f ? mlVector4D(x / length, y / length, z / length, 0.0f) : mlVector4D(0.0f, 0.0f, 0.0f, 0.0f);
}

float Component(const mlVector4D& v, int axis) {
  // Any axis other than 0 or 1 selects z.
  return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// The lit colour of the face along `axis` facing `sign`; `testFacing` keeps only lights whose model
// direction has z < 0.
void FaceColour(float* out, int axis, float sign, bool testFacing) {
  float intensity[kLights];
  for (int i = 0; i < kLights; ++i) {
    const mlVector4D& l = s_modelLightDirections[i];
    // A light whose component has the opposite sign to the face contributes nothing instead of
    // darkening it.
    intensity[i] = (!testFacing || l.z < 0.0f) ? std::max(sign * Component(l, axis), 0.0f) : 0.0f;
  }
  for (int channel = 0; channel < 3; ++channel) {
    // The sum starts from the ambient row. If the model axes match the world's, axis 1 with sign
    // +1 gets 0.5225 from light 0; light 1 is dropped for its positive z and light 2 is clamped to
    // 0. Red is then 0.2 + 0.5225 x 1.0 = 0.7225.
    float value = c_ferronisLightColors[3][channel];
    for (int i = 0; i < kLights; ++i) value += intensity[i] * c_ferronisLightColors[i][channel];
    // Only three floats are written, which leaves the fourth free for the caller; LoadContext puts
    // the face mode there.
    out[channel] = std::min(value, 1.0f);
  }
}

// Light directions from world to model space: through the world-to-camera rotation, then back through
// the model-to-camera rotation's transpose.
void UpdateModelLightDirections() {
  const mlMatrix4x4& world = g_worldToCamera;
  const mlMatrix4x4& model = *g_transformStateSource_modelToCamera.GetData();
  const mlVector4D* m[3] = {&model.row0, &model.row1, &model.row2};
  for (int i = 0; i < kLights; ++i) {
    const mlVector4D& d = s_ferronisLightDirections[i];
    // Rows are the images of the axes, so a vector is transformed by summing rows weighted by its
    // components. Translation in row 3 is left out because these are directions.
    const float camera[3] = {d.x * world.row0.x + d.y * world.row1.x + d.z * world.row2.x,
                             d.x * world.row0.y + d.y * world.row1.y + d.z * world.row2.y,
                             d.x * world.row0.z + d.y * world.row1.z + d.z * world.row2.z};
    float inModel[3];
    // Taking the dot product with each row applies the transpose, which undoes the rotation.
    for (int k = 0; k < 3; ++k) inModel[k] = camera[0] * m[k]->x + camera[1] * m[k]->y + camera[2] * m[k]->z;
    // Normalising removes the model's scale, which would otherwise brighten or dim the faces.
    s_modelLightDirections[i] = Normalised(inModel[0], inModel[1], inModel[2]);
  }
}

}  // namespace

gxShader_RectPrism_Parameters g_rectPrism_Parameters = {{0.0f, 0.0f, 0.0f, 0.0f}, {0, 0, 0, 128}, 0, {0, 0, 0}};
gxShaderContextSource<gxShader_RectPrism_Parameters> g_rectPrismSource_Parameters(&g_rectPrism_Parameters);

gxShader_RectPrism::gxShader_RectPrism() {
  SetName("RectPrism");
  SetContextSize(kContextSize);
  AddContextSource(&g_transformStateSource_secondFieldModelToScreen);
  AddContextSource(&g_rectPrismSource_Parameters);
  for (int i = 0; i < kLights; ++i) {
    const float* p = c_ferronisLightPositions[i];
    // The direction runs from the light's position towards the origin. Light 0 at (0.5423,
    // -1.5825, 2.5248) has length 3.0287 and becomes about (-0.179, 0.522, -0.834).
    s_ferronisLightDirections[i] = Normalised(-p[0], -p[1], -p[2]);
  }
}

gxShader_RectPrism::~gxShader_RectPrism() = default;

void gxShader_RectPrism::LoadContext() {
  const gxShader_RectPrism_Parameters& parameters = *g_rectPrismSource_Parameters.GetData();
  const int mode = parameters.faceMode;
  // Zeroed because mode 2 fills only the first colour; the second then goes out as black.
  float colours[8] = {};
  if (mode == 0) {
    UpdateModelLightDirections();
    FaceColour(colours, 1, 1.0f, true);
    FaceColour(colours + 4, 1, -1.0f, true);
  } else if (mode == 1) {
    FaceColour(colours, 0, 1.0f, true);
    FaceColour(colours + 4, 0, -1.0f, true);
  } else {
    // The one face of this mode is lit without the z test, so all three lights can contribute.
    FaceColour(colours, 2, -1.0f, false);
  }
  // The integer's bits are copied, not converted: mode 1 travels as the bit pattern 1, not as
  // 1.0f. This has to precede both transfers below.
  std::memcpy(&colours[3], &parameters.faceMode, sizeof colours[3]);
  if (mode != 0) {
    // The packet starts at the colour quadwords, so the matrices, field blocks and parameters
    // already in the slot are left as they were.
    void* faces = gxPS2Internal_SetupContextTransferPacket(2 * 16, GetContextSlot() + ctx::kPrismColourA);
    std::memcpy(faces, colours, sizeof colours);
    return;
  }
  auto* context = static_cast<float*>(gxPS2Internal_SetupContextTransferPacket(kContextSize * 16, GetContextSlot()));
  std::memcpy(context + 4 * ctx::kPrismSecondFieldMatrix, g_transformStateSource_secondFieldModelToScreen.GetData(),
              sizeof(mlMatrix4x4));
  gxPS2Internal_WriteFieldRegisterBlocks(context, ctx::kPrismFirstBlock, ctx::kPrismSecondBlock, false);
  std::memcpy(context + 4 * ctx::kPrismColourA, colours, sizeof colours);
  std::memcpy(context + 4 * ctx::kPrismParameters, parameters.floats, sizeof parameters.floats);
  // The camera in model space: -(R^T t) / |row 0|^2, R the model-to-camera rotation, t its translation.
  const mlMatrix4x4& m = *g_transformStateSource_modelToCamera.GetData();
  const mlVector4D& t = m.row3;
  // Row 0 alone supplies the squared scale, which presumes the same scale on all three axes.
  const float scale = m.row0.x * m.row0.x + m.row0.y * m.row0.y + m.row0.z * m.row0.z;
  const mlVector4D* rows[3] = {&m.row0, &m.row1, &m.row2};
  float* camera = context + 4 * ctx::kPrismCameraPosition;
  for (int k = 0; k < 3; ++k) {
    const float dot = rows[k]->x * t.x + rows[k]->y * t.y + rows[k]->z * t.z;
    // With a scale of 2 and a translation of (0, 0, 10), z is -(2 x 10) / 4 = -5, and the model
    // point z = -5 does land on the camera: 2 x -5 + 10 = 0. A zero scale gives 0 instead of a
    // division by zero.
    camera[k] = scale != 0.0f ? -dot / scale : 0.0f;
  }
  camera[3] = 0.0f;
  gxPS2Internal_WriteScreenToClip(context + 4 * ctx::kPrismClipScale);
  std::memcpy(context + 4 * ctx::kPrismWords, parameters.words, sizeof parameters.words);
}

const mlVector4D* gxShader_RectPrism::GetModelLightDirections() {
  // The pointer is to the live cache of three vectors, so its contents change with the next mode 0
  // load.
  return s_modelLightDirections;
}
