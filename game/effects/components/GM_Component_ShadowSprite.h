// "Shadow": an effect's round shadow spot on the ground. Each instance owns one projected spot sprite, which
// the ecosystem's shadow pass draws; the component itself draws nothing. While it runs, the spot follows the
// effect's "Position" (x and y), with its "Size" and an opaque grey of 255 x "Intensity" (low 8 bits); when
// the run ends the spot is switched off where it was.
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffectComponent.h"

class gmProjectedSprite;

class gmComponent_ShadowSpriteInstance : public gmDataDrivenEffectComponentInstance {
 public:
  // Owns the sprite (null: none could be made, and the component leaves the instance alone).
  explicit gmComponent_ShadowSpriteInstance(gmProjectedSprite* sprite) : m_sprite(sprite) {}
  ~gmComponent_ShadowSpriteInstance() override;
  gmComponent_ShadowSpriteInstance(const gmComponent_ShadowSpriteInstance&) = delete;
  gmComponent_ShadowSpriteInstance& operator=(const gmComponent_ShadowSpriteInstance&) = delete;

  gmProjectedSprite* GetSprite() const { return m_sprite; }

 private:
  gmProjectedSprite* m_sprite;
};

class gmComponent_ShadowSprite : public gmDataDrivenEffectComponent {
 public:
  static const gmParameterDescriptionFormal s_description[];

  explicit gmComponent_ShadowSprite(gmDataDrivenEffectComponentType* type);
  ~gmComponent_ShadowSprite() override;
  bool DoUpdate() override { return true; }
  void EndComponent(gmDataDrivenEffectComponentInstance* instance) override;
  void UpdateComponent(float frameTime, float localTime, gmDataDrivenEffectComponentInstance* instance) override;
  void RenderComponent(float, gmDataDrivenEffectComponentInstance*, gmEffectSceneNode*) override {}
  void InitialiseParameters() override;
  gmDataDrivenEffectComponentInstance* CreateInstance() override;

  // 0xFF000000 + g x 0x010101, g the low 8 bits of 255 x intensity truncated.
  static unsigned int ColourOfIntensity(float intensity);

 private:
  enum { Position, Size, Intensity, Count };
  gmParameterSlot m_values[Count];
};
