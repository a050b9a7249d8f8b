#include "platform/vu/VU_ParticlePrograms.h"

#include "platform/vu/VU_Microprogram.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace platform::vu {
namespace {

// Where the EE puts the effect's block in data memory, and the words of that block.
constexpr std::uint32_t kEffectBlock = 117;
constexpr int kWordInputSize = 1;
constexpr int kWordOutputBase = 2;
constexpr int kWordStages = 4;
constexpr int kWordBatch = 8;
constexpr int kWordBatchOutput = 9;
constexpr int kWordVertices = 11;
constexpr int kWordTag = 12;
// Batch header: {count, 0x8000, last-batch flag, 0}.
constexpr int kHeaderCount = 0;
// GS output: colours 0..255 with 128 for full intensity; XYZF2 positions in 12.4 fixed point.
constexpr float kFullColour = 128.0f;
constexpr float kMaxDepth = 16777215.0f;
constexpr std::uint32_t kTagEop = 0x8000;
constexpr std::uint32_t kTagLoopMask = 0x7FFF;
constexpr float kPi = 3.14159265f;
// The effect context's GS set-up of each video field (a GIF tag and two A+D writes), after its block.
constexpr std::uint32_t kFirstFieldSetup = kEffectBlock + 4;
constexpr std::uint32_t kSecondFieldSetup = kEffectBlock + 7;
constexpr std::uint32_t kFieldSetupQuadwords = 3;
// The transform block's model-to-screen rows of each field.
constexpr std::uint32_t kFirstFieldMatrix = 0;
constexpr std::uint32_t kSecondFieldMatrix = 7;

enum class Emitter { Point, Cube, PointTrail, Spiral, Spline, Buffer };
enum class Colour { SimpleGraph, Table, BlackBody };
enum class Transform { Plain, Motion };
enum class Primitive { Sprite, SpriteAnimation, Quad, QuadAnimation, LineTexture, LineAnimation };

struct Pipeline {
  const char* name;
  Emitter emitter;
  Colour colour;
  Transform transform;
  Primitive primitive;
};

// What the EE planned, read from the effect's block.
struct Plan {
  std::uint32_t in;
  std::uint32_t outputBase;
  std::uint32_t stage[4];
  std::uint32_t batch;
  std::uint32_t batchOutput;
  std::uint32_t vertices;
  std::uint32_t tag[4];
};

Plan ReadPlan(const MicroprogramContext& c) {
  const std::uint32_t* b = c.Quadword(kEffectBlock);
  const std::uint32_t* b1 = c.Quadword(kEffectBlock + 1);
  const std::uint32_t* b2 = c.Quadword(kEffectBlock + 2);
  const std::uint32_t* b3 = c.Quadword(kEffectBlock + 3);
  Plan p{};
  p.in = b[kWordInputSize];
  p.outputBase = b[kWordOutputBase];
  for (int s = 0; s < 4; ++s) p.stage[s] = b1[kWordStages - 4 + s];
  p.batch = std::max<std::uint32_t>(b2[kWordBatch - 8], 1);
  p.batchOutput = b2[kWordBatchOutput - 8];
  p.vertices = b2[kWordVertices - 8];
  std::memcpy(p.tag, b3, sizeof p.tag);
  (void)kWordTag;
  return p;
}

float Fract(float x) {
  return x - std::floor(x);
}

// The per-particle random streams: each stream k scales the particle's number by its seed vectors.
float Random(const float* s, const float* m, float index, float loop, int k) {
  return Fract(std::fabs(s[k] * (index + 1.0f) * 12.9898f + m[k] * (loop + 1.0f) * 78.233f) * 43.758f);
}

struct Vertex {
  float st[3];
  float colour[4];
  float x, y, z;
};

struct Particle {
  float position[3];
  float tail[3];  // the older end of a line
  float velocity[3];
  float age;  // 0..1 over the particle's life
  float random[4];
  float size;
  float colour[4];  // 0..255
  bool alive;
};

// A quadword of data memory as four floats.
const float* V(const MicroprogramContext& c, std::uint32_t address) {
  return c.Vector(address);
}

float Curve(const float* cdab, float t) {
  // Blocks give curves as (c, d, a, b): y = b + a (t + c)^2, kept between 0 and d.
  const float u = t + cdab[0];
  return std::clamp(cdab[3] + cdab[2] * u * u, 0.0f, std::max(cdab[1], 0.0f));
}

void MotionAt(const float* accel, const float* velocity, float seconds, float* out) {
  for (int k = 0; k < 3; ++k) out[k] = velocity[k] * seconds + 0.5f * accel[k] * seconds * seconds;
}

// Emitter stages: where particle `index` of `count` is at the effect's time.
Particle Emit(const MicroprogramContext& c, Emitter kind, std::uint32_t block, float index, float count,
              const float* input) {
  Particle p{};
  if (kind == Emitter::Buffer) {
    const float* time = V(c, block);
    const float seed[4] = {1.5056714f, 1.9873233f, 1.3112310f, 1.5314389f};
    p.age = Fract(time[0] + Random(seed, seed, index, 0.0f, 0) * 0.999f);
    std::memcpy(p.position, input, sizeof p.position);
    std::memcpy(p.velocity, input + 4, sizeof p.velocity);
    std::memcpy(p.tail, p.position, sizeof p.tail);
    // The point's own size: a point of no size (one never laid, or cleared) draws nothing.
    p.size = input[7];
    for (int k = 0; k < 4; ++k) p.random[k] = Random(seed, seed, index, 0.0f, k);
    p.alive = p.size > 0.0f;
    return p;
  }
  const float* accel = V(c, block);
  const float* randomVelocity = V(c, block + 1);
  const float* initial = V(c, block + 2);
  const float* s = V(c, block + 3);
  const float* m = V(c, block + 4);
  const float* times = V(c, block + 5);
  const float lifetime = accel[3];
  const float birthPeriod = -randomVelocity[3];
  const float born = times[0] - birthPeriod * index / std::max(count, 1.0f);
  if (born < 0.0f) return p;  // not born in the first loop yet
  const float loop = std::floor(born);
  p.age = born - loop;
  for (int k = 0; k < 4; ++k) p.random[k] = Random(s, m, index, loop, k);
  float velocity[3];
  for (int k = 0; k < 3; ++k) velocity[k] = initial[k] + randomVelocity[k] * (2.0f * p.random[k] - 1.0f);
  const float seconds = p.age * lifetime;
  MotionAt(accel, velocity, seconds, p.position);
  std::memcpy(p.velocity, velocity, sizeof velocity);
  std::memcpy(p.tail, p.position, sizeof p.tail);
  p.size = 1.0f;
  p.alive = true;
  switch (kind) {
    case Emitter::Cube: {
      const float* scale = V(c, block + 6);
      for (int k = 0; k < 3; ++k) p.position[k] += scale[k] * (2.0f * p.random[(k + 1) & 3] - 1.0f);
      break;
    }
    case Emitter::PointTrail: {
      const float trail = times[3];
      MotionAt(accel, velocity, std::max(p.age - trail, 0.0f) * lifetime, p.tail);
      break;
    }
    case Emitter::Spiral: {
      const float* spiral = V(c, block + 6);
      const float* corkscrew = V(c, block + 7);
      const float* scales = V(c, block + 8);
      const float* sizes = V(c, block + 9);
      const float angle = scales[0] * (p.age + Curve(spiral, p.age)) + 2.0f * kPi * p.random[3];
      const float twist = scales[2] * (p.age + Curve(corkscrew, p.age));
      const float radius = 0.5f * scales[1] * sizes[0] * (1.0f + p.age) + sizes[1] * std::cos(twist);
      p.position[0] += radius * std::cos(angle);
      p.position[1] += sizes[2] * p.age;
      p.position[2] += radius * std::sin(angle);
      break;
    }
    case Emitter::Spline: {
      // A Bezier curve through the four points carries the particle over its life.
      const float u = p.age;
      const float b[4] = {(1 - u) * (1 - u) * (1 - u), 3 * u * (1 - u) * (1 - u), 3 * u * u * (1 - u), u * u * u};
      float on[3] = {0.0f, 0.0f, 0.0f};
      for (int i = 0; i < 4; ++i) {
        const float* point = V(c, block + 6 + static_cast<std::uint32_t>(i));
        for (int k = 0; k < 3; ++k) on[k] += b[i] * point[k];
      }
      for (int k = 0; k < 3; ++k) p.position[k] = on[k] + 0.1f * p.position[k];
      break;
    }
    default:
      break;
  }
  return p;
}

// Colour stages.
void ColourOf(const MicroprogramContext& c, Colour kind, std::uint32_t block, Particle& p) {
  switch (kind) {
    case Colour::SimpleGraph: {
      const float* curve = V(c, block);
      const float* base = V(c, block + 1);
      for (int k = 0; k < 3; ++k) p.colour[k] = base[k] * kFullColour;
      p.colour[3] = base[3] * Curve(curve, p.age) * kFullColour;
      break;
    }
    case Colour::Table: {
      // Slots hold half the colour at the ten ninths of the life.
      const float at = std::clamp(p.age, 0.0f, 1.0f) * 9.0f;
      const std::uint32_t slot = std::min<std::uint32_t>(static_cast<std::uint32_t>(at), 9);
      const float f = at - static_cast<float>(slot);
      const float* a = V(c, block + 1 + slot);
      const float* b = V(c, block + 2 + slot);
      for (int k = 0; k < 4; ++k) p.colour[k] = 2.0f * kFullColour * (a[k] + f * (b[k] - a[k]));
      break;
    }
    case Colour::BlackBody: {
      // Hot white at birth, through yellow and red, to nothing.
      const float heat = 1.0f - p.age;
      p.colour[0] = kFullColour * std::min(1.0f, 3.0f * heat);
      p.colour[1] = kFullColour * std::clamp(3.0f * heat - 1.0f, 0.0f, 1.0f);
      p.colour[2] = kFullColour * std::clamp(3.0f * heat - 2.0f, 0.0f, 1.0f);
      p.colour[3] = kFullColour * heat;
      break;
    }
  }
}

// Transform stages: a point to the screen (x, y in GS pixels, z depth, w the homogeneous divisor).
struct Screen {
  float x, y, z, w;
  bool visible;
};

// `matrix` is the address of the four model-to-screen rows of the field being drawn.
Screen ToScreen(const MicroprogramContext& c, std::uint32_t matrix, const float* position) {
  float s[4];
  for (int j = 0; j < 4; ++j) {
    s[j] = V(c, matrix + 3)[j];
    for (int i = 0; i < 3; ++i) s[j] += position[i] * V(c, matrix + static_cast<std::uint32_t>(i))[j];
  }
  Screen out{0.0f, 0.0f, 0.0f, s[3], s[3] > 1e-6f};
  if (!out.visible) return out;
  out.x = s[0] / s[3];
  out.y = s[1] / s[3];
  out.z = std::clamp(s[2] / s[3], 0.0f, kMaxDepth);
  return out;
}

// The motion-compensated form moves an older particle to where the effect was when it was born.
void FollowPath(const MicroprogramContext& c, std::uint32_t block, Particle& p) {
  const float rate = V(c, block + 11)[3];
  const float last = V(c, block + 12)[3];
  if (!(rate > 0.0f) || !(last >= 0.0f)) return;
  const std::uint32_t k = static_cast<std::uint32_t>(std::min(std::max(p.age * rate, 0.0f), std::min(last, 59.0f)));
  for (int i = 0; i < 3; ++i) {
    const float shift = V(c, block + 11 + k)[i] - V(c, block + 11)[i];
    p.position[i] += shift;
    p.tail[i] += shift;
  }
}

float SizeOf(const MicroprogramContext& c, std::uint32_t block, const Particle& p) {
  return p.size * Curve(V(c, block + 6), p.age);
}

// Packs one GS vertex (ST, RGBAQ, XYZF2) at `slot`.
void PutVertex(const MicroprogramContext& c, std::uint32_t slot, const Vertex& v, bool textured) {
  std::uint32_t next = slot;
  if (textured) {
    float* st = c.Vector(next++);
    st[0] = v.st[0];
    st[1] = v.st[1];
    st[2] = v.st[2];
    st[3] = 0.0f;
  }
  std::uint32_t* rgba = c.Quadword(next++);
  for (int k = 0; k < 4; ++k) rgba[k] = static_cast<std::uint32_t>(std::clamp(static_cast<int>(v.colour[k]), 0, 255));
  std::uint32_t* xyz = c.Quadword(next);
  xyz[0] = static_cast<std::uint32_t>(std::clamp(static_cast<int>(v.x * 16.0f), 0, 0xFFFF));
  xyz[1] = static_cast<std::uint32_t>(std::clamp(static_cast<int>(v.y * 16.0f), 0, 0xFFFF));
  xyz[2] = static_cast<std::uint32_t>(v.z) << 4;
  xyz[3] = 0;
}

// Texture-animation frame of a particle: the cell's corner and size in texture coordinates.
void FrameCell(const float* rateFrames, const float* reciprocals, float age, float* corner, float* size) {
  const float frames = std::max(rateFrames[3], 1.0f);
  const float frame = std::fmod(std::floor(age * rateFrames[0]), frames);
  const float columnSize = reciprocals[3];
  const float rowSize = reciprocals[2];
  const float columns = columnSize > 0.0f ? std::floor(1.0f / columnSize + 0.5f) : 1.0f;
  corner[0] = std::fmod(frame, columns) * columnSize;
  corner[1] = std::floor(frame / columns) * rowSize;
  size[0] = columnSize;
  size[1] = rowSize;
}

// Primitive stages: writes one particle's vertices at `slot`, projected through the field's rows at `matrix`;
// returns the number written.
int Expand(const MicroprogramContext& c, Primitive kind, std::uint32_t primitive, std::uint32_t transform,
           std::uint32_t matrix, const Particle& p, std::uint32_t slot, bool textured) {
  const Screen centre = ToScreen(c, matrix, p.position);
  if (!centre.visible) return 0;
  const float size = SizeOf(c, transform, p);
  Vertex v{};
  std::memcpy(v.colour, p.colour, sizeof v.colour);
  v.z = centre.z;
  v.st[2] = 1.0f;
  switch (kind) {
    case Primitive::Sprite:
    case Primitive::SpriteAnimation: {
      const float* scale = V(c, primitive + 2);
      const float sizeMin = scale[2];
      const float s = size * (sizeMin + (1.0f - sizeMin) * p.random[2]) / centre.w;
      const float hw = s * scale[0];
      const float hh = s * scale[1];
      float corner[2] = {0.0f, 0.0f};
      float cell[2] = {1.0f, 1.0f};
      if (kind == Primitive::SpriteAnimation) FrameCell(V(c, primitive + 4), V(c, primitive + 3), p.age, corner, cell);
      const float* st0 = V(c, primitive);
      const float* st1 = V(c, primitive + 1);
      const float sign[2] = {-1.0f, 1.0f};
      const float* st[2] = {st0, st1};
      for (int i = 0; i < 2; ++i) {
        v.x = centre.x + sign[i] * std::fabs(hw);
        v.y = centre.y + sign[i] * std::fabs(hh);
        v.st[0] = corner[0] + st[i][0] * cell[0];
        v.st[1] = corner[1] + st[i][1] * cell[1];
        PutVertex(c, slot + static_cast<std::uint32_t>(3 * i), v, textured);
      }
      return 2;
    }
    case Primitive::Quad:
    case Primitive::QuadAnimation: {
      const float* q0 = V(c, primitive);
      const float* q1 = V(c, primitive + 1);
      const float* scale = V(c, primitive + 2);
      const float* spin = V(c, primitive + 4);
      const float s = size * (q0[1] + (1.0f - q0[1]) * p.random[2]) / centre.w;
      const float angle = q1[0] * 2.0f * kPi * Curve(spin, p.age) + q1[3] * 2.0f * kPi * p.random[3];
      const float cs = std::cos(angle);
      const float sn = std::sin(angle);
      float corner[2] = {0.0f, 0.0f};
      float cell[2] = {1.0f, 1.0f};
      if (kind == Primitive::QuadAnimation) {
        const float rateFrames[4] = {q0[0], 0.0f, q0[2], q0[3]};
        FrameCell(rateFrames, V(c, primitive + 3), p.age, corner, cell);
      }
      const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
      for (int i = 0; i < 4; ++i) {
        const float dx = corners[i][0] * cs - corners[i][1] * sn;
        const float dy = corners[i][0] * sn + corners[i][1] * cs;
        v.x = centre.x + dx * s * scale[0];
        v.y = centre.y + dy * s * scale[1];
        v.st[0] = corner[0] + 0.5f * (corners[i][0] + 1.0f) * cell[0];
        v.st[1] = corner[1] + 0.5f * (corners[i][1] + 1.0f) * cell[1];
        PutVertex(c, slot + static_cast<std::uint32_t>(3 * i), v, textured);
      }
      return 4;
    }
    case Primitive::LineTexture:
    case Primitive::LineAnimation: {
      const Screen tail = ToScreen(c, matrix, p.tail);
      if (!tail.visible) return 0;
      const Screen ends[2] = {tail, centre};
      for (int i = 0; i < 2; ++i) {
        v.x = ends[i].x;
        // A line of no length still shows as a pixel.
        v.y = ends[i].y + (i == 1 && ends[0].x == ends[1].x && ends[0].y == ends[1].y ? 1.0f : 0.0f);
        v.z = ends[i].z;
        v.st[0] = static_cast<float>(i);
        v.st[1] = kind == Primitive::LineAnimation ? p.age : 0.5f;
        PutVertex(c, slot + static_cast<std::uint32_t>(3 * i), v, textured);
      }
      return 2;
    }
  }
  return 0;
}

// One pass of a batch: the field's GS set-up to send first (0 for none) and its model-to-screen rows.
struct FieldPass {
  std::uint32_t setup;
  std::uint32_t matrix;
};

// The passes every batch is drawn in, as the scene's dual-field shaders draw theirs: the second field
// (its set-up, then through its rows), then the first, whose set-up so stays in force after the batch.
// When the second field's set-up repeats the first's (dual-field drawing is off) a second pass would only
// draw the same pixels again: the batch is drawn once, with no set-up, as the scene's one pass leaves it.
int FieldPasses(const MicroprogramContext& c, FieldPass (&passes)[2]) {
  const std::uint32_t* first = c.Span(kFirstFieldSetup, kFieldSetupQuadwords);
  const std::uint32_t* second = c.Span(kSecondFieldSetup, kFieldSetupQuadwords);
  if (std::memcmp(first, second, 16 * kFieldSetupQuadwords) == 0) {
    passes[0] = {0, kFirstFieldMatrix};
    return 1;
  }
  passes[0] = {kSecondFieldSetup, kSecondFieldMatrix};
  passes[1] = {kFirstFieldSetup, kFirstFieldMatrix};
  return 2;
}

// Sends a field's set-up. Its tag ends no packet (the second field's set-up follows the first's in the
// block), so it goes with the end of packet set and is put back as it was.
void SendFieldSetup(const MicroprogramContext& c, std::uint32_t setup) {
  if (setup == 0) return;
  std::uint32_t* tag = c.Quadword(setup);
  const std::uint32_t word = tag[0];
  tag[0] = word | kTagEop;
  c.Xgkick(setup);
  tag[0] = word;
}

bool IsStrip(Primitive kind) {
  return kind == Primitive::Quad || kind == Primitive::QuadAnimation;
}

// Register state the program keeps between MSCAL and the MSCNTs of one draw: particles done so far.
struct Registers {
  std::uint32_t particlesDone = 0;
};
Registers g_registers;

// One field's pass over the batch whose header is at ITOP: packets of up to a planned batch each, kicked in turn.
void DrawPipelinePass(const MicroprogramContext& c, const Pipeline& pipeline, const Plan& plan, std::uint32_t matrix) {
  const std::uint32_t count = c.Quadword(c.itop)[kHeaderCount];
  const std::uint32_t perVertex = (plan.tag[1] >> 28) & 0xF;  // NREG
  const bool textured = perVertex == 3;
  const std::uint32_t output = plan.outputBase;
  const std::uint32_t room = 2 * plan.batchOutput;
  const float total = static_cast<float>(count);
  for (std::uint32_t first = 0; first < count; first += plan.batch) {
    const std::uint32_t n = std::min(plan.batch, count - first);
    std::uint32_t at = output;
    std::uint32_t* lastTag = nullptr;
    std::uint32_t verticesInTag = 0;
    std::uint32_t* tag = nullptr;
    for (std::uint32_t j = 0; j < n; ++j) {
      const std::uint32_t number = first + j + (pipeline.emitter == Emitter::Buffer ? g_registers.particlesDone : 0);
      const float* input = pipeline.emitter == Emitter::Buffer ? V(c, c.itop + 1 + (first + j) * plan.in) : nullptr;
      Particle p = Emit(c, pipeline.emitter, plan.stage[0], static_cast<float>(number), total, input);
      if (!p.alive) continue;
      ColourOf(c, pipeline.colour, plan.stage[1], p);
      if (pipeline.transform == Transform::Motion) FollowPath(c, plan.stage[2], p);
      // A strip primitive needs a tag of its own per particle; the others share one per batch.
      if (tag == nullptr || IsStrip(pipeline.primitive)) {
        if (at + 1 + plan.vertices * perVertex > output + room) break;
        if (tag != nullptr) tag[0] = (tag[0] & ~kTagLoopMask) | verticesInTag;
        tag = c.Quadword(at++);
        std::memcpy(tag, plan.tag, 16);
        tag[0] &= ~kTagEop;
        verticesInTag = 0;
        lastTag = tag;
      }
      const int written =
          Expand(c, pipeline.primitive, plan.stage[3], plan.stage[2], plan.stage[2] + matrix, p, at, textured);
      at += static_cast<std::uint32_t>(written) * perVertex;
      verticesInTag += static_cast<std::uint32_t>(written);
    }
    if (lastTag == nullptr) continue;
    lastTag[0] = (lastTag[0] & ~kTagLoopMask) | verticesInTag | kTagEop;
    c.Xgkick(output);
  }
}

// One pipeline's program: MSCAL readies it; each MSCNT draws the batch whose header is at ITOP, once per field.
void RunPipeline(MicroprogramContext& c, const Pipeline& pipeline) {
  c.resume = 1;
  if (c.entry == 0) {
    g_registers = Registers{};
    return;
  }
  const Plan plan = ReadPlan(c);
  FieldPass passes[2];
  const int n = FieldPasses(c, passes);
  for (int i = 0; i < n; ++i) {
    SendFieldSetup(c, passes[i].setup);
    DrawPipelinePass(c, pipeline, plan, passes[i].matrix);
  }
  if (pipeline.emitter == Emitter::Buffer) g_registers.particlesDone += c.Quadword(c.itop)[kHeaderCount];
}

// One field's pass of the ribbon: a strip through the ribbon's points, each segment cut into the block's
// subdivision count, projected through the field's rows at `matrix`.
void DrawRibbonPass(const MicroprogramContext& c, const Plan& plan, std::uint32_t matrix) {
  const std::uint32_t ribbon = plan.stage[3];
  const std::uint32_t* settings = c.Quadword(ribbon);
  const int points = std::clamp(static_cast<int>(settings[1]), 2, 10);
  const int subdivisions = std::max(static_cast<int>(c.Quadword(ribbon + 2)[0]), 2);
  const float* colour = V(c, ribbon + 4);
  const float* range = V(c, ribbon + 1);
  // Catmull-Rom through the points, with the copies before and after as the end tangents.
  auto point = [&](int j) { return V(c, ribbon + 27 + static_cast<std::uint32_t>(std::clamp(j, 0, points + 1))); };
  auto parameter = [&](int j) { return V(c, ribbon + 13 + static_cast<std::uint32_t>(std::clamp(j, 0, points + 1))); };
  std::uint32_t at = plan.outputBase;
  std::uint32_t* tag = c.Quadword(at++);
  std::memcpy(tag, plan.tag, 16);
  std::uint32_t vertices = 0;
  const std::uint32_t limit = plan.outputBase + 2 * plan.batchOutput;
  const int samples = (points - 1) * (subdivisions - 1) + 1;
  for (int i = 0; i < samples && at + 6 <= limit; ++i) {
    const float along = static_cast<float>(i) / static_cast<float>(samples - 1);
    if (along < range[0] || along > range[1]) continue;
    const int segment = std::min(i / (subdivisions - 1), points - 2);
    const float u = static_cast<float>(i - segment * (subdivisions - 1)) / static_cast<float>(subdivisions - 1);
    const float* p0 = point(segment);
    const float* p1 = point(segment + 1);
    const float* p2 = point(segment + 2);
    const float* p3 = point(segment + 3);
    float position[3];
    float ahead[3];
    for (int k = 0; k < 3; ++k) {
      const float a = p1[k];
      const float b = 0.5f * (p2[k] - p0[k]);
      const float cc = p0[k] - 2.5f * p1[k] + 2.0f * p2[k] - 0.5f * p3[k];
      const float d = -0.5f * p0[k] + 1.5f * p1[k] - 1.5f * p2[k] + 0.5f * p3[k];
      position[k] = a + u * (b + u * (cc + u * d));
      ahead[k] = p2[k] - p1[k];
    }
    const Screen s = ToScreen(c, matrix, position);
    if (!s.visible) continue;
    const float toward[3] = {position[0] + ahead[0], position[1] + ahead[1], position[2] + ahead[2]};
    const Screen t = ToScreen(c, matrix, toward);
    float dx = t.visible ? t.x - s.x : 1.0f;
    float dy = t.visible ? t.y - s.y : 0.0f;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length > 0.0f) {
      dx /= length;
      dy /= length;
    } else {
      dx = 1.0f;
      dy = 0.0f;
    }
    const float* a = parameter(segment + 1);
    const float* b = parameter(segment + 2);
    const float width = (a[0] + u * (b[0] - a[0])) / s.w;
    const float opacity = a[3] + u * (b[3] - a[3]);
    Vertex v{};
    for (int k = 0; k < 4; ++k) v.colour[k] = colour[k] * kFullColour;
    v.colour[3] *= opacity;
    v.z = s.z;
    v.st[1] = a[2] + u * (b[2] - a[2]);
    v.st[2] = 1.0f;
    for (int side = 0; side < 2; ++side) {
      const float sign = side == 0 ? -1.0f : 1.0f;
      v.x = s.x - sign * dy * width;
      v.y = s.y + sign * dx * width;
      v.st[0] = static_cast<float>(side);
      PutVertex(c, at, v, true);
      at += 3;
      ++vertices;
    }
  }
  if (vertices < 3) return;
  tag[0] = (tag[0] & ~kTagLoopMask) | vertices | kTagEop;
  c.Xgkick(plan.outputBase);
}

