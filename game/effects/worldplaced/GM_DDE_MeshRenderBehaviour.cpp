/*
 * Feeds the texture offset and colour transform of one mesh record to the shaders around each draw
 * of a mesh. All live behaviours form a static linked list, which lets SceneCullStart empty every
 * frame list before culling links new records with Link. PreRender then finds the record for the
 * draw, fills the two shader sources, picks the shader blocks and sets depth writes, and
 * PostRender puts the depth option back. A draw without a record gets neutral values, so nothing
 * carries over from the mesh drawn before.
 */
#include "game/effects/worldplaced/GM_DDE_MeshRenderBehaviour.h"

#include "game/effects/datadriven/GM_DDE_MeshData.h"
#include "game/render/shaders/GM_ShaderGroup.h"
#include "game/render/shaders/GM_ShaderManager.h"
#include "game/render/shaders/GM_Shader_ColorTransform.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_ShaderGroup.h"
#include "graphics/scene/GX_GeometrySet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"

#include <cmath>

gmDDE_MeshRenderBehaviour* gmDDE_MeshRenderBehaviour::ms_first = nullptr;
unsigned int gmDDE_MeshRenderBehaviour::s_shaderStaticScenePCT = 0;
unsigned int gmDDE_MeshRenderBehaviour::s_shaderWorldEffectsPCT = 0;
unsigned int gmDDE_MeshRenderBehaviour::s_shaderStaticScenePNT = 0;
unsigned int gmDDE_MeshRenderBehaviour::s_shaderWorldEffectsPNT = 0;
bool gmDDE_MeshRenderBehaviour::s_shadersFetched = false;

gmDDE_MeshRenderBehaviour::gmDDE_MeshRenderBehaviour() {
  nextBehaviour = ms_first;
  ms_first = this;
  if (!s_shadersFetched) {
    // Without a shader manager the fetched flag stays false, and the next behaviour constructed
    // tries again; after one success the four blocks are shared by all behaviours.
    if (gmShaderManager* shaders = gmShaderManager::GetInstance()) {
      s_shaderStaticScenePCT = shaders->GetShaderBlock(gmShaderGroup_StaticScene, c_shaderBlockName);
      s_shaderWorldEffectsPCT = shaders->GetShaderBlock(gmShaderGroup_WorldEffects, c_shaderBlockName);
      s_shaderStaticScenePNT = shaders->GetShaderBlock(gmShaderGroup_StaticScene, c_shaderBlockNamePNT);
      s_shaderWorldEffectsPNT = shaders->GetShaderBlock(gmShaderGroup_WorldEffects, c_shaderBlockNamePNT);
      s_shadersFetched = true;
    }
  }
}

gmDDE_MeshRenderBehaviour::~gmDDE_MeshRenderBehaviour() {
  // Walking the links rather than the nodes lets the head and an inner entry be unlinked by the
  // same assignment.
  for (gmDDE_MeshRenderBehaviour** link = &ms_first; *link != nullptr; link = &(*link)->nextBehaviour) {
    if (*link == this) {
      *link = nextBehaviour;
      break;
    }
  }
}

void gmDDE_MeshRenderBehaviour::SceneCullStart() {
  // Only the heads are cleared. The records keep their old next pointers, which Link overwrites
  // before they can be followed again.
  for (gmDDE_MeshRenderBehaviour* b = ms_first; b != nullptr; b = b->nextBehaviour) b->frameList = nullptr;
}

void gmDDE_MeshRenderBehaviour::Link(gmDDE_MeshData* record) {
  // A record may be linked once between two calls of SceneCullStart: linked again while at the
  // head, it would point to itself and FindRecord could loop without end.
  record->next = frameList;
  frameList = record;
}

gmDDE_MeshData* gmDDE_MeshRenderBehaviour::FindRecord() const {
  const mlVector4D& t = g_modelToCamera.row3;
  for (gmDDE_MeshData* record = frameList; record != nullptr; record = record->next) {
    // The comparison is exact, with no tolerance, so the translation stored at cull time must be
    // bit for bit the one the draw uses. Two records at the same translation are not told apart,
    // and the one linked last wins.
    if (record->cameraTranslation[0] == t.x && record->cameraTranslation[1] == t.y &&
        record->cameraTranslation[2] == t.z) {
      return record;
    }
  }
  return nullptr;
}

