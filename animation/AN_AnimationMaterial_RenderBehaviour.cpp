/*
 * Draws a material channel's values around a mesh's drawing. PreRender evaluates the splines at
 * the stored time, writes the texture transform to a global matrix, and puts colour and opacity
 * into the first element's state block or material; PostRender puts the saved colour and opacity
 * back. The saved values and their flags are static, shared by all instances, so each PreRender
 * needs its PostRender before another node is drawn.
 */
#include "animation/AN_AnimationMaterial_RenderBehaviour.h"

#include "animation/AN_AnimationMaterial.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderStateBlockUtility.h"
#include "graphics/device/GX_ShaderManager.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SurfaceProperties.h"

#include <algorithm>
#include <cmath>

// These flags say that an original is saved. If several behaviours run before the same drawing,
// only the first saves, so an already animated value is never taken for the original.
bool anAnimationMaterial_RenderBehaviour::s_diffuseColorApplied = false;
bool anAnimationMaterial_RenderBehaviour::s_transparencyApplied = false;
gxColor anAnimationMaterial_RenderBehaviour::s_originalDiffuseColor(1.0f, 1.0f, 1.0f, 1.0f);
float anAnimationMaterial_RenderBehaviour::s_originalTransparency = 0.0f;

namespace {

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

// Wrapped into [0, 1).
float WrapOffset(float v) {
  // fmod keeps the sign of its input, hence the correction: 2.25 gives 0.25, and -0.25 becomes
  // 0.75.
  float wrapped = std::fmod(v, 1.0f);
  if (wrapped < 0.0f) wrapped += 1.0f;
  return wrapped;
}

// Where the animated colour and opacity go: the first element's current render state block, else its
// surface's material.
struct MaterialTarget {
  explicit MaterialTarget(gxSceneNode* node) {
    // The cast is unchecked, so the node must be a gxMeshSurface. With a null node or a mesh
    // without elements both pointers stay null and the setters do nothing.
    auto* mesh = static_cast<gxMeshSurface*>(node);
    if (mesh == nullptr || mesh->GetElementCount() == 0) return;
    gxMeshElement& element = mesh->GetElement(0);
    block = element.GetCurrentRenderStateBlock();
    properties = element.GetSurfaceProperties();
  }
  // Red, green and blue, with the colour's alpha as the opacity through a block.
  void SetColour(const gxColor& colour) const {
    if (block != nullptr) {
      gxRenderStateBlockUtility::SetDiffuseAndOpacity(block, colour);
    } else if (properties != nullptr) {
      // Edits a copy and sets it back. Alpha is left alone, so on this path a colour change keeps
      // the material's opacity.
      gxMaterial material = properties->GetMaterial();
      material.diffuse.r = colour.r;
      material.diffuse.g = colour.g;
      material.diffuse.b = colour.b;
      properties->SetMaterial(material);
    }
  }
  void SetOpacity(float opacity) const {
    if (block != nullptr) {
      gxRenderStateBlockUtility::SetOpacity(block, opacity);
    } else if (properties != nullptr) {
      gxMaterial material = properties->GetMaterial();
      material.diffuse.a = opacity;
      properties->SetMaterial(material);
    }
  }
  void* block = nullptr;
  gxSurfaceProperties* properties = nullptr;
};

}  // namespace

anAnimationMaterial_RenderBehaviour::~anAnimationMaterial_RenderBehaviour() {
  if (textureTransformShader == nullptr) return;
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) device->DeleteShader(textureTransformShader);
}

void anAnimationMaterial_RenderBehaviour::PreRender(gxSceneNode* node) {
  const anAnimationMaterial& c = *channel;
  // One spline is enough to write all four values; the missing ones take the neutral offset 0 or
  // scale 1.
  if (c.textureOffsetUSpline || c.textureOffsetVSpline || c.textureScaleUSpline || c.textureScaleVSpline) {
    const float u = c.textureOffsetUSpline ? WrapOffset(c.textureOffsetUSpline->GetDataSlow(time)) : 0.0f;
    const float v = c.textureOffsetVSpline ? WrapOffset(c.textureOffsetVSpline->GetDataSlow(time)) : 0.0f;
    // Scales are used as they are: a scale of exactly 1 keeps the texture's size.
    const float su = c.textureScaleUSpline ? c.textureScaleUSpline->GetDataSlow(time) : 1.0f;
    const float sv = c.textureScaleVSpline ? c.textureScaleVSpline->GetDataSlow(time) : 1.0f;
    g_textureTransform.row0.x = su;
    g_textureTransform.row1.y = sv;
    // The wrapped offset is stored negated: a spline value of 1.25 wraps to 0.25 and is written as
    // -0.25.
    g_textureTransform.row3.x = -u;
    g_textureTransform.row3.y = -v;
    g_shaderSourceChanges |= g_transformStateSource_texture.GetChangeBit();
  }
  if (c.diffuseColorSpline == nullptr && c.transparencySpline == nullptr) return;
  MaterialTarget target(node);
  if (c.diffuseColorSpline != nullptr) {
    mlVector3D value;
    c.diffuseColorSpline->GetData(value, time, weight);
    const gxColor colour(Clamp01(value.x), Clamp01(value.y), Clamp01(value.z), 1.0f);
    if (!s_diffuseColorApplied) {
      // White is the fallback when the element has no surface properties to read the original
      // from.
      s_originalDiffuseColor = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
      if (target.properties != nullptr) {
        s_originalDiffuseColor = target.properties->GetMaterial().diffuse;
        s_originalDiffuseColor.a = 1.0f;
      }
      s_diffuseColorApplied = true;
    }
    // Through a state block this also sets the opacity to 1, so the transparency has to be applied
    // after the colour.
    target.SetColour(colour);
  }
  if (c.transparencySpline != nullptr) {
    float value = 0.0f;
    c.transparencySpline->GetData(value, time, weight);
    const float transparency = Clamp01(value);
    if (!s_transparencyApplied) {
      // Saved as transparency, the complement of opacity: an opacity of 0.75 is kept as 0.25 and
      // restored as 1 - 0.25. The colour step above has not altered the value read here, because
      // it writes either to the block or to the material without its alpha.
      s_originalTransparency =
          target.properties != nullptr ? 1.0f - target.properties->GetMaterial().GetOpacity() : 0.0f;
      s_transparencyApplied = true;
    }
    target.SetOpacity(1.0f - transparency);
  }
}

void anAnimationMaterial_RenderBehaviour::PostRender(gxSceneNode* node) {
  // The first PostRender after a drawing restores and clears both flags, so further behaviours on
  // the same node return here.
  if (!s_diffuseColorApplied && !s_transparencyApplied) return;
  MaterialTarget target(node);
  if (s_diffuseColorApplied) {
    // The colour goes back first for the same reason as in PreRender: through a block it would
    // overwrite a restored opacity with 1.
    target.SetColour(s_originalDiffuseColor);
    s_diffuseColorApplied = false;
  }
  // The opacity only when it was changed: the saved transparency belongs to this pre-render alone.
  if (s_transparencyApplied) {
    target.SetOpacity(1.0f - s_originalTransparency);
    s_transparencyApplied = false;
  }
}