// "Ribbon": the strip once per field.
void Ribbon(MicroprogramContext& c) {
  c.resume = 1;
  if (c.entry == 0) return;
  const Plan plan = ReadPlan(c);
  FieldPass passes[2];
  const int n = FieldPasses(c, passes);
  for (int i = 0; i < n; ++i) {
    SendFieldSetup(c, passes[i].setup);
    DrawRibbonPass(c, plan, plan.stage[2] + passes[i].matrix);
  }
}

constexpr Pipeline kPipelines[] = {
    {"BufferColorTableQuad", Emitter::Buffer, Colour::Table, Transform::Plain, Primitive::Quad},
    {"CubeEmitterColorSimpleQuadAnimation", Emitter::Cube, Colour::SimpleGraph, Transform::Plain,
     Primitive::QuadAnimation},
    {"CubeEmitterColorTableQuadAnimation", Emitter::Cube, Colour::Table, Transform::Plain, Primitive::QuadAnimation},
    {"CubeEmitterColorTableSpriteAnimation", Emitter::Cube, Colour::Table, Transform::Plain,
     Primitive::SpriteAnimation},
    {"PointEmitterColorBlackBodySprite", Emitter::Point, Colour::BlackBody, Transform::Plain, Primitive::Sprite},
    {"PointEmitterColorSimpleGraphMotionQuadAnimation", Emitter::Point, Colour::SimpleGraph, Transform::Motion,
     Primitive::QuadAnimation},
    {"PointEmitterColorSimpleGraphMotionSprite", Emitter::Point, Colour::SimpleGraph, Transform::Motion,
     Primitive::Sprite},
    {"PointEmitterColorSimpleGraphQuadAnimation", Emitter::Point, Colour::SimpleGraph, Transform::Plain,
     Primitive::QuadAnimation},
    {"PointEmitterColorSimpleGraphSprite", Emitter::Point, Colour::SimpleGraph, Transform::Plain, Primitive::Sprite},
    {"PointEmitterColorTableQuad", Emitter::Point, Colour::Table, Transform::Plain, Primitive::Quad},
    {"PointEmitterColorTableQuadAnimation", Emitter::Point, Colour::Table, Transform::Plain, Primitive::QuadAnimation},
    {"PointEmitterColorTableSprite", Emitter::Point, Colour::Table, Transform::Plain, Primitive::Sprite},
    {"PointTailEmitterColorSimpleGraphLineAnimation", Emitter::PointTrail, Colour::SimpleGraph, Transform::Plain,
     Primitive::LineAnimation},
    {"PointTailEmitterColorSimpleGraphLineTx", Emitter::PointTrail, Colour::SimpleGraph, Transform::Plain,
     Primitive::LineTexture},
    {"SpiralColorGraphQuad", Emitter::Spiral, Colour::SimpleGraph, Transform::Plain, Primitive::Quad},
    {"SpiralColorGraphQuadAnimation", Emitter::Spiral, Colour::SimpleGraph, Transform::Plain, Primitive::QuadAnimation},
    {"SplinePointEmitterColorSimpleGraphSprite", Emitter::Spline, Colour::SimpleGraph, Transform::Plain,
     Primitive::Sprite},
};

template <int Index>
void Program(MicroprogramContext& c) {
  RunPipeline(c, kPipelines[Index]);
}

constexpr int kPipelineCount = sizeof kPipelines / sizeof kPipelines[0];

// The table keeps the name pointers: the full names live as long as the program.
const char* FullName(int index) {
  static std::string names[kPipelineCount + 1];
  std::string& name = names[index];
  if (name.empty())
    name = std::string(kParticleProgramPrefix) + (index < kPipelineCount ? kPipelines[index].name : "Ribbon");
  return name.c_str();
}

template <int... Index>
void RegisterAll(std::integer_sequence<int, Index...>) {
  (RegisterMicroprogram(FullName(Index), Program<Index>), ...);
}

}  // namespace

void RegisterParticlePrograms() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterAll(std::make_integer_sequence<int, kPipelineCount>());
  RegisterMicroprogram(FullName(kPipelineCount), Ribbon);
}

}  // namespace platform::vu
