/*
 * Finds the level's placement nodes, builds one shared effect per effect name and keeps a record
 * of each path by which a placement is reached. Startup walks the static scene, loads the
 * placements and then installs the notify through which scene culling reports the instances it
 * enters and leaves. The first Update after that starts the effects; later calls return at once.
 * The walk and the cull both report to the statics of gmWorldPlacedEffectNode, so they must enter
 * and leave instances in matching pairs. Shutdown undoes all this and can be repeated, as the
 * destructor calls it too.
 */
#include "game/effects/worldplaced/GM_WorldPlacedEffects.h"

#include "foundation/support/QOR_DebugOutput.h"

#include "game/effects/worldplaced/GM_DDEFileWPE.h"
#include "game/effects/worldplaced/GM_DDEFileWPE_SubNode.h"
#include "game/effects/worldplaced/GM_DDE_MeshRenderBehaviour.h"
#include "game/effects/worldplaced/GM_WorldPlacedEffect.h"
#include "game/effects/worldplaced/GM_WorldPlacedEffectInstance.h"
#include "game/effects/worldplaced/GM_WorldPlacedEffectInstanceVisitor.h"
#include "game/effects/worldplaced/GM_WorldPlacedEffectNode.h"
#include "game/effects/worldplaced/GM_WorldPlacedEffectNodeCullBehaviour.h"
#include "game/flow/level/GM_LevelManager.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "graphics/scene/GX_SceneNodeInstance.h"
#include "graphics/scene/GX_SceneNodeInstanceCullNotify.h"
#include "graphics/scene/GX_SceneNodePrototype.h"

#include <strings.h>

gmWorldPlacedEffects* gmWorldPlacedEffects::m_instance = nullptr;

const gmParameterDescription gmWorldPlacedEffects::s_worldPlacedEffectParametersDescription[] = {
    {ParameterType_Vector3D, "Position", nullptr},
    {ParameterType_Quaternion, "Orientation", nullptr},
    {ParameterType_None, nullptr, nullptr},
};

namespace {

class InstanceCullNotify : public gxSceneNodeInstanceCullNotify {
 public:
  // Culling enters and leaves instances through these two calls, which lets the node statics
  // follow the paths that VisitAll recorded.
  void CullStart(gxSceneNodeInstance* instance) override { gmWorldPlacedEffectNode::InstanceCullStart(instance); }
  void CullEnd(gxSceneNodeInstance* instance) override { gmWorldPlacedEffectNode::InstanceCullEnd(instance); }
};

class StartEffects : public gmWorldPlacedEffectInstanceVisitor {
 public:
  void Visit(gmWorldPlacedEffectInstance* instance) const override { instance->StartEffect(); }
};

class StartInstances : public gmWorldPlacedEffectInstanceVisitor {
 public:
  void Visit(gmWorldPlacedEffectInstance* instance) const override { instance->CreateDDEffectInstance(); }
};

}  // namespace

gmWorldPlacedEffects::gmWorldPlacedEffects() { m_instance = this; }

gmWorldPlacedEffects::~gmWorldPlacedEffects() {
  Shutdown();
  // The newest object takes over m_instance, so an older one destroyed later must not clear it.
  if (m_instance == this) m_instance = nullptr;
}

void gmWorldPlacedEffects::Startup() {
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  const gmLevelManager* level = gmLevelManager::s_instance;
  gxSceneNode* root = level != nullptr ? level->GetStaticScene() : nullptr;
  if (episode != nullptr && root != nullptr) {
    LoadWorldPlacedEffectPlacements(episode->GetEpisodeDirectoryName().c_str(), root);
    int instances = 0;
    // Visit is const, so the total is kept outside the visitor and raised through a pointer.
    struct Count : gmWorldPlacedEffectInstanceVisitor {
      int* count;
      void Visit(gmWorldPlacedEffectInstance*) const override { ++*count; }
    } count;
    count.count = &instances;
    gmWorldPlacedEffectNode::ForEachInstance(count);
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "World-placed effects: %d effects on %d placement nodes, %d instances\n", static_cast<int>(m_effects.size()),
        static_cast<int>(m_nodes.size()), instances));
  }
  // Makes the next Update start the instances just loaded. This and the notify are set even when
  // there was no episode or static scene.
  m_started = false;
  // The global is cleared before the delete so that it never points at a freed notify, and only if
  // it still holds this object's own; another owner's notify is left in place.
  if (g_gxSceneNodeInstanceCullNotify == m_cullNotify) g_gxSceneNodeInstanceCullNotify = nullptr;
  delete m_cullNotify;
  m_cullNotify = new InstanceCullNotify;
  g_gxSceneNodeInstanceCullNotify = m_cullNotify;
}

void gmWorldPlacedEffects::Update() {
  if (m_started) return;
  gmWorldPlacedEffectNode::ForEachInstance(StartEffects());
  m_started = true;
}

void gmWorldPlacedEffects::SceneCullStart() {
  gmWorldPlacedEffectNode::SceneCullStart();
  gmDDE_MeshRenderBehaviour::SceneCullStart();
}

void gmWorldPlacedEffects::SceneCullEnd() {
  gmWorldPlacedEffectNode::SceneCullEnd();
}

void gmWorldPlacedEffects::Shutdown() {
  if (g_gxSceneNodeInstanceCullNotify == m_cullNotify) g_gxSceneNodeInstanceCullNotify = nullptr;
  delete m_cullNotify;
  m_cullNotify = nullptr;
  m_started = false;
  // The instances (and their effect instances) go before the effects' handles are dropped.
  gmWorldPlacedEffectNode::Shutdown();
  // Effects and nodes are deleted after the instances. Deleting a node takes its cull behaviour
  // off the scene node, so the level's scene must still exist here.
  for (gmWorldPlacedEffect* effect : m_effects) delete effect;
  m_effects.clear();
  for (gmWorldPlacedEffectNode* node : m_nodes) delete node;
  m_nodes.clear();
}

