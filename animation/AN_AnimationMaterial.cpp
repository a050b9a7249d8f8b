/*
 * Connects a material channel to the drawing of a mesh node. TestAndBuildInstance puts a drawing
 * proxy on the node and stores a render behaviour in the instance's extraData; ApplyToNode then
 * only writes time and weight into that behaviour and lists it with the proxy, and the splines are
 * evaluated when the node is drawn. SetupTextureProcess makes the texture-transform shader the
 * first in the mesh's shader blocks. The channel owns its splines, while each instance owns its
 * behaviour until DeleteExtraInstanceData.
 */
#include "animation/AN_AnimationMaterial.h"

#include "animation/AN_AnimationActorNodeData.h"
#include "animation/AN_AnimationMaterial_RenderBehaviour.h"
#include "animation/AN_AnimationNode_RenderBehaviourProxy.h"
#include "animation/AN_DataBlock.h"
#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "graphics/device/GX_PS2DualTransform.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_ShaderGroup.h"
#include "graphics/device/GX_ShaderManager.h"
#include "graphics/scene/GX_GeometrySet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneNodeBehaviourUtility.h"
#include "graphics/scene/GX_Serialise.h"

#include <typeinfo>

namespace {

constexpr const char* kTextureTransformShaderName = "TextureTransform";
// A shader block holds at most this many shaders.
constexpr int kShadersPerBlock = 4;

}  // namespace

const qorString& anAnimationMaterial::TypeName() {
  static const qorString name = "anAnimationMaterial";
  return name;
}

anAnimationMaterial::~anAnimationMaterial() {
  // The generic lambda is needed because the splines have two value types, mlVector3D for the
  // colour and float for the others.
  VisitSplines([this](auto*& spline) { DestroySpline(spline); });
}

float anAnimationMaterial::GetLength() const {
  return anLongestSpline(*this);
}

void anAnimationMaterial::ApplyToNode(anStreamChannelInstance* instance, float time, float weight) {
  auto* behaviour = static_cast<anAnimationMaterial_RenderBehaviour*>(instance->extraData);
  // extraData is null until TestAndBuildInstance succeeds and again after DeleteExtraInstanceData,
  // and then there is nothing to draw with.
  if (behaviour == nullptr) return;
  // These are plain stores into the instance's one behaviour, so applying the same instance twice
  // before drawing leaves the later time and weight.
  behaviour->time = time;
  behaviour->weight = weight;
  behaviour->proxy->AddChannelBehaviour(behaviour);
}

void anAnimationMaterial::ResetNode(anStreamChannelInstance* instance) {
  auto* behaviour = static_cast<anAnimationMaterial_RenderBehaviour*>(instance->extraData);
  if (behaviour != nullptr) behaviour->proxy->RemoveChannelBehaviours();
}

anMemoryCost anAnimationMaterial::GetMemorySize() const {
  anMemoryCost cost = GetBaseMemorySize(static_cast<int>(sizeof(*this)));
  // VisitSplines is not const, hence the cast; the lambda only reads the splines.
  const_cast<anAnimationMaterial*>(this)->VisitSplines([&cost](auto*& spline) {
    if (spline != nullptr) cost += spline->GetMemorySize();
  });
  return cost;
}

void anAnimationMaterial::CloneData(anAnimationChannel* target) const {
  // The target must really be an anAnimationMaterial, as the cast below does not check it. Each
  // spline is cloned because the setters take ownership: a shared pointer would be destroyed by
  // both channels.
  anAnimationChannel::CloneData(target);
  auto* copy = static_cast<anAnimationMaterial*>(target);
  copy->SetDiffuseColorSpline(diffuseColorSpline != nullptr ? diffuseColorSpline->Clone() : nullptr);
  copy->SetTransparencySpline(transparencySpline != nullptr ? transparencySpline->Clone() : nullptr);
  copy->SetTextureOffsetSplines(textureOffsetUSpline != nullptr ? textureOffsetUSpline->Clone() : nullptr,
                                textureOffsetVSpline != nullptr ? textureOffsetVSpline->Clone() : nullptr);
  copy->SetTextureScaleSplines(textureScaleUSpline != nullptr ? textureScaleUSpline->Clone() : nullptr,
                               textureScaleVSpline != nullptr ? textureScaleVSpline->Clone() : nullptr);
}

