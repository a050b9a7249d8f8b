/*
 * Turns the objects of a material database into rules and applies those rules to scene trees. An
 * archive is first given a creation method for each type name, then reads its database, making one
 * rule for each object of a registered type. AssignMaterialProperties walks a tree to set
 * attributes and properties, and ApplyMaterialShaders is a separate walk that assigns shaders;
 * both ask each rule whether it suits the node and model name. The functions at the end prepare
 * archives for the static scene, the creatures and the effects, each with its own table of kinds
 * and its own database.
 */
#include "game/flow/models/GM_MaterialAssignmentArchive.h"

#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "game/effects/GM_MaterialAssignment_DetailTexture.h"
#include "game/effects/GM_MaterialAssignment_Shield.h"
#include "game/environment/GM_MaterialAssignment_Grass.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/models/GM_PrototypeSet.h"
#include "game/flow/UT_Gather.h"
#include "game/render/shaders/GM_MaterialAssignment_Alpha.h"
#include "game/render/shaders/GM_MaterialAssignment_AnimatedAdditive.h"
#include "game/render/shaders/GM_MaterialAssignment_Chrome.h"
#include "game/render/shaders/GM_MaterialAssignment_Crystal.h"
#include "game/render/shaders/GM_MaterialAssignment_FlowingWater.h"
#include "game/render/shaders/GM_MaterialAssignment_Glass.h"
#include "game/render/shaders/GM_MaterialAssignment_HeatHaze.h"
#include "game/render/shaders/GM_MaterialAssignment_OceanWater.h"
#include "game/render/shaders/GM_MaterialAssignment_ReflectionPass1.h"
#include "game/render/shaders/GM_MaterialAssignment_TranslucentWater.h"
#include "game/render/shaders/GM_MaterialAssignment_WarpGate.h"
#include "game/render/shaders/GM_MonochromeHighlightAssignment.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneNodePrototype.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "graphics/scene/GX_VertexSet.h"

namespace gmMaterialAssignmentArchiveImpl {

// One row of a registration table: the database type name, used as the lookup key, and the
// function that makes a rule of that type before its parameters are gathered.
struct Kind {
  const char* typeName;
  gmMaterialAssignmentCreationMethod method;
};

// In registration order.
constexpr Kind kStaticSceneKinds[] = {
    {"TranslucentWater", &gmMaterialAssignment_TranslucentWater::CreationMethod},
    {"FlowingWater", &gmMaterialAssignment_FlowingWater::CreationMethod},
    {"OceanWater", &gmMaterialAssignment_OceanWater::CreationMethod},
    {"Grass", &gmMaterialAssignment_Grass::CreationMethod},
    {"Crystal", &gmMaterialAssignment_Crystal::CreationMethod},
    {"Glass", &gmMaterialAssignment_Glass::CreationMethod},
    {"DetailTexture", &gmMaterialAssignment_DetailTexture::CreationMethod},
};
constexpr Kind kCreatureKinds[] = {
    {"FirstPassReflection", &gmMaterialAssignment_ReflectionPass1::CreationMethod},
    {"MonochromeSpecular", &gmMonochromeHighlightAssignment::CreationMethod},
    {"Alpha", &gmMaterialAssignment_Alpha::CreationMethod},
    {"Chrome", &gmMaterialAssignment_Chrome::CreationMethod},
    {"AnimatedAdditive", &gmMaterialAssignment_AnimatedAdditive::CreationMethod},
};
constexpr Kind kEffectsKinds[] = {
    {"HeatHaze", &gmMaterialAssignment_HeatHaze::CreationMethod},
    {"WarpGate", &gmMaterialAssignment_WarpGate::CreationMethod},
    {"Shield", &gmMaterialAssignment_Shield::CreationMethod},
};
// Every episode's creatures read the first episode's database.
constexpr const char* kCreatureDatabase = "/Levels/Episodes/01_Amazon_1/Materials/CreatureMaterialAssignment";

// Registration has to come before the read, since ReadDatabase skips objects whose type has no
// method yet. The array's size is deduced, so a new row in a table needs no count changed.
template <std::size_t N>
void Initialise(gmMaterialAssignmentArchive& archive, const Kind (&kinds)[N], const qorString& database) {
  for (const Kind& kind : kinds) archive.Register(kind.typeName, kind.method);
  archive.ReadDatabase(database);
}

// Calls apply on the root of each prototype's scene, in set order; a prototype without a root is
// passed over.
template <typename Apply>
void ForEachPrototypeScene(gmPrototypeSet& set, Apply apply) {
  for (int i = 0; i < set.GetCount(); ++i)
    if (gxSceneNode* root = set.Get(i).prototype->GetRoot()) apply(*root);
}

}  // namespace gmMaterialAssignmentArchiveImpl

