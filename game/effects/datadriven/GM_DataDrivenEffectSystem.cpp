/*
 * Builds, steps and tears down everything the data-driven effects of a level share. StartupPhase1
 * makes the behaviour system, fills the component and behaviour type lists by name, then creates
 * the scene nodes, the archive and the managers; StartupPhase2 needs those objects and starts the
 * world-placed effects. Update then runs once a frame, and GetComponentType turns a name from
 * effect data into its registered type. Shutdown deletes the users of effects before the effects,
 * and the effects before the types. Callers reach the system through s_instance, which the
 * constructor sets, so the object must exist before anything asks for it.
 */
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"

#include "foundation/support/QOR_DebugOutput.h"

#include "game/effects/components/GM_Component_AnimatedQuad.h"
#include "game/effects/components/GM_Component_CameraFacingAnimatedSquare.h"
#include "game/effects/components/GM_Component_CameraFacingSquare.h"
#include "game/effects/components/GM_Component_CylinderSprite.h"
#include "game/effects/components/GM_Component_MotionStrip.h"
#include "game/effects/components/GM_Component_MotionStripInterpolated.h"
#include "game/effects/components/GM_Component_MotionTrail.h"
#include "game/effects/components/GM_ComponentModelDatabase.h"
#include "game/effects/components/GM_Component_GizmiteDiscoveryModel.h"
#include "game/effects/components/GM_Component_MeshColorAnimation.h"
#include "game/effects/components/GM_Component_TweakableModel.h"
#include "game/effects/components/GM_Component_TweakableModelHaze.h"
#include "game/effects/components/GM_Component_TweakableModelMultiPalette.h"
#include "game/effects/components/GM_Component_TweakableModelUV.h"
#include "game/effects/components/GM_Component_MeshTextureAnimation.h"
#include "game/effects/components/GM_Component_MeshTransformCameraFacing.h"
#include "game/effects/components/GM_Component_MeshTransformManipulation.h"
#include "game/effects/components/GM_Component_Null.h"
#include "game/effects/components/GM_Component_ParticlePipelineType.h"
#include "game/effects/components/GM_Component_VertexBufferPPType.h"
#include "game/effects/components/GM_Component_ParticleDilate.h"
#include "game/effects/components/GM_Component_ParticleGravity.h"
#include "game/effects/components/GM_Component_ParticleInterpolatedDilate.h"
#include "game/effects/components/GM_Component_ParticlePlane.h"
#include "game/effects/components/GM_Component_ParticleSprites.h"
#include "game/effects/components/GM_Component_ParticleSuckIn.h"
#include "game/effects/components/GM_Component_Quad.h"
#include "game/effects/components/GM_Component_Ribbon.h"
#include "game/effects/components/GM_Component_RotatedCameraFacingSquare.h"
#include "game/effects/components/GM_Component_RotatedCameraFacingSquareAlphaMin.h"
#include "game/effects/components/GM_Component_RotatedCylinderSprite.h"
#include "game/effects/components/GM_Component_RotatedQuad.h"
#include "game/effects/components/GM_Component_RotatedQuadWithEulerAngles.h"
#include "game/effects/components/GM_Component_ShadowSprite.h"
#include "game/effects/components/GM_Component_Zap.h"
#include "game/effects/components/GM_Component_ZapSphereEject.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentType.h"
#include "game/effects/GM_EffectInstancePoolManager.h"
#include "game/effects/GM_EffectSceneNode.h"
#include "game/effects/parameters/GM_FloatBehaviors.h"
#include "game/effects/parameters/GM_IntBehaviors.h"
#include "game/effects/particles/GM_ParticlePipelineManager.h"
#include "game/effects/parameters/GM_ParameterBehaviorSystem.h"
#include "game/effects/parameters/GM_VectorBehaviors.h"
#include "game/effects/worldplaced/GM_DDE_MeshRenderBehaviour.h"
#include "game/effects/worldplaced/GM_WorldPlacedEffects.h"
#include "game/render/scenes/GM_SceneTreeManager.h"