bool gmWorldPlacedEffects::IsPlacementName(const char* nodeName) {
  // Case is ignored, so "wpe_fire" counts as well; a name shorter than four characters cannot
  // match.
  return strncasecmp(nodeName, "WPE_", 4) == 0;
}

std::string gmWorldPlacedEffects::EffectName(const char* nodeName) {
  const std::string name(nodeName);
  // The search starts past the prefix's own underscore: "WPE_fire_01" is cut at position 8 and
  // gives "WPE_fire", while "WPE_fire" has no later underscore and is kept whole. Nodes that
  // differ only in the suffix thus share one effect.
  const std::size_t cut = name.size() > 4 ? name.find('_', 4) : std::string::npos;
  return cut == std::string::npos ? name : name.substr(0, cut);
}

// Runs in stages: the walk collects effects, nodes and instances; the effects are created; nodes
// at the origin are recentred; each node's file is loaded; and last the effect instances are
// created, once the effects exist and the nodes are in place.
void gmWorldPlacedEffects::LoadWorldPlacedEffectPlacements(const std::string& directory, gxSceneNode* root) {
  gmWorldPlacedEffectNode::SceneSetupStart();
  if (root != nullptr) VisitAll(directory, root);
  gmWorldPlacedEffectNode::SceneSetupEnd();
  for (gmWorldPlacedEffect* effect : m_effects) effect->CreateDDEffect();
  // A placement exported at the world origin is moved to the centre of its bounds first.
  gmDDEFileWPE_SubNode origin;
  for (gmWorldPlacedEffectNode* node : m_nodes) {
    gxSceneNode* scene = node->GetSceneNode();
    gmDDEFileWPE_SubNode world;
    world.SetTransformTree(scene);
    if (!world.CompareTransformEqual(&origin)) continue;
    const gxBoundingVolume volume = scene->GetBoundingVolume();
    // Only a sphere supplies the centre and radius used below; a node with another kind of volume
    // stays at the origin.
    if (!volume.IsSphere()) continue;
    const mlVector3D centre = volume.GetSphereCentre();
    // With a centre of (10, 0, 5) the node moves to (10, 0, 5), its sphere is recentred on zero
    // with the same radius, and each direct child is set to (-10, 0, -5). A child that stood at
    // zero therefore keeps its place in the world.
    scene->SetPosition(centre);
    scene->SetBoundingVolume(gxBoundingVolume(mlVector3D(0.0f, 0.0f, 0.0f), volume.GetSphereRadius()));
    const mlVector3D back(-centre.x, -centre.y, -centre.z);
    for (gxSceneNode* child = scene->GetFirstChild(); child != nullptr; child = scene->GetNextChild(child))
      child->SetPosition(back);
  }
  for (gmWorldPlacedEffectNode* node : m_nodes) {
    gmDDEFileWPE file(directory, node->GetSceneNode());
    file.LoadFromFile(nullptr, nullptr);
  }
  gmWorldPlacedEffectNode::ForEachInstance(StartInstances());
}

// Walks depth first and goes into prototypes as well as children. A prototype shared by three
// instances is walked three times, each time under a different path.
void gmWorldPlacedEffects::VisitAll(const std::string& directory, gxSceneNode* node) {
  // Done before the instance is entered, so an instance node that is itself a placement is
  // recorded under the path outside it.
  Visit(directory, node);
  if (auto* instance = dynamic_cast<gxSceneNodeInstance*>(node)) {
    gmWorldPlacedEffectNode::InstanceSetupStart(instance);
    if (gxSceneNodePrototype* prototype = instance->GetPrototype())
      if (gxSceneNode* prototypeRoot = prototype->GetRoot()) VisitAll(directory, prototypeRoot);
    // The path is left before the children are walked: they hang from the node itself, not from
    // its prototype. This call must run even when the prototype or its root is null, to balance
    // the start.
    gmWorldPlacedEffectNode::InstanceSetupEnd();
  }
  for (gxSceneNode* child = node->GetFirstChild(); child != nullptr; child = node->GetNextChild(child))
    VisitAll(directory, child);
}

void gmWorldPlacedEffects::Visit(const std::string&, gxSceneNode* node) {
  if (!IsPlacementName(node->GetName())) return;
  gmWorldPlacedEffectNode* placement = nullptr;
  // A node met again through another instance already carries the placement's cull behaviour. Its
  // placement is reused, so a node is listed once in m_nodes however many instances it has.
  if (auto* cull = dynamic_cast<gmWorldPlacedEffectNodeCullBehaviour*>(node->GetCullBehaviour())) {
    placement = cull->GetPlacementNode();
  } else {
    const std::string name = EffectName(node->GetName());
    gmWorldPlacedEffect* effect = nullptr;
    // Names are compared without case and the first match is kept, so "WPE_Fire_1" and
    // "WPE_fire_2" become two nodes of one effect.
    for (gmWorldPlacedEffect* known : m_effects)
      if (effect == nullptr && strcasecmp(known->GetName().c_str(), name.c_str()) == 0) effect = known;
    if (effect == nullptr) {
      effect = new gmWorldPlacedEffect(name);
      m_effects.push_back(effect);
    }
    placement = new gmWorldPlacedEffectNode(node, effect);
    effect->AddNode(placement);
    m_nodes.push_back(placement);
  }
  // Runs for new and known placements alike, giving one instance for each time the walk reaches
  // the node.
  placement->CreateInstance();
}