void gmDDE_MeshRenderBehaviour::PreRender() {
  const gmDDE_MeshData* record = FindRecord();
  g_transformStateSource_texture.MarkChanged();
  gmShader_ColorTransform::ms_source.MarkChanged();

  mlMatrix4x4& texture = *g_transformStateSource_texture.GetData();
  texture.row0 = mlVector4D(1.0f, 0.0f, 0.0f, 0.0f);
  texture.row1 = mlVector4D(0.0f, 1.0f, 0.0f, 0.0f);
  if (record != nullptr && record->textureOffsetEnabled) {
    // Only the fraction of the offset is passed on, with its sign: 2.75 becomes 0.75 and -1.25
    // becomes -0.25.
    const float u = record->textureOffset.x;
    const float v = record->textureOffset.y;
    texture.row3 = mlVector4D(u - std::trunc(u), v - std::trunc(v), 0.0f, texture.row3.w);
  } else {
    texture.row3 = mlVector4D(0.0f, 0.0f, 0.0f, texture.row3.w);
  }

  gmShader_ColorTransform::gmShaderSource& colour = *gmShader_ColorTransform::ms_source.GetData();
  if (record != nullptr && record->colourTransformEnabled) {
    constexpr float kByte = 1.0f / 255.0f;
    colour.scale[0] = record->colourScale.x;
    colour.scale[1] = record->colourScale.y;
    colour.scale[2] = record->colourScale.z;
    colour.scale[3] = record->alphaScale;
    // The word holds alpha in its top byte, then red, green and blue: 0x80FF0000 gives red 1,
    // green 0, blue 0 and alpha 128/255, about 0.5.
    const std::uint32_t word = record->colourOffset;
    colour.offset = gxColor(static_cast<float>((word >> 16) & 0xFF) * kByte, static_cast<float>((word >> 8) & 0xFF) * kByte,
                            static_cast<float>(word & 0xFF) * kByte, static_cast<float>((word >> 24) & 0xFF) * kByte);
  } else {
    for (float& s : colour.scale) s = 1.0f;
    colour.offset = gxColor(0.0f, 0.0f, 0.0f, 0.0f);
  }

  if (gxMeshSurface* mesh = dynamic_cast<gxMeshSurface*>(GetOwner())) {
    const gmShaderManager* shaders = gmShaderManager::GetInstance();
    const gmShaderGroup group = shaders != nullptr ? shaders->GetCurrentShaderGroup() : gmShaderGroup_Undefined;
    // In any other shader group the geometry sets keep the block they already have.
    if (group == gmShaderGroup_WorldEffects || group == gmShaderGroup_StaticScene) {
      const bool effects = group == gmShaderGroup_WorldEffects;
      const unsigned int pct = effects ? s_shaderWorldEffectsPCT : s_shaderStaticScenePCT;
      const unsigned int pnt = effects ? s_shaderWorldEffectsPNT : s_shaderStaticScenePNT;
      for (int i = 0; i < mesh->GetElementCount(); ++i) {
        if (gxGeometrySet* set = mesh->GetElement(i).GetGeometrySet())
          set->SetShaderBlock(set->GetVertexFormat() == gxVertexFormat_PNT ? pnt : pct);
      }
    }
  }

  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    // The option is saved on every draw because PostRender restores this value; the two calls must
    // come in pairs for the device to keep its earlier state.
    savedDepthWrite = device->GetRenderOption(gxRenderOption_DepthWriteEnable);
    device->SetRenderOption(gxRenderOption_DepthWriteEnable, depthWrite);
  }
}

void gmDDE_MeshRenderBehaviour::PostRender() {
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance())
    device->SetRenderOption(gxRenderOption_DepthWriteEnable, savedDepthWrite);
}