#include <algorithm>
#include <cstring>

// Set by the constructor and cleared by the destructor, so the last system built is the current
// one. If A is built and then B, this points to B; deleting A leaves it alone, and deleting B
// makes it null even while A is still alive.
gmDataDrivenEffectSystem* gmDataDrivenEffectSystem::s_instance = nullptr;

namespace {

// ---- Particle pipeline types ------------------------------------------------------------------------------
// "PP-" and the pipeline's name after "gxxPPP_"; each registers itself from its constructor. They need the
// particle pipeline manager and the registered pipelines: a program that runs the effects without them (a
// test without the VU1 pipelines) gets no "PP-" types, and says so once.
void RegisterParticlePipelineTypes() {
  // Leaving here drops just the "PP-" names: the types registered earlier in
  // RegisterComponentTypes stay, and GetComponentType returns null for a "PP-" name.
  if (!gmParticlePipelineManager::IsRunning()) {
    qorPlatformOutputDebugString(
        "Data-driven effects: no particle pipeline manager; the \"PP-\" component types are not registered\n");
    return;
  }
  // The new object is not stored here because its constructor does the registering; passing it to
  // RegisterComponentType as well would list it twice, and Shutdown would delete it twice. It
  // stands apart from the table below because it is built from a different class.
  new gmComponentType_VertexBufferPP("PP-BufferColorTableQuad", "gxxPPP_BufferColorTableQuad");
  // Each row holds the component's display name, then the pipeline's name. The strings are
  // literals, so they last as long as the program and a pointer to one never goes stale. A new
  // pipeline of this class needs just a new row.
  static const char* const pipelines[][2] = {
      {"PP-CubeEmitterColorSimpleQuadAnimation", "gxxPPP_CubeEmitterColorSimpleQuadAnimation"},
      {"PP-CubeEmitterColorTableQuadAnimation", "gxxPPP_CubeEmitterColorTableQuadAnimation"},
      {"PP-CubeEmitterColorTableSpriteAnimation", "gxxPPP_CubeEmitterColorTableSpriteAnimation"},
      {"PP-PointEmitterColorBlackBodySprite", "gxxPPP_PointEmitterColorBlackBodySprite"},
      {"PP-PointEmitterColorSimpleGraphMotionQuadAnimation", "gxxPPP_PointEmitterColorSimpleGraphMotionQuadAnimation"},
      {"PP-PointEmitterColorSimpleGraphMotionSprite", "gxxPPP_PointEmitterColorSimpleGraphMotionSprite"},
      {"PP-PointEmitterColorSimpleGraphQuadAnimation", "gxxPPP_PointEmitterColorSimpleGraphQuadAnimation"},
      {"PP-PointEmitterColorSimpleGraphSprite", "gxxPPP_PointEmitterColorSimpleGraphSprite"},
      {"PP-PointEmitterColorTableQuad", "gxxPPP_PointEmitterColorTableQuad"},
      {"PP-PointEmitterColorTableQuadAnimation", "gxxPPP_PointEmitterColorTableQuadAnimation"},
      {"PP-PointEmitterColorTableSprite", "gxxPPP_PointEmitterColorTableSprite"},
      {"PP-PointTailEmitterColorSimpleGraphLineAnimation", "gxxPPP_PointTailEmitterColorSimpleGraphLineAnimation"},
      {"PP-PointTailEmitterColorSimpleGraphLineTx", "gxxPPP_PointTailEmitterColorSimpleGraphLineTx"},
      {"PP-Ribbon", "gxxPPP_Ribbon"},
      {"PP-RibbonTrail", "gxxPPP_RibbonTrail"},
      {"PP-SpiralColorGraphQuad", "gxxPPP_SpiralColorGraphQuad"},
      {"PP-SpiralColorGraphQuadAnimation", "gxxPPP_SpiralColorGraphQuadAnimation"},
      {"PP-SplinePointEmitterColorSimpleGraphSprite", "gxxPPP_SplinePointEmitterColorSimpleGraphSprite"},
  };
  // Row order is construction order. The first row, for example, makes a type named
  // "PP-CubeEmitterColorSimpleQuadAnimation" on the pipeline
  // "gxxPPP_CubeEmitterColorSimpleQuadAnimation".
  for (const auto& row : pipelines) new gmComponentType_ParticlePipeline(row[0], row[1]);
}
// ---- end of particle pipeline types -----------------------------------------------------------------------

// The component types by the display names effect files give them, in registration order.
void RegisterComponentTypes(gmDataDrivenEffectSystem& system) {
  // The string given to each constructor is the key that GetComponentType compares, so changing
  // one cuts off the effect data that uses the old spelling. Each type is a heap object that the
  // system deletes in Shutdown, which is why it must be made with new and handed over just once.
  system.RegisterComponentType(new gmComponentType<gmComponent_Quad>("Quad"));
  system.RegisterComponentType(new gmComponentType<gmComponent_RotatedQuad>("RotatedQuad"));
  system.RegisterComponentType(
      new gmComponentType<gmComponent_RotatedQuadWithEulerAngles>("RotatedQuad With Euler Angles"));
  system.RegisterComponentType(new gmComponentType<gmComponent_AnimatedQuad>("Animated Quad"));
  // Display names need not follow class names: here "Square Sprite" stands for
  // gmComponent_CameraFacingSquare. Renaming a class is therefore harmless to effect data as long
  // as its string stays.
  system.RegisterComponentType(new gmComponentType<gmComponent_CameraFacingSquare>("Square Sprite"));
  system.RegisterComponentType(new gmComponentType<gmComponent_CameraFacingAnimatedSquare>("Animated Square Sprite"));
  system.RegisterComponentType(new gmComponentType<gmComponent_RotatedCameraFacingSquare>("Rotated Square Sprite"));
  system.RegisterComponentType(
      new gmComponentType<gmComponent_RotatedCameraFacingSquareAlphaMin>("Rotated Square With Alpha Min"));
  system.RegisterComponentType(new gmComponentType<gmComponent_CylinderSprite>("Cylinder Sprite"));
  system.RegisterComponentType(new gmComponentType<gmComponent_RotatedCylinderSprite>("Rotated Cylinder Sprite"));
  // The bands: trails, ribbons, zaps and strips.
  system.RegisterComponentType(new gmComponentType<gmComponent_MotionTrail>("Motion Trail"));
  system.RegisterComponentType(new gmComponentType<gmComponent_Ribbon>("Ribbon"));
  system.RegisterComponentType(new gmComponentType<gmComponent_Zap>("Zap"));
  system.RegisterComponentType(new gmComponentType<gmComponent_ZapSphereEject>("Zap Sphere Eject"));
  system.RegisterComponentType(new gmComponentType<gmComponent_MotionStrip>("Motion Strip"));
  system.RegisterComponentType(
      new gmComponentType<gmComponent_MotionStripInterpolated>("Motion Strip Interpolated"));
  // The key is the single word "Shadow"; a lookup for "ShadowSprite" or "shadow" finds nothing, as
  // the comparison takes the whole name and its case.
  system.RegisterComponentType(new gmComponentType<gmComponent_ShadowSprite>("Shadow"));
  system.RegisterComponentType(new gmComponentType<gmComponent_ParticleSuckIn>("Particle Suck In"));
  system.RegisterComponentType(new gmComponentType<gmComponent_ParticleDilate>("Particle Dilate"));
  system.RegisterComponentType(
      new gmComponentType<gmComponent_ParticleInterpolatedDilate>("Particle Interpolated Dilate"));
  system.RegisterComponentType(new gmComponentType<gmComponent_ParticleGravity>("Particle Gravity"));
  system.RegisterComponentType(new gmComponentType<gmComponent_ParticleSprites>("Particle Sprites"));
  system.RegisterComponentType(new gmComponentType<gmComponent_ParticlePlane>("Particle Plane"));
  // The models.
  system.RegisterComponentType(new gmComponentType<gmComponent_TweakableModel>("Tweakable Model"));
  system.RegisterComponentType(new gmComponentType<gmComponent_TweakableModelUV>("Tweakable Model UV"));
  system.RegisterComponentType(new gmComponentType<gmComponent_TweakableModelHaze>("Tweakable Model Haze"));
  system.RegisterComponentType(new gmComponentType<gmComponent_TweakableModelMultiPalette>("Multi Palette Model"));
  system.RegisterComponentType(new gmComponentType<gmComponent_GizmiteDiscoveryModel>("Gizmite Discovery Model"));
  // The meshes of the object the effect is placed on.
  system.RegisterComponentType(new gmComponentType<gmComponent_MeshTextureAnimation>("Mesh Texture Amin"));
  // The spelling is part of the key: this type answers to "Mesh Transform Amin", while the next
  // one answers to "Mesh Color Anim". Effect data has to use the same letters to find either.
  system.RegisterComponentType(new gmComponentType<gmComponent_MeshTransformManipulation>("Mesh Transform Amin"));
  system.RegisterComponentType(new gmComponentType<gmComponent_MeshColorAnimation>("Mesh Color Anim"));
  system.RegisterComponentType(
      new gmComponentType<gmComponent_MeshTransformCameraFacing>("Mesh Transform Camera Facing"));
  // The system is not passed on, since these types register from their own constructors. Coming
  // last, they cannot hide a type registered above, because a lookup returns the first match.
  RegisterParticlePipelineTypes();
}

}  // namespace

