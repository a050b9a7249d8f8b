// The console device's 3-D primitive drawing (typed vertex arrays through temporary VU1 clients, lines
// clipped and projected on the CPU), its per-stage texture binding and the default texture region's size.
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_DefaultTextureRegion.h"
#include "graphics/device/GX_DeviceMicrocodePrimitive.h"
#include "graphics/device/GX_MicrocodeClientTemp.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_TextureChange.h"
#include "graphics/device/GX_TextureGroup.h"
#include "graphics/device/GX_TextureGroupRegion.h"
#include "graphics/device/GX_TexturePS2.h"
#include "graphics/device/GX_TextureRegion.h"
#include "graphics/device/GX_VideoMemoryPartition.h"

#include <algorithm>

// Turns typed vertex arrays into draws and keeps two texture stages bound to textures placed in GS
// memory. RenderPrimitive sends screen types straight to the packet writers, most others to a
// temporary client, and lines through clipping and projection back to itself as screen lines.
// SetTexture and BindNullTextureIfEmpty rely on Placed, which loads a texture into the current
// region or substitutes the invalid one. The system textures used for empty and invalid stages
// come from a fixed region or are made on first request. Two free functions override the default
// region's size and lift the override.
bool g_gxPS2Internal_useFastRenderPrimitiveTriangleStrip = false;
// Factor applied to the screen depth of the lines RenderLine draws; 1.0 would leave their depth
// unchanged.
float g_gxPS2Internal_wireframeBias = 1.01f;

namespace {

constexpr std::uint32_t kNullTextureColour = 0xFFFFFFFF;
// Opaque magenta, so that a substituted texture stands out on screen.
constexpr std::uint32_t kInvalidTextureColour = 0xFFFF00FF;
constexpr std::uint32_t kTextureMemoryStatusWord = 0x40000000;
// Allocation flags of the system textures' region (texture memory).
constexpr unsigned int kSystemTextureFlags = 4;
// Vertex formats whose shader blocks the primitives use.
constexpr int kFormatTextured = 7;
// These format numbers must match the ones InitialiseShaderManagement registers in the default
// group: 7 has the plain transform block, 13 the sprite block and 15 the line block.
constexpr int kFormatSprite = 13;
constexpr int kFormatLine = 15;
// VU1 primitive kinds of the temporary clients.
constexpr unsigned int kKindPoint = 0;
constexpr unsigned int kKindStrip = 4;
constexpr unsigned int kKindFan = 5;
constexpr unsigned int kKindSprite = 6;
// GS primitives of the screen types.
constexpr unsigned int kGsLineStrip = 2;
constexpr unsigned int kGsTriangleStrip = 4;
// Texture options of textures that live in a texture group's memory.
constexpr unsigned int kGroupTextureOptions = 0x800 | 0x1000;

// Remembers the user partition's layout handler while a size override has it detached, so that
// lifting the override can put it back.
gxVideoMemoryLayoutHandler* s_standardLayoutHandler = nullptr;

void Transform(const mlMatrix4x4& m, const float in[4], float out[4]) {
  const mlVector4D r = m.TransformVector(mlVector4D(in[0], in[1], in[2], in[3]));
  out[0] = r.x;
  out[1] = r.y;
  out[2] = r.z;
  out[3] = r.w;
}

}  // namespace

// Narrows the interval t0 to t1 to the part where t·p ≥ q and returns false once nothing is left.
// A positive p gives a lower bound; a negative p gives an upper one, since dividing by it reverses
// the inequality. With p zero the condition does not depend on t and holds only for q ≤ 0. If t0 ≤
// t1 held before the call, it still holds after a successful one.
bool ClipSegment(float& t0, float& t1, float p, float q) {
  if (p > 0.0f) {
    const float t = q / p;
    if (t > t1) return false;
    if (t > t0) t0 = t;
  } else if (p == 0.0f) {
    if (q > 0.0f) return false;
  } else {
    const float t = q / p;
    if (t < t0) return false;
    if (t < t1) t1 = t;
  }
  return true;
}