gmMaterialAssignmentArchive::~gmMaterialAssignmentArchive() {
  // The archive owns the rules that ReadDatabase made, so no pointer to one may be kept beyond the
  // archive's life.
  for (gmMaterialAssignment* rule : m_rules) delete rule;
}

void gmMaterialAssignmentArchive::Register(const qorString& typeName, gmMaterialAssignmentCreationMethod method) {
  // Registering a name again replaces its method for later reads; rules already made stay as they
  // are.
  m_creationMethods[typeName] = method;
}

void gmMaterialAssignmentArchive::ReadDatabase(const qorString& name) {
  dbDatabase database;
  // A failed load is not fatal: the archive just gains no rules.
  if (!utLoadDatabase(&database, name, false, false)) return;
  for (const dbObject* object = database.GetFirstObjectNI(); object != nullptr;
       object = database.GetNextObjectNI(object)) {
    const auto found = m_creationMethods.find(object->GetTypeName());
    // A type not registered here is ignored: a "HeatHaze" object in the creature database, for
    // example, makes no rule.
    if (found == m_creationMethods.end()) continue;
    gmMaterialAssignment* rule = found->second();
    // The walk hands out const objects while GatherParameters takes a non-const one, hence the
    // cast.
    rule->GatherParameters(const_cast<dbObject&>(*object));
    // Rules keep database order, and a second read appends to them. Where several suit one node
    // they are applied in that order, so the last one has the final say on anything they both set.
    m_rules.push_back(rule);
  }
}

void gmMaterialAssignmentArchive::AssignMaterialProperties(gxSceneNode& node, const qorString& modelName) {
  // The vertex and surface attributes go to mesh surfaces; the rules' own properties to every node that suits
  // them (a heat haze or a warp gate suits every node of its model and marks each).
  auto* mesh = (node.GetFlags() & gxSceneNode::kNodeMeshSurface) ? dynamic_cast<gxMeshSurface*>(&node) : nullptr;
  // A node that is no mesh surface, or has no vertex set, skips the attributes but still goes
  // through the rules and the children below.
  if (mesh != nullptr && mesh->GetVertexSet() != nullptr) {
    unsigned int vertexAttributes = c_vertexAttributesAlways;
    unsigned int surfaceAttributes = 0;
    // The needs of all suitable rules are joined before anything is set, so an attribute is on if
    // at least one rule wants it, whatever the order of the rules.
    for (gmMaterialAssignment* rule : m_rules) {
      if (!rule->Suits(node, modelName)) continue;
      vertexAttributes |= rule->RequiredVertexAttributes();
      surfaceAttributes |= rule->RequiredSurfacePropertiesAttributes();
    }
    gxVertexSet* vertexSet = mesh->GetVertexSet();
    vertexSet->SetAttribute(c_vertexAttributesAlways, true);
    // Set both ways: an on-request attribute that no suitable rule wants is turned off. A bit a
    // rule asks for outside this mask and the always mask has no effect.
    vertexSet->SetAttribute(c_vertexAttributesOnRequest, (vertexAttributes & c_vertexAttributesOnRequest) != 0);
    for (int i = 0; i < mesh->GetElementCount(); ++i) {
      gxSurfaceProperties* surface = mesh->GetElement(i).GetSurfaceProperties();
      if (surface == nullptr) continue;
      // Passes the attributes on one bit at a time: 0x5 sets 1 and then 4. They are turned on but
      // never off here. The loop ends when the shift pushes the top bit out and leaves 0.
      for (unsigned int bit = 1; bit != 0; bit <<= 1)
        if (surfaceAttributes & bit) surface->SetAttribute(bit, true);
    }
  }
  // A second pass over the rules, after the attributes are settled, and for nodes of every kind.
  // The dual texture mark goes on all elements of a mesh surface when one suitable rule generates
  // those coordinates.
  for (gmMaterialAssignment* rule : m_rules) {
    if (!rule->Suits(node, modelName)) continue;
    rule->AssignProperties(node);
    if (rule->GeneratesDualTextureCoordinates() && mesh != nullptr)
      for (int i = 0; i < mesh->GetElementCount(); ++i)
        mesh->GetElement(i).SetAttribute(c_dualTextureElementAttribute, true);
  }
  // The node is done before its children, and the whole tree is matched under the same model name.
  for (gxSceneNode* child = node.GetFirstChild(); child != nullptr; child = node.GetNextChild(child))
    AssignMaterialProperties(*child, modelName);
}