bool anAnimationMaterial::TestAndBuildInstance(anStreamChannelInstance& instance, anAnimationActorNodeData* nodeData,
                                               anAnimationActor* actor) {
  // Every test that can refuse the node comes before this method creates a scene node, proxy or
  // behaviour, so a false result leaves none of them behind.
  if (nodeData == nullptr || nodeData->neutral == nullptr || !(nodeData->GetName() == GetName())) return false;
  auto* mesh = dynamic_cast<gxMeshSurface*>(nodeData->neutral->sceneNode);
  if (mesh == nullptr) return false;
  if (!anAnimationChannel::TestAndBuildInstance(instance, nodeData, actor)) return false;
  if (nodeData->sceneNode == nullptr) {
    // An instanced actor draws the record's own node in place of the prototype's: an empty one whose proxy
    // draws the prototype's mesh.
    nodeData->sceneNode = new gxSceneNode;
    nodeData->SetVisible(true);
  }
  gxSceneNode* own = nodeData->sceneNode;
  anAnimationNode_RenderBehaviourProxy* proxy = nullptr;
  // A node without a render behaviour gets the proxy as its own. Otherwise a proxy already there
  // is reused, so several material channels on one node list their steps in the same place;
  // failing that, a proxy is added beside the existing behaviour.
  if (own->GetRenderBehaviour() == nullptr) {
    proxy = new anAnimationNode_RenderBehaviourProxy(mesh);
    own->SetRenderBehaviour(proxy, kBehaviourBound);
  } else {
    proxy = static_cast<anAnimationNode_RenderBehaviourProxy*>(
        gxSceneNodeBehaviourUtility::FindRenderBehaviourOfType(own, typeid(anAnimationNode_RenderBehaviourProxy)));
    if (proxy == nullptr) {
      proxy = new anAnimationNode_RenderBehaviourProxy(mesh);
      gxSceneNodeBehaviourUtility::AddRenderBehaviour(own, proxy);
    }
  }
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  // Without a device the shader is null: SetupTextureProcess then returns at once, but the
  // behaviour is still made.
  gxShader* shader = device != nullptr ? device->CreateShader(kTextureTransformShaderName) : nullptr;
  // The behaviour takes over the shader and hands it back to the device in its destructor.
  instance.extraData = new anAnimationMaterial_RenderBehaviour(this, proxy, shader);
  SetupTextureProcess(*mesh, shader);
  return true;
}

void anAnimationMaterial::DeleteExtraInstanceData(anStreamChannelInstance& instance) {
  auto* behaviour = static_cast<anAnimationMaterial_RenderBehaviour*>(instance.extraData);
  if (behaviour == nullptr) return;
  // Never leave the proxy listing a deleted step.
  behaviour->proxy->RemoveChannelBehaviours();
  delete behaviour;
  // Clearing the pointer makes a second call, or a late ApplyToNode or ResetNode, return without
  // touching the deleted behaviour.
  instance.extraData = nullptr;
}