void gxRenderDevicePS2::RenderPrimitive(gxRenderPrimitiveType type, const gxPrimitiveVertex* vertices, int count) {
  if (count <= 0 || vertices == nullptr) return;
  switch (type) {
    case gxRenderPrimitiveType_ScreenSpriteList:
      RenderScreenSprites(vertices, count);
      return;
    case gxRenderPrimitiveType_ScreenTriangleStrip:
      RenderScreenPrimitive(kGsTriangleStrip, vertices, count);
      return;
    case gxRenderPrimitiveType_ScreenLine:
      RenderScreenPrimitive(kGsLineStrip, vertices, count);
      return;
    case gxRenderPrimitiveType_PointList:
    case gxRenderPrimitiveType_LineList:
    case gxRenderPrimitiveType_LineStrip:
    case gxRenderPrimitiveType_TriangleList:
    case gxRenderPrimitiveType_TriangleStrip:
    case gxRenderPrimitiveType_TriangleFan:
    case gxRenderPrimitiveType_SpriteList:
    case gxRenderPrimitiveType_QuadList:
      break;
    default:
      return;
  }
  const int format = type == gxRenderPrimitiveType_SpriteList ? kFormatSprite
                     : type == gxRenderPrimitiveType_LineList ? kFormatLine
                                                              : kFormatTextured;
  // Only the 3-D types get this far. The screen types have returned above, which also ends the
  // recursion when RenderLine calls back with a screen line.
  gxPS2Internal_PreparePrimitiveDraw(format, g_gxHackSetRenderDevicePrimitiveShaders);
  if (type == gxRenderPrimitiveType_LineList || type == gxRenderPrimitiveType_LineStrip) {
    RenderLinePrimitives(type, vertices, count);
  } else if (type == gxRenderPrimitiveType_TriangleStrip && g_gxPS2Internal_useFastRenderPrimitiveTriangleStrip) {
    gxDeviceMicrocodePrimitive& primitive = *static_cast<gxDeviceMicrocodePrimitive*>(GetPrimitiveRenderer());
    primitive.PrimitiveStartTriStripSet();
    primitive.PrimitiveStartTriStrip();
    for (int i = 0; i < count; ++i) {
      const gxPrimitiveVertex& v = vertices[i];
      primitive.PrimitiveAddTriStripVertex(v.x, v.y, v.z, v.colour, v.u, v.v);
    }
    primitive.PrimitiveEndTriStripSet();
  } else {
    // The clients' vertices are textured: an empty stage samples the white "<NULL>" texture.
    BindNullTextureIfEmpty(0);
    RenderThroughClient(type, vertices, count);
  }
}

// StartPrimitive and EndPrimitive enclose the vertices that form one connected primitive, and a
// single RenderPrimitive at the end of each case draws everything the client has gathered.
void gxRenderDevicePS2::RenderThroughClient(gxRenderPrimitiveType type, const gxPrimitiveVertex* vertices, int count) {
  switch (type) {
    case gxRenderPrimitiveType_PointList: {
      gxMicrocodeClientTemp client(kKindPoint, true, false);
      for (int i = 0; i < count; ++i) {
        client.StartPrimitive();
        client.AddVertex(&vertices[i]);
        client.EndPrimitive();
      }
      client.RenderPrimitive();
      break;
    }
    case gxRenderPrimitiveType_TriangleList: {
      // One strip: between triangles the previous last vertex and the next first one make two degenerate
      // triangles.
      gxMicrocodeClientTemp client(kKindStrip, true, false);
      client.StartPrimitive();
      // Six vertices go in as 0 1 2 2 3 3 4 5. Every strip triangle between 0 1 2 and 3 4 5
      // repeats a vertex and so covers no area. One or two vertices left over at the end are
      // dropped.
      for (int i = 0; i + 2 < count; i += 3) {
        if (i > 0) {
          client.AddVertex(&vertices[i - 1]);
          client.AddVertex(&vertices[i]);
        }
        for (int k = 0; k < 3; ++k) client.AddVertex(&vertices[i + k]);
      }
      client.EndPrimitive();
      client.RenderPrimitive();
      break;
    }
    case gxRenderPrimitiveType_TriangleStrip:
    case gxRenderPrimitiveType_SpriteList: {
      gxMicrocodeClientTemp client(type == gxRenderPrimitiveType_SpriteList ? kKindSprite : kKindStrip, true, false);
      client.StartPrimitive();
      // The array already lies in strip or sprite order, so it is handed over whole rather than
      // vertex by vertex.
      client.SetVertexArray(vertices, count);
      client.EndPrimitive();
      client.RenderPrimitive();
      break;
    }
    case gxRenderPrimitiveType_TriangleFan: {
      gxMicrocodeClientTemp client(kKindFan, true, false);
      client.StartPrimitive();
      for (int i = 0; i < count; ++i) client.AddVertex(&vertices[i]);
      client.EndPrimitive();
      client.RenderPrimitive();
      break;
    }
    case gxRenderPrimitiveType_QuadList: {
      gxMicrocodeClientTemp client(kKindStrip, true, false);
      // Each quad is a strip of its own, so its corners must come in strip order: vertices 0 1 2 3
      // give the triangles 0 1 2 and 1 2 3. An incomplete last quad is dropped.
      for (int i = 0; i + 3 < count; i += 4) {
        client.StartPrimitive();
        for (int k = 0; k < 4; ++k) client.AddVertex(&vertices[i + k]);
        client.EndPrimitive();
      }
      client.RenderPrimitive();
      break;
    }
    default:
      break;
  }
}

