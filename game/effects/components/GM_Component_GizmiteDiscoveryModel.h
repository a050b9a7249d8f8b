// "Gizmite Discovery Model": the capsule of a discovered companion robot, whose shell falls apart. Its model
// holds eleven shell pieces "C01" to "C11", eleven rays "R01" to "R11", a beam "Beam" and a crown "Corn".
// Each shell piece (with its ray) moves out from the model's centre by "Expansion"; the shell draws with the
// component's block and "Color", writing depth; rays, beam and crown draw with one additive ray block shared
// by every component of the class, each in its own colour, without depth writes. The parts come from the
// first component optimised and serve the class until its last component goes.
#pragma once
#include "game/effects/components/GM_Component_ModelBase_SingleStateBlock.h"

class gmComponent_GizmiteDiscoveryModelInstance : public gmDataDrivenEffectComponentInstance {};

class gmComponent_GizmiteDiscoveryModel : public gmComponent_ModelBase_SingleStateBlock {
 public:
  static const gmParameterDescriptionFormal s_GizmiteDiscoveryModelParametersDescription[];
  static constexpr int c_pieceCount = 11;
  enum {
    Expansion = c_baseParameterCount, RateOfRayScale, RayColor, BeamScale, CrownScale, BeamColor, CrownColor,
    c_count
  };

  explicit gmComponent_GizmiteDiscoveryModel(gmDataDrivenEffectComponentType* type);
  ~gmComponent_GizmiteDiscoveryModel() override;

  bool DoUpdate() override { return true; }
  void RenderComponent(float localTime, gmDataDrivenEffectComponentInstance* instance, gmEffectSceneNode* host) override;
  void OptimiseComponent(unsigned int& flags) override;
  gmDataDrivenEffectComponentInstance* CreateInstance() override { return new gmComponent_GizmiteDiscoveryModelInstance; }
  void InitialiseExtraParameters() override;
  void RenderModel(float localTime);

  static bool IsInitialised() { return s_initialised; }
  static int GetReferenceCount() { return s_referenceCount; }
  static const mlVector3D& GetShellPieceDirection(int i) { return s_shellPiecesDirections[i]; }
  static gxSceneNode* GetShellPiece(int i) { return s_shellPieces[i]; }
  static gxSceneNode* GetRayOfLight(int i) { return s_raysOfLight[i]; }
  static gxSceneNode* GetBeam() { return s_beam; }
  static gxSceneNode* GetCrown() { return s_crown; }
  static void* GetRayRenderStateBlock() { return s_rayRenderStateBlock; }

 private:
  // Finds the 24 parts in the model; a missing one ends the program, naming model and part.
  void FindParts(gxSceneNode* model);

  gmParameterSlot m_values[c_count];

  static gxSceneNode* s_shellPieces[c_pieceCount];
  static gxSceneNode* s_raysOfLight[c_pieceCount];
  static gxSceneNode* s_crown;
  static gxSceneNode* s_beam;
  // The model the parts were found in.
  static gxSceneNode* s_model;
  static mlVector3D s_shellPiecesDirections[c_pieceCount];
  static void* s_rayRenderStateBlock;
  static bool s_initialised;
  static int s_referenceCount;
};
