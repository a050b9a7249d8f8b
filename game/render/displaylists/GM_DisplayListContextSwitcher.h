// The render behaviour of most game display lists: before a list with entries draws, it loads the list's
// texture group, sets depth test and depth write, the texture clamp mode and the list's shader group; after
// it, it leaves depth write on.
#pragma once
#include "game/render/shaders/GM_ShaderGroup.h"
#include "graphics/scene/GX_DisplayListRenderBehaviour.h"

class gxDisplayList;
class gxTextureGroup;
class gxTextureGroupRegion;

class gmDisplayListContextSwitcher : public gxDisplayListRenderBehaviour {
 public:
  // A null group (or region) skips the texture-group steps.
  gmDisplayListContextSwitcher(gxDisplayList* list, gxTextureGroup* group, gxTextureGroupRegion* region,
                               gmShaderGroup shaderGroup, bool depthWrite);

  // Nothing at all for an empty list. Each setting goes to its opposite first, then to the wanted value,
  // on the device directly.
  void PreRender() override;
  void PostRender() override;

  gxDisplayList* GetDisplayList() const { return m_displayList; }
  gxTextureGroup* GetTextureGroup() const { return m_textureGroup; }
  gmShaderGroup GetShaderGroup() const { return m_shaderGroup; }
  bool GetDepthWrite() const { return m_depthWrite; }

 protected:
  static void SetDepthWrite(bool on);

 private:
  bool IsEmpty() const;

  gxDisplayList* m_displayList;
  gxTextureGroup* m_textureGroup;
  gxTextureGroupRegion* m_textureRegion;
  gmShaderGroup m_shaderGroup;
  bool m_depthWrite;
};
