/*
 * Gives effects their common state, their base data block and their link to the owning group. A
 * stored block is read level by level, base first, and a version mismatch at one level makes that
 * level and the later ones leave their fields alone. World placement and camera motion are worked
 * out on demand from the group's scene and the current display's record, with static scratch
 * objects, shared by all effects, holding computed results. The update, cull and reset hooks do
 * nothing here, so a concrete effect overrides only the ones it needs.
 */
#include "graphics/effects/GX_EffectBase.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/device/GX_TextureArchive.h"
#include "graphics/effects/GX_EffectGroup.h"
#include "graphics/effects/GX_EffectManager.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "graphics/scene/GX_Serialise.h"

namespace {

// The base block's texts, in the order they are written.
constexpr const char* kVersionText = "Version\t";
constexpr const char* kPositionText = "Position: (";
constexpr const char* kRadiusText = "Radius: ";
constexpr const char* kColorText = "Color: (";
constexpr const char* kPixelBlendLabel = "PixelBlend";
constexpr const char* kTextureText = "Texture\t";
constexpr const char* kCloseText = ")";

constexpr const char* kBaseClassLevel = "gxxEffectBase";
// The bounding sphere's radius in effect radii.
constexpr float kBoundingRadiusFactor = 2.0f;

mlTransform s_localToWorld;
// One scratch vector per delta, so a caller can hold an effect's linear and angular deltas at the
// same time; asking another effect may overwrite both.
mlVector3D s_cameraDeltaLinear(0.0f, 0.0f, 0.0f);
mlVector3D s_cameraDeltaAngular(0.0f, 0.0f, 0.0f);

void SerialiseFloats(pkSerialiser& s, float* values, int count) {
  for (int i = 0; i < count; ++i) s.Serialise(values[i]);
}

// A record delta in the effect's drawing space.
const mlVector3D& CameraDelta(const gxxEffectBase& effect, mlVector3D gxxEffectManager::DisplayInstance::*delta,
                              mlVector3D& scratch) {
  const gxSceneDisplay* display = gxGetSceneDisplay();
  if (display == nullptr) {
    // Outside a display's cull or render there is no camera to follow.
    scratch = mlVector3D(0.0f, 0.0f, 0.0f);
    return scratch;
  }
  const gxxEffectManager::DisplayInstance* record = gxxEffectManager::GetCurrentDisplayInstance(display);
  // This returns a reference into the display's record itself and leaves the scratch vector
  // untouched.
  if (effect.RenderInWorldSpace()) return record->*delta;
  scratch = effect.GetLocalToWorld().TransformVector(record->*delta);
  return scratch;
}

}  // namespace

float gxxEffectBase::s_timeStep = 0.0f;
bool gxxEffectBase::s_isRootLevel = false;
const qorString gxxEffectBase::baseName = "gxxEffectBase";

gxxEffectBase::gxxEffectBase() : m_color(gxColorWhite) {}

gxxEffectBase::~gxxEffectBase() {
  // Deleting an effect that is still in a group also erases it from the group's list, so the group
  // does not delete it a second time. The group's own destructor clears m_group first and so
  // bypasses this.
  if (m_group != nullptr) m_group->RemoveEffect(this);
}

void gxxEffectBase::RenderFromDisplayList(const mlMatrix3x4& camera) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  device->SetTexture(0, m_texture);
  device->SetRenderState(gxRenderState_PixelBlend, m_pixelBlend);
  Render(camera);
}

void gxxEffectBase::Reset() {}

void gxxEffectBase::TransformCoordinates(const mlTransform& transform) {
  m_position = transform.TransformPoint(m_position);
  m_radius *= transform.GetScale();
}

const qorString& gxxEffectBase::GetEffectType() const {
  return baseName;
}