void gxRenderDevicePS2::RenderLinePrimitives(gxRenderPrimitiveType type, const gxPrimitiveVertex* vertices, int count) {
  // Must come before the loop, which transforms both ends of every segment by modelToClip.
  UpdateModelToClip();
  const int step = type == gxRenderPrimitiveType_LineList ? 2 : 1;
  // Five vertices give the segments 0-1 and 2-3 as a list, with the last vertex dropped, and four
  // joined segments as a strip.
  for (int i = 0; i + 1 < count; i += step) {
    const gxPrimitiveVertex& a = vertices[i];
    const gxPrimitiveVertex& b = vertices[i + 1];
    const float m0[4] = {a.x, a.y, a.z, 1.0f};
    const float m1[4] = {b.x, b.y, b.z, 1.0f};
    float p0[4];
    float p1[4];
    Transform(g_ps2ProjectionMatrices.modelToClip, m0, p0);
    Transform(g_ps2ProjectionMatrices.modelToClip, m1, p1);
    RenderLineProjectionSpace(p0, p1, a.colour, b.colour);
  }
}

// Clips in homogeneous space, before the division by w, so that an end behind the camera is cut
// off rather than mirrored onto the screen. A point on the segment is p0 + t·d, with t from 0 to
// 1.
void gxRenderDevicePS2::RenderLineProjectionSpace(const float p0[4], const float p1[4], unsigned int c0,
                                                  unsigned int c1) {
  float d[4];
  for (int k = 0; k < 4; ++k) d[k] = p1[k] - p0[k];
  float t0 = 0.0f;
  float t1 = 1.0f;
  // x ≥ −w, x ≤ w, y ≥ −w, y ≤ w, z ≥ −w, z ≤ w, each as t·p ≥ q.
  for (int axis = 0; axis < 3; ++axis) {
    // With p0 at x = −3 and p1 at x = 1, both with w = 1, p is 4 and q is 2, so t0 rises to 0.5.
    // The new start is −3 + 0.5 · 4 = −1, exactly on the plane x = −w.
    if (!ClipSegment(t0, t1, d[axis] + d[3], -(p0[axis] + p0[3]))) return;
    if (!ClipSegment(t0, t1, d[3] - d[axis], p0[axis] - p0[3])) return;
  }
  float a[4];
  float b[4];
  // An end that was not clipped is copied instead of recomputed, so rounding cannot shift it and
  // segments of a strip still meet.
  for (int k = 0; k < 4; ++k) {
    a[k] = t0 > 0.0f ? p0[k] + t0 * d[k] : p0[k];
    b[k] = t1 < 1.0f ? p0[k] + t1 * d[k] : p1[k];
  }
  RenderLine(a, b, c0, c1);
}

void gxRenderDevicePS2::RenderLine(const float p0[4], const float p1[4], unsigned int c0, unsigned int c1) {
  gxPrimitiveVertex line[2];
  const float* points[2] = {p0, p1};
  const unsigned int colours[2] = {c0, c1};
  for (int i = 0; i < 2; ++i) {
    float s[4];
    Transform(g_ps2ProjectionMatrices.clipToScreen, points[i], s);
    // Avoids a division by zero for a point whose w comes out as 0.
    const float w = s[3] != 0.0f ? s[3] : 1.0f;
    // Before the offsets and the bias, a transformed point (4000, 2000, 1000, 2) becomes (2000,
    // 1000, 500); the default bias then raises the depth to 505.
    line[i].x = s[0] / w - static_cast<float>(g_ps2ScreenToDevice_OffsetX);
    line[i].y = s[1] / w - static_cast<float>(g_ps2ScreenToDevice_OffsetY);
    line[i].z = s[2] / w * g_gxPS2Internal_wireframeBias;
    line[i].colour = colours[i];
    line[i].u = 0.0f;
    line[i].v = 0.0f;
  }
  RenderPrimitive(gxRenderPrimitiveType_ScreenLine, line, 2);
}