// ---- Behaviour types --------------------------------------------------------------------------------------
// Registered under the names behaviour blocks give, in this order; a name is unique only within its kind.
namespace {

// Each call hands a new type object to the behaviour system and keeps no pointer to it here. The
// register function chooses the kind and the string chooses the name within it, so a type added
// under the wrong kind would not be found by data asking for the right one.
void RegisterBehaviorTypes(gmParameterBehaviorSystem& behaviors) {
  behaviors.RegisterFloatBehaviorType(new gmFloatBehaviorTypeT<gmFloatBehavior_Constant>("Constant"));
  behaviors.RegisterFloatBehaviorType(new gmFloatBehaviorTypeT<gmFloatBehavior_Multiply>("Multiply"));
  behaviors.RegisterFloatBehaviorType(new gmFloatBehaviorTypeT<gmFloatBehavior_Linear>("Linear"));
  behaviors.RegisterFloatBehaviorType(new gmFloatBehaviorTypeT<gmFloatBehavior_Quadratic>("Quadratic"));
  behaviors.RegisterFloatBehaviorType(new gmFloatBehaviorTypeT<gmFloatBehavior_Random>("Random"));
  behaviors.RegisterFloatBehaviorType(new gmFloatBehaviorTypeT<gmFloatBehavior_RandomPerFrame>("Random Per Frame"));
  behaviors.RegisterFloatBehaviorType(new gmFloatBehaviorTypeT<gmFloatBehavior_Ramp>("Ramp"));
  behaviors.RegisterFloatBehaviorType(new gmFloatBehaviorTypeT<gmFloatBehavior_LinearClamped>("Linear Clamped"));
  behaviors.RegisterFloatBehaviorType(new gmFloatBehaviorTypeT<gmFloatBehavior_LinearFunction>("Linear Function"));
  behaviors.RegisterFloatBehaviorType(new gmFloatBehaviorTypeT<gmFloatBehavior_4WaySwitch>("4 Way Switch"));
  behaviors.RegisterFloatBehaviorType(new gmFloatBehaviorTypeT<gmFloatBehavior_6WaySwitch>("6 Way Switch"));
  behaviors.RegisterFloatBehaviorType(new gmFloatBehaviorTypeT<gmFloatBehavior_8WaySwitch>("8 Way Switch"));
  behaviors.RegisterFloatBehaviorType(new gmFloatBehaviorTypeT<gmFloatBehavior_LinearCrossFade>("Linear Cross Fade"));

  // Integer types may reuse float names because the kinds are registered separately: "Constant"
  // and "4 Way Switch" both appear above as well. The colour switches carry "Color" in their
  // names, as they share this kind with the plain integer switches.
  behaviors.RegisterIntBehaviorType(new gmIntBehaviorTypeT<gmIntBehavior_Constant>("Constant"));
  behaviors.RegisterIntBehaviorType(new gmIntBehaviorTypeT<gmIntBehavior_LinearAlpha>("Linear Alpha"));
  behaviors.RegisterIntBehaviorType(new gmIntBehaviorTypeT<gmIntBehavior_CubicAlpha>("Cubic Alpha"));
  behaviors.RegisterIntBehaviorType(
      new gmIntBehaviorTypeT<gmIntBehavior_RandomAlphaPerFrame>("Random Alpha Per Frame"));
  behaviors.RegisterIntBehaviorType(new gmIntBehaviorTypeT<gmIntBehavior_LinearRGBA>("Linear RGBA"));
  behaviors.RegisterIntBehaviorType(new gmIntBehaviorTypeT<gmIntBehavior_LinearHSBA>("Linear HSBA"));
  behaviors.RegisterIntBehaviorType(new gmIntBehaviorTypeT<gmIntBehavior_ColorMultiply>("Color Multiply"));
  behaviors.RegisterIntBehaviorType(new gmIntBehaviorTypeT<gmIntBehavior_LinearInterpolate>("Linear Interpolate"));
  behaviors.RegisterIntBehaviorType(new gmIntBehaviorTypeT<gmIntBehavior_EasedInterpolate>("Eased Interpolate"));
  behaviors.RegisterIntBehaviorType(new gmIntBehaviorTypeT<gmIntBehavior_4WayColorSwitch>("4 Way Color Switch"));
  behaviors.RegisterIntBehaviorType(new gmIntBehaviorTypeT<gmIntBehavior_6WayColorSwitch>("6 Way Color Switch"));
  behaviors.RegisterIntBehaviorType(new gmIntBehaviorTypeT<gmIntBehavior_8WayColorSwitch>("8 Way Color Switch"));
  behaviors.RegisterIntBehaviorType(new gmIntBehaviorTypeT<gmIntBehavior_4WaySwitch>("4 Way Switch"));
  behaviors.RegisterIntBehaviorType(new gmIntBehaviorTypeT<gmIntBehavior_6WaySwitch>("6 Way Switch"));
  behaviors.RegisterIntBehaviorType(new gmIntBehaviorTypeT<gmIntBehavior_8WaySwitch>("8 Way Switch"));

  // The 2D and 3D kinds both have a "Multiform Scale", each made from its own class, so the
  // parameter's kind decides which one a behaviour block gets.
  behaviors.RegisterVector2DBehaviorType(new gmVector2DBehaviorTypeT<gmVector2DBehavior_Constant>("Constant"));
  behaviors.RegisterVector2DBehaviorType(
      new gmVector2DBehaviorTypeT<gmVector2DBehavior_MultiformScale>("Multiform Scale"));

  behaviors.RegisterVector3DBehaviorType(new gmVector3DBehaviorTypeT<gmVector3DBehavior_Constant>("Constant"));
  behaviors.RegisterVector3DBehaviorType(new gmVector3DBehaviorTypeT<gmVector3DBehavior_Offset>("Offset"));
  behaviors.RegisterVector3DBehaviorType(
      new gmVector3DBehaviorTypeT<gmVector3DBehavior_OffsetOrientation>("Offset Orientation"));
  behaviors.RegisterVector3DBehaviorType(
      new gmVector3DBehaviorTypeT<gmVector3DBehavior_OffsetRotated>("Offset Rotated"));
  // The key here is "Offset To Camera", although the class is named OffsetCamera; data must use
  // the string.
  behaviors.RegisterVector3DBehaviorType(
      new gmVector3DBehaviorTypeT<gmVector3DBehavior_OffsetCamera>("Offset To Camera"));
  behaviors.RegisterVector3DBehaviorType(new gmVector3DBehaviorTypeT<gmVector3DBehavior_Rotate>("Rotate"));
  behaviors.RegisterVector3DBehaviorType(
      new gmVector3DBehaviorTypeT<gmVector3DBehavior_MultiformScale>("Multiform Scale"));
  behaviors.RegisterVector3DBehaviorType(
      new gmVector3DBehaviorTypeT<gmVector3DBehavior_CircularOrbit>("Circular Orbit"));
  behaviors.RegisterVector3DBehaviorType(
      new gmVector3DBehaviorTypeT<gmVector3DBehavior_NonUniformScale>("NonUniform Scale"));
  behaviors.RegisterVector3DBehaviorType(
      new gmVector3DBehaviorTypeT<gmVector3DBehavior_LinearInterpolate>("Linear Interpolate"));
  behaviors.RegisterVector3DBehaviorType(
      new gmVector3DBehaviorTypeT<gmVector3DBehavior_EasedInterpolate>("Eased Interpolate"));
  behaviors.RegisterVector3DBehaviorType(
      new gmVector3DBehaviorTypeT<gmVector3DBehavior_MultiformScaleEaseOut>("Multiform Scale EaseOut"));
  behaviors.RegisterVector3DBehaviorType(
      new gmVector3DBehaviorTypeT<gmVector3DBehavior_MultiformScaleCrossFade>("Multiform Scale Cross Fade"));
}

}  // namespace
// ---- end of behaviour types -------------------------------------------------------------------------------