void gxxEffectBase::CloneData(gxxEffectBase& target) const {
  target.m_position = m_position;
  target.m_radius = m_radius;
  target.m_color = m_color;
  target.m_pixelBlend = m_pixelBlend;
  target.m_texture = m_texture;
  target.m_hidden = m_hidden;
  // The copy is in no group's list yet. Its group pointer is set by AddEffect, which therefore has
  // to come after this call.
  target.m_group = nullptr;
}

void gxxEffectBase::SerialiseData(pkSerialiser& s) {
  // The hidden flag is not part of the block: CloneData copies it, but reading a block leaves it
  // as it was.
  if (!SerialiseClassVersion(s, kBaseClassLevel)) return;
  s.TextFormatting(kPositionText);
  // Walks from x to y and z by pointer, so the three must stay adjacent floats in mlVector3D.
  SerialiseFloats(s, &m_position.x, 3);
  s.TextFormatting(kCloseText);
  s.TextNewLine();
  s.TextFormatting(kRadiusText);
  s.Serialise(m_radius);
  s.TextNewLine();
  // Stored red, green, blue, alpha; held alpha first.
  float rgba[4] = {m_color.r, m_color.g, m_color.b, m_color.a};
  s.TextFormatting(kColorText);
  SerialiseFloats(s, rgba, 4);
  s.TextFormatting(kCloseText);
  s.TextNewLine();
  // Also runs when writing, where it puts back the same four values.
  m_color = gxColor(rgba[0], rgba[1], rgba[2], rgba[3]);
  gxSerialise(s, m_pixelBlend, kPixelBlendLabel);
  qorString name = m_texture != nullptr ? m_texture->GetName() : qorString();
  s.TextFormatting(kTextureText);
  s.StringData(name);
  s.TextNewLine();
  if (s.Input()) {
    gxTextureArchive* archive = gxTextureArchive::GetInstance();
    // The block holds only the texture's name, so reading needs the archive; an empty name or no
    // archive leaves the effect without a texture.
    m_texture = name.empty() || archive == nullptr ? nullptr : archive->GetTexture(name.c_str());
  }
}

int gxxEffectBase::GetCodeVersion() const {
  return kCodeVersion;
}

void gxxEffectBase::Update() {}

void gxxEffectBase::Cull() {}

bool gxxEffectBase::RenderInWorldSpace() const {
  return false;
}

gxBoundingVolume gxxEffectBase::GetBoundingVolume() const {
  return gxBoundingVolume(m_position, kBoundingRadiusFactor * m_radius);
}

const mlTransform& gxxEffectBase::GetLocalToWorld() const {
  if (m_group == nullptr || m_group->GetScene() == nullptr) return mlTransformIdentity;
  gxSceneUtil::BuildLocalToWorldTransform(s_localToWorld, m_group);
  return s_localToWorld;
}

const mlVector3D& gxxEffectBase::GetCameraDeltaLinear() const {
  return CameraDelta(*this, &gxxEffectManager::DisplayInstance::cameraDeltaLinear, s_cameraDeltaLinear);
}

const mlVector3D& gxxEffectBase::GetCameraDeltaAngular() const {
  return CameraDelta(*this, &gxxEffectManager::DisplayInstance::cameraDeltaAngular, s_cameraDeltaAngular);
}

bool gxxEffectBase::SerialiseClassVersion(pkSerialiser& s, const char* classLevel) {
  // The call is virtual, so a class that overrides the version changes the number written and
  // expected at its base levels too.
  const int codeVersion = GetCodeVersion();
  if (s.Input() && s.BlockEnded()) return false;
  int version = codeVersion;
  s.TextFormatting(kVersionText);
  s.Serialise(version);
  s.TextNewLine();
  if (!s.Input() || version == codeVersion) return true;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "effect block \"%s\", class level %s: version %d where version %d is read; the rest of the block is skipped\n",
      GetEffectType().c_str(), classLevel, version, codeVersion));
  // With version 2 stored and 1 in the code, the base level stops here at the block's end; the
  // derived level then finds the block ended and returns false before reading a version line.
  s.SeekBlockEnd();
  return false;
}