// Created on first use, owned by the device and deleted in DeleteSystemTextures.
gxRenderDevicePrimitive* gxRenderDevicePS2::GetPrimitiveRenderer() {
  if (m_primitive == nullptr) m_primitive = new gxDeviceMicrocodePrimitive(this);
  return m_primitive;
}

// Creates the texture on demand when CreateSystemTextures has not made it. Such a texture belongs
// to no system group and is freed by DeleteSystemTextureObjects.
const gxTexture* gxRenderDevicePS2::GetNullTexture() {
  if (m_nullTexture == nullptr) {
    m_nullTexture = new gxTexturePS2(kNullTextureColour);
    m_nullTexture->SetName("<NULL>");
  }
  return m_nullTexture;
}

const gxTexture* gxRenderDevicePS2::GetInvalidTexture() {
  if (m_invalidTexture == nullptr) {
    m_invalidTexture = new gxTexturePS2(kInvalidTextureColour);
    m_invalidTexture->SetName("<INVALID>");
  }
  return m_invalidTexture;
}

void gxRenderDevicePS2::CreateSystemTextures() {
  // Both textures in one locked group of their own region at the top of the system partition: uploaded once,
  // never evicted by the default region.
  gxVideoMemoryPartition* previous = gxRenderDeviceBase::GetVideoPartition();
  // The system partition is current only while the region and its textures are set up; the
  // previous one is restored at the end.
  gxRenderDeviceBase::SetVideoPartition(g_videoMemorySystemPartition);
  m_systemTextureRegion = new gxTextureGroupRegion();
  m_systemTextureRegion->SetName("SystemTextures");
  // Frees textures that GetNullTexture or GetInvalidTexture made earlier, since the pointers are
  // about to be overwritten.
  DeleteSystemTextureObjects();
  m_nullTexture = new gxTexturePS2(kNullTextureColour);
  m_invalidTexture = new gxTexturePS2(kInvalidTextureColour);
  m_nullTexture->SetOption(gxTexture::TextureOptionSystemResident, true);
  m_invalidTexture->SetOption(gxTexture::TextureOptionSystemResident, true);
  m_nullTexture->SetName("<NULL>");
  m_invalidTexture->SetName("<INVALID>");
  // The region is sized for exactly these two textures, so both must exist before their sizes are
  // added up.
  m_systemTextureRegion->Allocate(
      m_nullTexture->GetMemorySize() + m_invalidTexture->GetMemorySize(),
      {g_videoMemorySystemPartition, gxVideoObjectPlacement_PlaceAtEnd, kSystemTextureFlags});
  auto* group = new gxTextureGroup();
  group->AddTexture(m_nullTexture);
  group->AddTexture(m_invalidTexture);
  m_systemTextureRegion->AddTextureGroup(group);
  m_systemTextureRegion->CaptureTextureGroup(group);
  m_systemTextureRegion->SetFixed(true);
  LoadSystemTextures();
  // Locked only after the load has been attempted; DeleteSystemTextures unlocks the group again
  // before releasing it.
  group->Lock();
  gxRenderDeviceBase::SetVideoPartition(previous);
}

void gxRenderDevicePS2::LoadSystemTextures() {
  // Into the open list; a start-up without frames has none, and the first draw that binds one loads them.
  if (m_systemTextureRegion == nullptr || currentVU1Task == nullptr) return;
  for (int i = 0; i < m_systemTextureRegion->GetTextureGroupCount(); ++i) {
    m_systemTextureRegion->GetTextureGroup(i)->Load(m_systemTextureRegion);
  }
}

void gxRenderDevicePS2::DeleteSystemTextureObjects() {
  // Stages that hold one of these textures are emptied first, otherwise they would keep pointers
  // to deleted objects.
  for (const gxTexture*& bound : m_stageTexture) {
    if (bound == m_invalidTexture || bound == m_nullTexture) bound = nullptr;
  }
  gxTexturePS2* textures[2] = {m_nullTexture, m_invalidTexture};
  m_nullTexture = m_invalidTexture = nullptr;
  for (gxTexturePS2* t : textures) delete t;
}

