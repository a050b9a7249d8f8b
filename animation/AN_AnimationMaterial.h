// The channel that animates how a node's mesh looks: its diffuse colour and transparency and the scroll and
// scale of its texture coordinates. It changes no node data: a drawing step on the node does the work
// around the prototype mesh's drawing, through the texture-transform shader put first in the mesh's blocks.
#pragma once
#include "animation/AN_AnimationChannel.h"
#include "foundation/maths/ML_Vector3D.h"

class gxMeshSurface;
class gxShader;

class anAnimationMaterial : public anAnimationChannel {
 public:
  // The type data version written.
  static constexpr int kMaterialVersion = 4;

  static const qorString& TypeName();

  anAnimationMaterial() = default;
  ~anAnimationMaterial() override;

  // The greatest length of its splines; 0 without any.
  float GetLength() const override;
  // Lists the node's drawing step for this frame.
  void ApplyToNode(anStreamChannelInstance* instance, float time, float weight) override;
  // Empties the node's list of drawing steps.
  void ResetNode(anStreamChannelInstance* instance) override;
  void TransformCoordinates(const mlTransform&) override {}
  anMemoryCost GetMemorySize() const override;
  const qorString& GetChannelType() const override { return TypeName(); }
  void CloneData(anAnimationChannel* target) const override;
  AN_CHANNEL_BLOCK_OPERATIONS(anAnimationMaterial)
  // Binds to a node whose prototype node is a mesh: installs the drawing proxy on the node's own scene node
  // (made for an instanced actor) and the texture-transform shader in the prototype mesh's blocks.
  bool TestAndBuildInstance(anStreamChannelInstance& instance, anAnimationActorNodeData* nodeData,
                            anAnimationActor* actor) override;
  void DeleteExtraInstanceData(anStreamChannelInstance& instance) override;
  void SerialiseData(pkSerialiser& s, int version) override;

  // Puts `shader` first in the shader block of each element's geometry set, unless it is there already.
  static void SetupTextureProcess(gxMeshSurface& mesh, gxShader* shader);

  template <class F>
  void VisitSplines(F&& f) {
    f(diffuseColorSpline);
    f(transparencySpline);
    f(textureOffsetUSpline);
    f(textureOffsetVSpline);
    f(textureScaleUSpline);
    f(textureScaleVSpline);
  }

  // Each takes ownership.
  void SetDiffuseColorSpline(anAnimationSpline<mlVector3D>* spline) { ReplaceSpline(diffuseColorSpline, spline); }
  void SetTransparencySpline(anAnimationSpline<float>* spline) { ReplaceSpline(transparencySpline, spline); }
  void SetTextureOffsetSplines(anAnimationSpline<float>* u, anAnimationSpline<float>* v) {
    ReplaceSpline(textureOffsetUSpline, u);
    ReplaceSpline(textureOffsetVSpline, v);
  }
  void SetTextureScaleSplines(anAnimationSpline<float>* u, anAnimationSpline<float>* v) {
    ReplaceSpline(textureScaleUSpline, u);
    ReplaceSpline(textureScaleVSpline, v);
  }

  anAnimationSpline<mlVector3D>* diffuseColorSpline = nullptr;
  anAnimationSpline<float>* transparencySpline = nullptr;
  anAnimationSpline<float>* textureOffsetUSpline = nullptr;
  anAnimationSpline<float>* textureOffsetVSpline = nullptr;
  anAnimationSpline<float>* textureScaleUSpline = nullptr;
  anAnimationSpline<float>* textureScaleVSpline = nullptr;
};
