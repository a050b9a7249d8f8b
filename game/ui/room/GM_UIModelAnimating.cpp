/*
 * Builds an animation actor from the prototype found in a loaded model and shows that actor in
 * place of the loaded tree. Initialise loads the source set file, then the model, finds the
 * prototype by name, creates the actor and registers the chosen source set on it. The tree from
 * LoadModel stays hidden, yet must live as long as the actor, which is made on its prototype.
 * Without a prototype there is no actor, and the other methods then do nothing or return null.
 */
#include "game/ui/room/GM_UIModelAnimating.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationPrototype.h"
#include "animation/AN_AnimationSourceSet.h"
#include "files/data/DB_Object.h"
#include "files/data/DB_Util.h"
#include "foundation/maths/ML_Axis.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/ui/room/GM_UIShaderGroupLoader.h"
#include "game/ui/room/GM_Visitor_ForEachNodeInTreeWithName.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodeBehaviour.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_VisitorApplyTexture.h"
#include "graphics/scene/GX_VisitorForEachElement.h"
#include "graphics/scene/GX_VisitorForEachMeshSurface.h"
#include "graphics/scene/GX_VisitorForEachSurfaceProperties.h"

namespace {

constexpr int kLoopingPlayback = 2;

bool SameName(const qorString& nodeName, const char* name) {
  return nodeName == name;
}

}  // namespace

gmUIModelAnimating::~gmUIModelAnimating() {
  // The actor stands in the scene, which outlives the front end when the game lent it: it goes first, while
  // the prototype it was made on still exists.
  delete m_actor;
  m_actor = nullptr;
  // The display model is not released here: the base destructor does that after this body, so the
  // prototype outlives the actor.
  Release(m_sourceSetModel);
}

// Several loaded sets can share a name. If the first Medrix set lacks the required animation and a
// later one has it, the later one is returned; if none has it, the first stays the answer.
anAnimationSourceSet* gmUIModelAnimating::ChooseSourceSet(const std::string& baseName) {
  const std::string setName = c_sourceSetPrefix + baseName;
  anAnimationSourceSet* set = anAnimationManager::FindSourceSet(qorString(setName.c_str()));
  bool character = false;
  for (const char* name : c_characterNames) character = character || baseName == name;
  // Names that are not heroes leave here with the first match, whatever animations it holds.
  if (set == nullptr || !character || set->FindAnimationSource(qorString(c_requiredAnimation)) != nullptr) return set;
  for (anAnimationSourceSet* other = anAnimationManager::GetFirstSourceSet(); other != nullptr;
       other = anAnimationManager::GetNextSourceSet(other)) {
    // The loop does not stop at a match, so the last suitable set wins.
    if (setName == other->GetName() && other->FindAnimationSource(qorString(c_requiredAnimation)) != nullptr) set = other;
  }
  return set;
}

void gmUIModelAnimating::Initialise(dbObject* object) {
  const qorString sourceSetFile = dbUtil::Get(object, "SourceSetFilename", qorString());
  const qorString sourceSetDirectory = dbUtil::Get(object, "SourceSetDirectory", qorString());
  gmModelArchive* archive = gmModelArchive::GetInstance();
  if (!sourceSetFile.empty() && archive != nullptr) {
    m_sourceSetModel = archive->Load(gmModelDescription(sourceSetFile, sourceSetDirectory, c_sourceSetFlags,
                                                        static_cast<gmManagedNodeType>(c_managedNodeType), c_fileType,
                                                        c_lightingDomain, c_displayList));
  }
  // Must come before the prototype search: it parents the loaded tree, and the search below starts
  // from the parent.
  LoadModel(object);
  if (m_displayModel != nullptr) gxSceneOptimiser::Optimise(m_displayModel, c_optimiseFlags, nullptr);

  qorString baseName = dbUtil::Get(object, "AnimName", qorString());
  // With an empty AnimName the file name serves as base name: a ModelFilename of "Brisko" looks
  // for "AnimProto_Brisko".
  if (baseName.empty()) baseName = dbUtil::Get(object, "ModelFilename", qorString());
  const qorString prototypeName = qorString(c_prototypePrefix) + baseName;
  gxSceneNode* found = m_parent != nullptr ? m_parent->FindNode(prototypeName.c_str(), &SameName) : nullptr;
  // A node of the right name but another type also gives null here and ends the set-up.
  auto* prototype = dynamic_cast<anAnimationPrototype*>(found);
  // A model the archive could not load has no prototype: it stays listed without an actor.
  if (prototype == nullptr) return;
  prototype->RebuildNeutralData(false);
  m_actor = new anAnimationActor(prototype, false);
  m_sourceSet = ChooseSourceSet(std::string(baseName.c_str()));
  if (m_sourceSet != nullptr) m_actor->RegisterAnimation(m_sourceSet);
  if (m_parent != nullptr) m_actor->SetParent(m_parent, 0);
  m_actor->SetPosition(dbUtil::Get(object, "Position", mlVector3D(0.0f, 0.0f, 0.0f)));
  // Half a turn about the z axis, on the actor only; the loaded tree keeps its own orientation.
  m_actor->SetOrientation(mlQuaternion(mlAxis::Z, mlPi));
  if (archive != nullptr) archive->ApplyAnimation(m_actor, sourceSetFile);
  SetVisible(false);
  m_actor->SetRenderBehaviour(new gmUIShaderGroupLoader, kBehaviourBound);
}

void gmUIModelAnimating::SetVisible(bool visible) {
  // Acts on the actor alone, so showing the model does not reveal the loaded tree that LoadModel
  // hid.
  SetNodeVisible(m_actor, visible);
}

gxSceneNode* gmUIModelAnimating::GetDisplayModel() const {
  return m_actor;
}

void gmUIModelAnimating::PlayAnim(const std::string& name, bool loop) {
  anAnimationController* controller = GetModelAnimController(name);
  if (controller == nullptr) return;
  controller->SetPlaying(true);
  // When loop is false the playback type is left as it was, not reset.
  if (loop) controller->SetPlaybackType(static_cast<anAnimationPlaybackType>(kLoopingPlayback));
}

anAnimationController* gmUIModelAnimating::GetModelAnimController(const std::string& name) {
  return m_actor != nullptr ? m_actor->GetController(qorString(name.c_str())) : nullptr;
}

void gmUIModelAnimating::ApplyTextureToMeshSurface(gxTexture* texture, const std::string& nodeName) {
  if (m_actor == nullptr) return;
  const gxVisitor_ApplyTexture applyTexture(texture, 0);
  const gxVisitor_ForEachSurfaceProperties toProperties(applyTexture);
  const gxVisitor_ForEachElement elements(toProperties);
  const gxVisitor_ForEachMeshSurface surfaces(elements);
  gmVisitor_ForEachNodeInTreeWithName(nodeName, surfaces).Visit(*m_actor);
}