void gmMaterialAssignmentArchive::AssignMaterialProperties(gmPrototypeSet& set, const qorString& modelName) {
  gmMaterialAssignmentArchiveImpl::ForEachPrototypeScene(
      set, [&](gxSceneNode& root) { AssignMaterialProperties(root, modelName); });
}

// Assigns shaders in rule order, parent before children, with the same Suits test as the property
// walk. It changes no attributes itself, so those are left to AssignMaterialProperties.
void gmMaterialAssignmentArchive::ApplyMaterialShaders(gxSceneNode& node, const qorString& modelName) {
  for (gmMaterialAssignment* rule : m_rules)
    if (rule->Suits(node, modelName)) rule->AssignShaders(node);
  for (gxSceneNode* child = node.GetFirstChild(); child != nullptr; child = node.GetNextChild(child))
    ApplyMaterialShaders(*child, modelName);
}

void gmMaterialAssignmentArchive::ApplyMaterialShaders(gmPrototypeSet& set, const qorString& modelName) {
  gmMaterialAssignmentArchiveImpl::ForEachPrototypeScene(
      set, [&](gxSceneNode& root) { ApplyMaterialShaders(root, modelName); });
}

qorString gmGetDatabaseFilename_StaticSceneMaterialAssignment() {
  // Nothing is put between the directory name and "Materials", so the name has to end in a slash:
  // "Levels/Episodes/01_Amazon_1/" gives
  // "/Levels/Episodes/01_Amazon_1/Materials/StaticSceneMaterialAssignment". The episode data is
  // used without a null check, so it must exist by then.
  return qorString("/") + gmMetaGame::GetEpisodeData()->GetEpisodeDirectoryName() + "Materials/StaticSceneMaterialAssignment";
}

qorString gmGetDatabaseFilename_CreatureMaterialAssignment() {
  return gmMaterialAssignmentArchiveImpl::kCreatureDatabase;
}

// Follows the meta game's current episode data, with the same needs as the static scene's name.
qorString gmGetDatabaseFilename_EffectsMaterialAssignment() {
  return qorString("/") + gmMetaGame::GetEpisodeData()->GetEpisodeDirectoryName() + "Materials/EffectsMaterialAssignment";
}

// The file name is worked out during this call, so the episode has to be chosen first; a later
// change of episode does not alter the rules already read.
void gmInitialiseMaterialAssignmentArchiveForStaticScene(gmMaterialAssignmentArchive& archive) {
  using namespace gmMaterialAssignmentArchiveImpl;
  Initialise(archive, kStaticSceneKinds, gmGetDatabaseFilename_StaticSceneMaterialAssignment());
}

// Needs no episode data, because the creature database's name is fixed.
void gmInitialiseMaterialAssignmentArchiveForCreatures(gmMaterialAssignmentArchive& archive) {
  using namespace gmMaterialAssignmentArchiveImpl;
  Initialise(archive, kCreatureKinds, gmGetDatabaseFilename_CreatureMaterialAssignment());
}

// Depends on the current episode as the static scene's archive does. Calling it twice on one
// archive would read the rules in twice.
void gmInitialiseMaterialAssignmentArchiveForEffects(gmMaterialAssignmentArchive& archive) {
  using namespace gmMaterialAssignmentArchiveImpl;
  Initialise(archive, kEffectsKinds, gmGetDatabaseFilename_EffectsMaterialAssignment());
}
