// The base of the model components: a model (a scene-node tree given as the "Model" constant) drawn as part
// of an effect, placed by the effect's "Position" and "Orientation", moved, turned and scaled by its own
// parameters, tinted by "Color" and drawn with the component's one state block instead of the model's own
// materials. Only the model's first mesh surface (depth first) is drawn. The texture first found on the model
// is kept per model in the component model database and used when "Texture" is not set.
#pragma once
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentSingleStateBlock.h"

class gxMeshSurface;
class gxSceneNode;
class gxTexture;

class gmComponent_ModelBase_SingleStateBlock : public gmDataDrivenEffectComponentSingleStateBlock {
 public:
  enum Parameter {
    Position, Orientation, PositionOffset, LocalOrientation, EulerAngles, Scale, Model, Color,
    PixelBlendMode, TextureBlendMode, DepthComparison, DepthWrite, Texture, c_baseParameterCount
  };
  // Rows 0 to 12 of every model component's formal list.
#define GM_MODEL_BASE_PARAMETERS                                                      \
  {ParameterTime_Component, ParameterType_Vector3D, "Position"},                      \
      {ParameterTime_Component, ParameterType_Quaternion, "Orientation"},             \
      {ParameterTime_Component, ParameterType_Vector3D, "Position Offset"},           \
      {ParameterTime_Component, ParameterType_Quaternion, "Local Orientation"},       \
      {ParameterTime_Component, ParameterType_Vector3D, "Euler Angles"},              \
      {ParameterTime_Component, ParameterType_Vector3D, "Scale"},                     \
      {ParameterTime_ConstantOnly, ParameterType_Model, "Model"},                     \
      {ParameterTime_Component, ParameterType_Int, "Color"},                          \
      {ParameterTime_ConstantOnly, ParameterType_Int, "Pixel Blend Mode"},            \
      {ParameterTime_ConstantOnly, ParameterType_Int, "Texture Blend Mode"},          \
      {ParameterTime_ConstantOnly, ParameterType_Int, "Depth Comparison"},            \
      {ParameterTime_ConstantOnly, ParameterType_Int, "Depth Write"},                 \
      {ParameterTime_ConstantOnly, ParameterType_Texture, "Texture"}

  // Marks what the model draws with, where the device is the console's: render state 24, transform state 5.
  static constexpr int c_modelDrawState = 24;
  static constexpr unsigned int c_matrixLoadFlags = 0x1B00003F;
  static constexpr float c_eulerTolerance = 9.9999997e-05f;

  gmComponent_ModelBase_SingleStateBlock(gmDataDrivenEffectComponentType* type, gmParameterSlot* slots,
                                         const gmParameterDescriptionFormal* formal);

  void RenderComponent(float localTime, gmDataDrivenEffectComponentInstance* instance, gmEffectSceneNode* host) override;
  void OptimiseComponent(unsigned int& flags) override;
  void InitialiseParameters() override;
  void GetNonStandardStateBlockSettings(gmStateBlockSettings* settings) override;

  virtual void RenderSetExtraStates(float localTime);
  virtual void InitialiseExtraParameters() {}
  virtual void RenderMesh(gxMeshSurface* mesh, gmEffectSceneNode* host);

  // The model-to-camera matrix of the parameters with an extra offset and extra scale: loaded into the
  // device when `out` is null, else stored there. The camera is the transform the effect scene node drew
  // with when the component's draw began (its world-to-camera matrix), taken by TakeCameraTransform.
  void SetUpTransform(const mlVector3D& extraOffset, const mlVector3D& extraScale, mlMatrix3x4* out);
  // The model's first mesh surface in depth-first order (the node itself first), or null.
  static gxMeshSurface* RecursiveFindFirstMeshSurface(gxSceneNode* node);
  void DiscoverTexture();
  // "Color" as a colour (alpha bits 24-31, red, green, blue, each / 255).
  static gxColor UnpackColour(int packed);

  void TakeCameraTransform(const mlMatrix4x4& worldToCamera) { m_cameraTransform = worldToCamera; }
  gxTexture* GetDiscoveredTexture() const { return discoveredTexture; }
  gxMeshSurface* GetCachedMesh() const { return cachedMesh; }

 protected:
  // The model optimisation of every model component: the state-block flag given as the model's, the
  // model's draw with the current state block, then the component's own block.
  void OptimiseModelAndBlock(unsigned int& flags);
  // Renders every element's geometry set of the node's mesh surface (nothing for other nodes).
  static void RenderAllElements(gxSceneNode* node);

  gxTexture* discoveredTexture = nullptr;
  gxSceneNode* cachedModel = nullptr;
  gxMeshSurface* cachedMesh = nullptr;
  gmParameterSlot* values;
  mlMatrix4x4 m_cameraTransform = mlMatrix4x4Identity;
};