void gxRenderDevicePS2::DeleteSystemTextures() {
  if (m_systemTextureRegion != nullptr) {
    for (int i = 0; i < m_systemTextureRegion->GetTextureGroupCount(); ++i) {
      gxTextureGroup* group = m_systemTextureRegion->GetTextureGroup(i);
      // Taking down the group reverses its setup: it is unlocked, the resident option is cleared
      // while the textures still exist, and the capture is released before textures and group are
      // deleted.
      group->Unlock();
      for (int t = 0; t < group->GetTextureCount(); ++t) {
        group->GetTexture(t)->SetOption(gxTexture::TextureOptionSystemResident, false);
      }
      group->ReleaseCapture();
      DeleteSystemTextureObjects();
      delete group;
    }
    // The current region must not point at the one about to be deleted, so it falls back to the
    // default region.
    if (m_textureRegion == m_systemTextureRegion) m_textureRegion = m_defaultTextureRegion;
    delete m_systemTextureRegion;
    m_systemTextureRegion = nullptr;
  }
  // Also covers textures made on demand when there was no system region. After the loop above the
  // pointers are already null, and deleting null does nothing.
  DeleteSystemTextureObjects();
  delete m_primitive;
  m_primitive = nullptr;
}

// The texture actually drawn with: a texture the region cannot hold, or whose GS format is invalid, is
// replaced by the "<INVALID>" texture.
const gxTexture* gxRenderDevicePS2::Placed(const gxTexture* texture) {
  auto* ps2 = const_cast<gxTexturePS2*>(static_cast<const gxTexturePS2*>(texture));
  // With no region there is nowhere to load to, so the texture is returned as it is, without a
  // check of its GS format.
  if (m_textureRegion == nullptr) return texture;
  if (texture == m_nullTexture || texture == m_invalidTexture) LoadSystemTextures();
  const bool inGroup = (texture->GetOptions() & kGroupTextureOptions) != 0;
  // While a region other than the default is current, a texture in a group's memory is not loaded
  // here; it only needs a GS format that is not negative. All others, including group textures
  // under the default region, must also get through LoadTexture.
  if (inGroup && m_textureRegion != m_defaultTextureRegion) {
    if (ps2->GetGSFormat() >= 0) return texture;
  } else if (m_textureRegion->LoadTexture(ps2) && ps2->GetGSFormat() >= 0) {
    return texture;
  }
  auto* invalid = const_cast<gxTexturePS2*>(static_cast<const gxTexturePS2*>(GetInvalidTexture()));
  m_textureRegion->LoadTexture(invalid);
  return invalid;
}

void gxRenderDevicePS2::SetTexture(int stage, const gxTexture* texture) {
  if (stage != 0 && stage != 1) return;
  // Cleared before the early return below, so that an explicit call overrides a texture set by a
  // block even if the pointer is unchanged.
  m_stageFromBlock[stage] = false;
  // An empty stage binds the "<NULL>" texture; it is placed in GS memory only when a draw samples it.
  const gxTexture* wanted = texture;
  // The static casts to gxTexturePS2 further down depend on this check, which replaces an unloaded
  // texture or one of another class.
  if (wanted != nullptr && (!wanted->IsLoaded() || dynamic_cast<const gxTexturePS2*>(wanted) == nullptr)) {
    wanted = GetInvalidTexture();
  }
  // The same texture again is bound as it is only while it still lies where the stage's TEX0 says: one
  // evicted since (a region flushed or rebuilt) is placed again, wherever that is now, and bound anew.
  if (wanted == m_stageTexture[stage] &&
      (wanted == nullptr || m_textureRegion == nullptr ||
       g_textureChange.Binds(static_cast<const gxTexturePS2*>(wanted), stage))) {
    return;
  }
  const bool indexed = wanted != nullptr && (wanted->GetOptions() & gxTexture::TextureOptionIndexed) != 0;
  m_stageIndexed[stage] = indexed;
  // Keeps the last stage that was given an indexed texture; binding a texture without a palette
  // leaves it alone.
  if (indexed) m_paletteStage = stage;
  const gxTexture* result = wanted != nullptr ? Placed(wanted) : nullptr;
  // UseTexture is skipped when the stage already refers to the texture at its present place.
  if (result != nullptr && m_textureRegion != nullptr &&
      !g_textureChange.Binds(static_cast<const gxTexturePS2*>(result), stage)) {
    g_textureChange.UseTexture(static_cast<const gxTexturePS2*>(result), stage);
  }
  // Stores what Placed returned, not what was asked for. A texture replaced by the invalid one
  // therefore differs from the stored pointer on the next call, and its placement is tried again.
  m_stageTexture[stage] = result;
  gxRenderDeviceBase::SetTexture(stage, result);
}