gmDataDrivenEffectSystem::gmDataDrivenEffectSystem() { s_instance = this; }

// Frees just the nodes kept for want of a scene tree. The archive, the managers, the types and the
// null component are released by Shutdown, so it has to run before the system is destroyed.
gmDataDrivenEffectSystem::~gmDataDrivenEffectSystem() {
  // The test keeps an older system from clearing the pointer of a newer one that has taken its
  // place.
  if (s_instance == this) s_instance = nullptr;
  for (gmEffectSceneNode* node : m_ownedNodes) delete node;
}

// Creates the shared objects in order of need; the two name tables are filled before the archive
// and the world-placed effects exist, so both find the types ready. Call it once per level, with
// Shutdown before the next call, because it overwrites the pointers without deleting what they
// held.
void gmDataDrivenEffectSystem::StartupPhase1() {
  // Started first and shut down last, so the model database is there for the whole life of the
  // component types and effects.
  gmStartupComponentModelDatabase();
  // Must come before RegisterBehaviorTypes, which is given this object by reference.
  m_behaviorSystem = new gmParameterBehaviorSystem;
  RegisterComponentTypes(*this);
  RegisterBehaviorTypes(*m_behaviorSystem);
  // May be null, in which case the nodes below have no tree to join and the system has to own
  // them.
  gmSceneTreeManager* trees = gmSceneTreeManager::GetInstance();
  m_defaultNode = new gmEffectSceneNode(c_effectsNodeType);
  m_screenNode = new gmEffectSceneNode(c_effectsNodeType);
  // This index is the one setting that differs between the two nodes; both are made with the same
  // node type, 14.
  m_screenNode->SetDisplayListIndex(24);
  // Attached nodes are left out of m_ownedNodes, and the destructor deletes just what is in that
  // list. Putting a node in both places would let it be deleted while the tree still holds it.
  if (trees != nullptr) {
    trees->AttachNode(m_defaultNode, c_effectsNodeType);
    trees->AttachNode(m_screenNode, c_effectsNodeType);
  } else {
    // Without a scene tree the system keeps its nodes, from every start-up, until it goes.
    m_ownedNodes.push_back(m_defaultNode);
    // Both nodes go in the list, so each start-up without a tree adds two entries: after two such
    // start-ups it holds four, of which m_defaultNode and m_screenNode name the latest pair.
    m_ownedNodes.push_back(m_screenNode);
  }
  // One shared instance for the whole system, built with a null argument; users get it from
  // GetNullComponent and must not delete it, as Shutdown does.
  m_nullComponent = new gmComponent_Null(nullptr);
  m_archive = new gmDataDrivenEffectArchive;
  m_worldPlacedEffects = new gmWorldPlacedEffects;
  m_poolManager = new gmEffectInstancePoolManager;
  gmDDE_MeshRenderBehaviour::Startup();
}

