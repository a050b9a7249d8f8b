// Scrolls the texture of one mesh surface of the front-end room: the controller moves a texture offset each
// update, and the render behaviour it hangs on the node loads that offset into the texture transform just
// before the node draws. The base moves by a fixed odd step; the warp tunnel layers and the globe derive.
#pragma once

struct gxColor;
class gxSceneNode;
class gxSceneNodeRenderBehaviour;
class gxMeshSurface;

class gmUITextureScrollController {
 public:
  // Hangs a texture-scroll behaviour (bound to the node) on the node and gives its mesh the texture-transform
  // shader block of its vertex format.
  explicit gmUITextureScrollController(gxSceneNode* node);
  // The behaviour stays with the node; it stops reading this controller.
  virtual ~gmUITextureScrollController();
  gmUITextureScrollController(const gmUITextureScrollController&) = delete;
  gmUITextureScrollController& operator=(const gmUITextureScrollController&) = delete;

  virtual void Update(float dt);
  // Flips the node's visible-subtree flag.
  virtual void ToggleVisibility();

  // The shader block of shader group 12 for a vertex format: 7 "gmShaderName_TextureTransformPCT",
  // 5 "gmShaderName_TextureTransformPT", 6 "TextureTransform"; null for any other.
  static const char* ShaderBlockNameForFormat(int vertexFormat);

  gxSceneNode* m_Node = nullptr;
  float m_OffsetU = 0.0f;
  float m_OffsetV = 0.0f;

  // Called by the behaviour this controller made when the node deletes it.
  void ForgetBehaviour(const gxSceneNodeRenderBehaviour* behaviour);

 protected:
  // Makes `behaviour` (which points back at this controller) the node's, bound to it.
  void SetBehaviour(gxSceneNodeRenderBehaviour* behaviour);
  // The warp tunnel layers' set-up: a tunnel behaviour in place of the scroll one and, on a mesh, the layer's
  // texture from "/FXtxtr/", a plain material of that diffuse colour and the pixel blend on every element.
  void SetUpTunnelLayer(const char* textureName, const gxColor& diffuse, int pixelBlend);
  // A tunnel layer's step: the phase runs on at 0.3 a second and the offset is the base offset plus the
  // direction times the phase wrapped at 4.0, a whole number of texture repeats.
  void StepTunnelLayer(float& phase, float dt, float directionU, float directionV, float baseU, float baseV);

 private:
  void DetachBehaviour();

  gxSceneNodeRenderBehaviour* m_behaviour = nullptr;
};