// The stage must be 0 or 1, as it is not checked here. m_stageTexture stays null, so
// IsStageTextured still reports the stage as empty after the white texture is bound.
void gxRenderDevicePS2::BindNullTextureIfEmpty(int stage) {
  if (m_stageTexture[stage] != nullptr || m_stageFromBlock[stage] || m_textureRegion == nullptr) return;
  auto* white = const_cast<gxTexturePS2*>(static_cast<const gxTexturePS2*>(GetNullTexture()));
  // Read before Placed, which may load the texture and so change its format. A texture that was
  // not resident until now is always bound anew.
  const bool wasResident = white->GetGSFormat() >= 0;
  const gxTexture* placed = Placed(white);
  if (!wasResident || !g_textureChange.Binds(static_cast<const gxTexturePS2*>(placed), stage)) {
    g_textureChange.UseTexture(static_cast<const gxTexturePS2*>(placed), stage);
  }
}

// RenderRect and RenderScreenPrimitive use this to choose between textured and untextured packets.
// A texture that came from a block counts although its pointer is not held here.
bool gxRenderDevicePS2::IsStageTextured(int stage) const {
  return (stage == 0 || stage == 1) && (m_stageTexture[stage] != nullptr || m_stageFromBlock[stage]);
}

const gxTexture* gxRenderDevicePS2::GetTexture(int stage) const {
  return stage == 0 || stage == 1 ? m_stageTexture[stage] : nullptr;
}

// Unlike GetTexture, an empty stage yields the null texture, which may be created by this call; an
// invalid stage still yields null.
const gxTexture* gxRenderDevicePS2::GetBoundTexture(int stage) {
  if (stage != 0 && stage != 1) return nullptr;
  return m_stageTexture[stage] != nullptr ? m_stageTexture[stage] : GetNullTexture();
}

// Reports constant values and does not examine the texture memory.
gxTextureMemoryStatus gxRenderDevicePS2::GetTextureMemoryStatus() const {
  gxTextureMemoryStatus status = {};
  status.words[1] = kTextureMemoryStatusWord;
  status.words[6] = kTextureMemoryStatusWord;
  return status;
}

bool gxRenderDevicePS2::IsStageIndexed(int stage) const {
  return (stage == 0 || stage == 1) && m_stageIndexed[stage];
}

void gxPS2Internal_SetDefaultTextureRegionSize(int blocks) {
  // Another device (a recording one) has no texture region of its own: only the size is kept for later.
  auto* device = dynamic_cast<gxRenderDevicePS2*>(gxRenderDeviceBase::GetInstance());
  if (g_videoMemoryUserPartition != nullptr) {
    // A second override finds the handler already detached; the check keeps the saved one from
    // being overwritten with null.
    if (g_videoMemoryUserPartition->GetLayoutHandler() != nullptr) {
      s_standardLayoutHandler = g_videoMemoryUserPartition->GetLayoutHandler();
    }
    g_videoMemoryUserPartition->SetLayoutHandler(nullptr);
  }
  if (device != nullptr && device->DefaultTextureRegion() != nullptr) {
    gxDefaultTextureRegion* region = device->DefaultTextureRegion();
    // The end of the range stays fixed and the start moves, so a larger block count extends the
    // region towards lower addresses.
    const int end = region->GetMemoryRange().end;
    region->SetMemoryRange({end - blocks * gxTextureRegionBlockBytes, end});
  }
  // Flushed after the range has changed, so that textures are placed again within the new bounds.
  if (device != nullptr) device->FlushTextureMemory();
  g_gxPS2_DefaultTextureRegionSizeOverride = blocks;
}

// Sets the override to −1, reattaches the saved handler and flushes. The region's memory range is
// not set back directly here.
void gxPS2Internal_UnsetDefaultTextureRegionSize() {
  g_gxPS2_DefaultTextureRegionSizeOverride = -1;
  if (g_videoMemoryUserPartition != nullptr && s_standardLayoutHandler != nullptr) {
    g_videoMemoryUserPartition->SetLayoutHandler(s_standardLayoutHandler);
  }
  if (auto* device = dynamic_cast<gxRenderDevicePS2*>(gxRenderDeviceBase::GetInstance())) device->FlushTextureMemory();
}
