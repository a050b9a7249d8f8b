/*
 * Supplies what effect components share: reading and writing the common header, finding parameters
 * by name, timing fades and recording render state blocks. SerialiseVersion handles the header and
 * then hands over to the component's own Serialise. Both name lookups need a context, so
 * SetContext has to come before them. A serialised component is marked for optimising, and
 * OptimiseComponent clears the mark.
 */
#include "game/effects/datadriven/GM_DataDrivenEffectComponent.h"

#include "files/PK_Serialiser.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentContext.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentType.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_Texture.h"

#include <strings.h>

gmDataDrivenEffectComponent::gmDataDrivenEffectComponent(gmDataDrivenEffectComponentType* type,
                                                         gmParameterSlot* slots,
                                                         const gmParameterDescriptionFormal* formal)
    : gmParameterReceiver(slots, formal), m_type(type) {}

const char* gmDataDrivenEffectComponent::GetContextName() {
  return m_context != nullptr ? m_context->GetComponentContextName() : gmParameterReceiver::GetContextName();
}

// Nothing is recorded at this level, so only the mark is cleared and the caller's flags stay as
// they are.
void gmDataDrivenEffectComponent::OptimiseComponent(unsigned int&) { m_needsOptimise = false; }

void gmDataDrivenEffectComponent::SetLooping(bool looping) {
  m_looping = looping;
  m_changed = true;
}

const char* gmDataDrivenEffectComponent::GetTypeName() const { return m_type != nullptr ? m_type->GetName() : ""; }

// One chain of calls serves reading and writing, so its order is the file layout. Items newer than
// the file's version are passed over and keep their values: a new component read from a version 1
// file stays enabled, not looping, with a window of 0 to 1000.
void gmDataDrivenEffectComponent::SerialiseVersion(pkSerialiser& s, int version, const gmParameterDescription* actual,
                                                   gmDDE_MeshList* meshes) {
  s.TextLabel("Name").StringData(m_name).TextNewLine();
  s.TextLabel("StartTime").Serialise(m_startTime).TextNewLine();
  s.TextLabel("EndTime").Serialise(m_endTime).TextNewLine();
  if (version >= 2) s.TextLabel("Enabled").Serialise(m_enabled).TextNewLine();
  if (version >= 3) s.TextLabel("Looping").Serialise(m_looping).TextNewLine();
  if (version >= 4) {
    s.TextLabel("LODNearClip").Serialise(m_LODNearClip).TextNewLine();
    s.TextLabel("LODFarClip").Serialise(m_LODFarClip).TextNewLine();
  }
  Serialise(s, actual, meshes);
  m_needsOptimise = true;
}

// The name is matched without regard to case, but the type must match too. On failure `index` is
// left untouched, so callers must test the result.
bool gmDataDrivenEffectComponent::FindFormalParameter(const char* name, gmParameterType type, int& index) const {
  if (m_context == nullptr) return false;
  for (int i = 0; i < m_count; ++i) {
    if (m_formal[i].type == type && strcasecmp(m_formal[i].name, name) == 0) {
      index = i;
      return true;
    }
  }
  return false;
}

// Walks the owner's list up to its ParameterType_None entry; a null list finds nothing.
bool gmDataDrivenEffectComponent::FindActualParameter(const char* name, gmParameterType type, int& index) const {
  if (m_context == nullptr) return false;
  const gmParameterDescription* actual = m_context->GetActualParameterList();
  for (int i = 0; actual != nullptr && actual[i].type != ParameterType_None; ++i) {
    if (actual[i].type == type && strcasecmp(actual[i].name, name) == 0) {
      index = i;
      return true;
    }
  }
  return false;
}

// Without a Vector3D actual parameter called "Position" the existing mapping stays as it was.
void gmDataDrivenEffectComponent::SetPositionMapping(int formalIndex) {
  int actual = 0;
  if (FindActualParameter("Position", ParameterType_Vector3D, actual)) SetParameterMapping(formalIndex, actual);
}

// With a span of 1 to 5 the duration is 4; a fade time of 1 gives false at local time 3 and true
// at 3.5. A killed or finished instance counts as fading even when the component loops.
bool gmDataDrivenEffectComponent::FadingOut(const gmDataDrivenEffectComponentInstance* instance, float localTime,
                                            float fadeTime) const {
  if (instance->m_state != gmDataDrivenEffectComponentInstance::State_Active) return true;
  if (m_looping) return false;
  return localTime > GetDuration() - fadeTime;
}

// The fade may not outlast the span: with duration 4 and fade time 1, a kill at 2 gives 1 and a
// kill at 3.5 gives 0.5. A looping component has no end to cut it short.
float gmDataDrivenEffectComponent::GetKillTime(float localTime, float fadeTime) const {
  if (m_looping) return fadeTime;
  const float left = GetDuration() - localTime;
  return left < fadeTime ? left : fadeTime;
}

void* gmDataDrivenEffectComponent::RenderStateBlockCreate() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return nullptr;
  // The global switch is forced on just for the creation call and then put back, so other code
  // sees its earlier value.
  const bool was = g_ps2StateBlocksEnabled;
  g_ps2StateBlocksEnabled = true;
  void* block = device->CreateStateBlock();
  g_ps2StateBlocksEnabled = was;
  return block;
}

// Applies the settings to the device itself and records them last, so GetStateBlock must stay
// after all the setters. The device keeps these settings afterwards.
void gmDataDrivenEffectComponent::RenderStateBlockBuild(void* block, const gxMaterial& material, int pixelBlend,
                                                        bool depthComparison, gxTexture* texture, int paletteIndex,
                                                        int textureBlend, int textureClamp) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr || block == nullptr) return;
  device->SetMaterial(material);
  device->SetRenderState(gxRenderState_PixelBlend, pixelBlend);
  device->SetRenderOption(gxRenderOption_DepthTestEnable, depthComparison);
  // The palette is chosen on the texture, not the device, and a texture with fewer than two has
  // nothing to choose.
  if (texture != nullptr && texture->GetPaletteCount() >= 2) texture->SetActivePalette(paletteIndex);
  device->SetTexture(0, texture);
  device->SetRenderState(gxRenderState_TextureBlend, textureBlend);
  device->SetRenderState(gxRenderState_TextureClamp, textureClamp);
  device->SetTexture(1, nullptr);
  device->GetStateBlock(block);
}
