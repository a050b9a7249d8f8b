/*
 * Keeps a projected ground sprite in step with a running component. CreateInstance makes the
 * sprite and gives it to the instance, each update pushes position, size and colour and then
 * enables it, and EndComponent disables it. The sprite lives until its instance is destroyed, so a
 * later update can switch it on again.
 */
#include "game/effects/components/GM_Component_ShadowSprite.h"

#include "game/effects/decals/GM_ProjectedSprite.h"
#include "game/effects/decals/GM_SpriteRenderTail.h"

const gmParameterDescriptionFormal gmComponent_ShadowSprite::s_description[] = {
    {ParameterTime_Component, ParameterType_Vector3D, "Position"},
    {ParameterTime_Component, ParameterType_Float, "Size"},
    {ParameterTime_Component, ParameterType_Float, "Intensity"},
    {ParameterTime_Component, ParameterType_None, nullptr},
};

// Defined here because deleting the sprite needs its full type, which the header only
// forward-declares.
gmComponent_ShadowSpriteInstance::~gmComponent_ShadowSpriteInstance() {
  delete m_sprite;
  m_sprite = nullptr;
}

gmComponent_ShadowSprite::gmComponent_ShadowSprite(gmDataDrivenEffectComponentType* type)
    : gmDataDrivenEffectComponent(type, m_values, s_description) {}

gmComponent_ShadowSprite::~gmComponent_ShadowSprite() = default;

void gmComponent_ShadowSprite::InitialiseParameters() {
  SetFloatConstant(Size, 0.0f);
  SetFloatConstant(Intensity, 0.0f);
}

gmDataDrivenEffectComponentInstance* gmComponent_ShadowSprite::CreateInstance() {
  return new gmComponent_ShadowSpriteInstance(gmProjectedSprite_CreateStandardSpot(0.0f, 0));
}

unsigned int gmComponent_ShadowSprite::ColourOfIntensity(float intensity) {
  // Above 1 the grey wraps (1.5: 382, low bits 126); below 0 it is black.
  const float scaled = 255.0f * intensity;
  // The cast truncates: an intensity of 0.5 gives 127.5, hence 127.
  const unsigned int g = scaled > 0.0f ? static_cast<unsigned int>(scaled) & 0xFFu : 0u;
  // Multiplying by 0x010101 copies the byte into the three low bytes without carries, as g is at
  // most 255; 127 gives 0xFF7F7F7F.
  return 0xFF000000u + g * 0x010101u;
}

void gmComponent_ShadowSprite::UpdateComponent(float, float, gmDataDrivenEffectComponentInstance* instance) {
  gmProjectedSprite* sprite = static_cast<gmComponent_ShadowSpriteInstance*>(instance)->GetSprite();
  if (sprite == nullptr) return;
  const mlVector3D& position = gmSlotVector3D(m_values[Position]);
  sprite->SetGroundPosition(position.x, position.y);
  sprite->SetSize(m_values[Size].f);
  sprite->SetColour(ColourOfIntensity(m_values[Intensity].f));
  // Enabled last, so the spot is switched on with this update's place, size and colour already
  // set.
  sprite->SetEnabled(true);
}

void gmComponent_ShadowSprite::EndComponent(gmDataDrivenEffectComponentInstance* instance) {
  gmProjectedSprite* sprite = static_cast<gmComponent_ShadowSpriteInstance*>(instance)->GetSprite();
  if (sprite != nullptr) sprite->SetEnabled(false);
}