void anAnimationMaterial::SetupTextureProcess(gxMeshSurface& mesh, gxShader* shader) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr || shader == nullptr) return;
  for (int e = 0; e < mesh.GetElementCount(); ++e) {
    gxGeometrySet* geometry = mesh.GetElement(e).GetGeometrySet();
    if (geometry == nullptr) continue;
    // Either of the two values tested next means that the geometry has no block of its own yet, so
    // one is chosen by vertex format.
    unsigned int block = geometry->GetShaderBlock();
    if (block == gxShaderBlockNone || block == gxGeometrySet::kNoShaderBlock) {
      gxShaderGroup* group = device->GetShaderGroup();
      if (group != nullptr)
        block = group->GetVertexFormatShaderBlock(static_cast<gxVertexFormat>(geometry->GetVertexFormat()));
      // The block is kept with the geometry: with both fields drawn it must be the one that draws both (the
      // scene display switches the group's own per view, which a kept block would miss). Only the device's
      // own group is switched so; another group's blocks hold their dual-field shaders already.
      if (g_gxInternal_requestDualFieldRendering && group == g_shaderGroupForDualTransform) {
        const int format = geometry->GetVertexFormat();
        if (format == gxVertexFormat_PNT && g_shadersForTrackDualPNT != 0) block = g_shadersForTrackDualPNT;
        if (format == gxVertexFormat_PCT && g_shadersForTrackDualPCT != 0) block = g_shadersForTrackDualPCT;
      }
    }
    // Makes the block current, since the slot reads and writes below name only a slot and no
    // block.
    device->SetShaderBlock(block);
    int count = 0;
    bool present = false;
    // Counts the shaders up to the first empty slot and notes whether ours is among them, so a
    // repeated setup with the same shader does not insert it twice.
    while (count < kShadersPerBlock) {
      gxShader* slot = device->GetShader(count);
      if (slot == nullptr) break;
      present = present || slot == shader;
      ++count;
    }
    if (!present) {
      if (count >= kShadersPerBlock) {
        // No room for a fifth shader: the block keeps its own and the texture does not move.
        qorPlatformOutputDebugString("anAnimationMaterial: shader block full, no texture transform\n");
        continue;
      }
      // Ends the longer list with an empty slot if one is left: with 2 shaders, slot 3 is cleared,
      // while with 3 the new list fills all four slots and needs no end mark.
      if (count + 1 < kShadersPerBlock) device->SetShader(count + 1, nullptr);
      // Moves from the top down so that no shader is overwritten before it is copied: A, B becomes
      // A, A, B, and the shader then replaces the first A.
      for (int i = count; i >= 1; --i) device->SetShader(i, device->GetShader(i - 1));
      device->SetShader(0, shader);
      // The block is read back after the edits, so the geometry keeps the handle the device
      // reports now, not the one selected above.
      block = device->GetShaderBlock();
    }
    geometry->SetShaderBlock(block);
  }
}

void anAnimationMaterial::SerialiseData(pkSerialiser& s, int blockVersion) {
  // A block version below kVersion serves as the data version itself; otherwise the data carries a
  // version of its own.
  const int version = blockVersion < kVersion ? blockVersion : gxSerialiseVersion(s, kMaterialVersion, kVersionAtMost);
  // Version 1 holds the colour spline alone, with no flag before it.
  if (version == 1) {
    SerialiseSpline(s, diffuseColorSpline);
    return;
  }
  bool afterBlock = false;
  SerialiseOptionalSpline(s, "hasDiffuseColorSpline\t", diffuseColorSpline, afterBlock);
  SerialiseOptionalSpline(s, "hasTransparencySpline\t", transparencySpline, afterBlock);
  // The labels go with the data version, so both spellings have to stay as they are. The closing
  // true argument goes to whichever spline ends the data: this V offset before version 3, the V
  // scale from then on.
  SerialiseOptionalSpline(s, version < 2 ? "hasTextureUSpline\t" : "hasTextureOffestUSpline\t", textureOffsetUSpline,
                          afterBlock);
  SerialiseOptionalSpline(s, version < 2 ? "hasTextureVSpline\t" : "hasTextureOffestVSpline\t", textureOffsetVSpline,
                          afterBlock, version < 3);
  if (version < 3) return;
  SerialiseOptionalSpline(s, "hasTextureScaleUSpline\t", textureScaleUSpline, afterBlock);
  SerialiseOptionalSpline(s, "hasTextureScaleVSpline\t", textureScaleVSpline, afterBlock, true);
}