// Kept apart from phase one so that the world-placed effects start when the types, nodes, archive
// and pool manager all exist. Called before phase one, or after Shutdown, it finds a null pointer
// and does nothing.
void gmDataDrivenEffectSystem::StartupPhase2() {
  if (m_worldPlacedEffects != nullptr) m_worldPlacedEffects->Startup();
}

// The world-placed effects go first, so what they change this frame is in place before the nodes
// step their effects. Just the nodes receive frameTime. The null tests let the call pass quietly
// before StartupPhase1 has run.
void gmDataDrivenEffectSystem::Update(float frameTime) {
  if (m_worldPlacedEffects != nullptr) m_worldPlacedEffects->Update();
  if (m_defaultNode != nullptr) m_defaultNode->UpdateEffects(frameTime);
  if (m_screenNode != nullptr) m_screenNode->UpdateEffects(frameTime);
}

// The order of the deletes matters: placed instances, pools, effects, behaviours, then component
// types. Each pointer is set to null after its delete, so a later Shutdown deletes nothing twice.
// The scene nodes are not deleted here, since they belong to the tree or to m_ownedNodes.
void gmDataDrivenEffectSystem::Shutdown() {
  // The placed instances go while their effects still exist, so that each effect instance gives its meshes
  // back before the archive deletes the effects.
  delete m_worldPlacedEffects;
  m_worldPlacedEffects = nullptr;
  // The instance pools go before the archive, so no pooled instance outlives the effects it was
  // made for.
  delete m_poolManager;
  m_poolManager = nullptr;
  // Deleting the archive deletes its effects while the behaviour system and the component types
  // still exist, so an effect being destroyed can still rely on both.
  delete m_archive;
  m_archive = nullptr;
  delete m_behaviorSystem;
  m_behaviorSystem = nullptr;
  for (gmDataDrivenEffectComponentType* type : m_componentTypes) delete type;
  // Without this the list would keep dangling pointers, which GetComponentType would read and the
  // next Shutdown would delete again. It also lets the next StartupPhase1 register from an empty
  // list.
  m_componentTypes.clear();
  delete m_nullComponent;
  m_nullComponent = nullptr;
  // The last two calls undo the last and the first steps of StartupPhase1, once every object made
  // between them is gone.
  gmDDE_MeshRenderBehaviour::Shutdown();
  gmShutdownComponentModelDatabase();
}

// Walks the list in registration order and compares names byte by byte, so of two types with the
// same name the earlier one wins. The result still belongs to the system and is valid until
// Shutdown. The cost grows with the number of types, so look a type up once and keep it.
gmDataDrivenEffectComponentType* gmDataDrivenEffectSystem::GetComponentType(const qorString& name) const {
  for (gmDataDrivenEffectComponentType* type : m_componentTypes)
    if (std::strcmp(type->GetName(), name.c_str()) == 0) return type;
  return nullptr;
}

// Takes the effect out without deleting it, and ignores one that is not listed. From A, B, C,
// removing B leaves A, C in order, and removing B again changes nothing. An effect registered
// twice loses one entry per call. Erasing shifts the later entries, so do not unregister while
// iterating over GetEffectsList.
void gmDataDrivenEffectSystem::UnregisterEffect(gmDataDrivenEffect* effect) {
  auto it = std::find(m_effects.begin(), m_effects.end(), effect);
  if (it != m_effects.end()) m_effects.erase(it);
}
