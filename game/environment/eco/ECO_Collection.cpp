/*
 * Holds the level's forest: a table of object types with their meshes, collision shapes and
 * sprites, and either a quadtree of placed objects or a globe in its place. Initialise reads the
 * type table from a database, loads and merges each type's models and creates the secondary
 * objects; SerialiseData then reads or writes the placed objects. The type meshes stay outside the
 * scene tree, so optimising and texture capture visit them separately. LoadAndMergeModel and
 * MergeTreeIntoSingleMesh turn a scene file into the single mesh a type uses.
 */
#include "game/environment/eco/ECO_Collection.h"

#include "collision/PL_CollisionModel.h"
#include "collision/PL_CollisionModelMeshAxisAligned.h"
#include "collision/PL_CollisionSceneRender.h"
#include "files/PK_Directory.h"
#include "files/PK_File.h"
#include "files/PK_FilenameParser.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextFileInputStream.h"
#include "files/PK_ZipArchive.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_Object.h"
#include "foundation/maths/ML_Sphere.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/environment/eco/ECO_Globe.h"
#include "game/environment/eco/ECO_PromotionAlphaDistance.h"
#include "game/environment/eco/ECO_SecondaryCollection.h"
#include "game/render/scenes/GM_OcclusionMap.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/device/GX_TextureGroup.h"
#include "graphics/device/GX_TextureGroupRegion.h"
#include "graphics/device/GX_TextureArchive.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_MeshSurfaceUtil.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "graphics/scene/GX_Serialise.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "graphics/scene/GX_VisitorAddTexturesToGroup.h"
#include "graphics/scene/GX_VisitorApplyPixelBlend.h"
#include "graphics/scene/GX_VisitorForEachElement.h"
#include "graphics/scene/GX_VisitorForEachMeshSurface.h"
#include "graphics/scene/GX_VisitorForEachSurfaceProperties.h"
#include "graphics/scene/GX_VisitorForEachTexture.h"
#include "graphics/device/GX_RenderDeviceTypes.h"

#include <cstdio>
#include <memory>
#include <typeinfo>

ecoCollection* ecoCollection::s_instance = nullptr;

namespace ecoCollectionImpl {

int s_collectionCounter = 0;
// Handed to Setup as a bare pointer beside kInitialDepth, so keep the array's length and that
// number in step.
constexpr float kInitialThresholds[5] = {-1.0f, -1.0f, -1.0f, -1.0f, 0.0f};
constexpr int kInitialDepth = 5;
// Placements flattened into the vertices.
constexpr unsigned int kFlattenPlacements = 0x4;
constexpr const char* kObjectTypeName = "ecoObjectType";
constexpr const char* kAlphaDistanceFile = "EcoAlphaDistances.txt";

}  // namespace ecoCollectionImpl

void ecoCollection::RegisterClass() {
  gxSceneNodeFactory::RegisterClass(c_className, typeid(ecoCollection),
                                    &gxSceneNodeMakerTemplate<ecoCollection>::CreateInstance);
}

void ecoCollection::UnregisterClass() { gxSceneNodeFactory::UnregisterClass(c_className); }

namespace ecoCollectionImpl {

// The forest's quadtree as the level's occlusion map sees it: the last quadtree made, when it has a root.
gmOcclusionMap::EcoNode* OcclusionQuadtreeRoot() {
  return ecoQuadtree::s_instance != nullptr ? ecoQuadtree::s_instance->GetRoot() : nullptr;
}

}  // namespace ecoCollectionImpl

// Registers the class with the scene node factory under its name and gives the occlusion map its
// way to the quadtree.
void ecoSystem_Startup() {
  ecoCollection::RegisterClass();
  gmOcclusionMap::s_ecoQuadtreeRoot = &ecoCollectionImpl::OcclusionQuadtreeRoot;
}

void ecoSystem_Shutdown() {
  ecoCollection::UnregisterClass();
  // The hook is cleared only while it is still this one, so a function set by other code stays in
  // place.
  if (gmOcclusionMap::s_ecoQuadtreeRoot == &ecoCollectionImpl::OcclusionQuadtreeRoot) gmOcclusionMap::s_ecoQuadtreeRoot = nullptr;
}

ecoCollection::ecoCollection() {
  using namespace ecoCollectionImpl;
  // The newest collection becomes the instance; the destructor clears the pointer only if it still
  // names the object being destroyed.
  s_instance = this;
  // The promotion list is shared by the quadtree's nodes, so it is started before the quadtree is
  // made and shut down after the quadtree is deleted.
  ecoQuadtreeNode::s_promotionList.Startup(nullptr, 0);
  char name[64];
  std::snprintf(name, sizeof name, "EcoCollection node #%d", ++s_collectionCounter);
  SetName(name);
  m_quadtree = new ecoQuadtree;
  m_quadtree->SetParent(this, kLastChild);
  m_quadtree->Setup(mlVector2D(0.0f, 0.0f), g_densityMapWorldRadius, kInitialDepth, kInitialThresholds);
  SetFlags(GetFlags() | 0x1);
}

ecoCollection::~ecoCollection() {
  // The quadtree and the globe are children of this node as well as owned by it, so they are
  // deleted here, before the base class destructor runs.
  m_secondaries.reset();
  delete m_quadtree;
  m_quadtree = nullptr;
  delete m_globe;
  m_globe = nullptr;
  ecoQuadtreeNode::s_promotionList.Shutdown();
  if (s_instance == this) s_instance = nullptr;
}

// A globe takes the quadtree's place: afterwards queries, the Fix calls and the quadtree part of
// serialising find a null pointer and do nothing. A second call replaces the earlier globe.
bool ecoCollection::InitialiseGlobe(const qorString& directory) {
  delete m_quadtree;
  m_quadtree = nullptr;
  delete m_globe;
  m_globe = new ecoGlobe(directory.c_str());
  m_globe->SetParent(this, 0);
  m_globe->SetFlags(m_globe->GetFlags() | 0x1);
  return true;
}

void ecoCollection::SerialiseGlobe(pkSerialiser& s) {
  if (m_globe != nullptr) m_globe->SerialiseData(s);
}

plCollisionModel* ecoCollection::CloneCollisionModel(int type) const {
  // Null stands both for an index outside the table and for a type without a collision shape.
  if (type < 0 || type >= c_typeCount || m_types[type].collisionModel == nullptr) return nullptr;
  return m_types[type].collisionModel->CreateCopy();
}

bool ecoCollection::Initialise(const qorString& configurationFileName, gxSceneNode*, bool) {
  using namespace ecoCollectionImpl;
  const pkFilenameParser parser(configurationFileName);
  m_configurationFileName = parser.Filename();
  const qorString path = parser.Path();
  m_configurationDirectory = parser.Device() + path;
  // A bare file name has neither device nor path; "./" keeps the joined names below relative to
  // the current directory.
  if (m_configurationDirectory.empty()) {
    m_configurationDirectory = "./";
  }
  if (!LoadObjectTypeInfo(m_configurationFileName)) return false;
  CreateSecondaryCollection();
  // A missing alpha distance file is no failure: the global distances keep the values they have.
  pkTextFileInputStream text(m_configurationDirectory + kAlphaDistanceFile);
  if (text.Good()) {
    pkSerialiser s(text);
    g_promotionAlphaDistance.Serialise(s);
  }
  return true;
}

bool ecoCollection::LoadObjectTypeInfo(const qorString& fileName) {
  using namespace ecoCollectionImpl;
  auto database = std::make_unique<dbDatabase>();
  bool result = database->Open(m_configurationDirectory + fileName, true);
  if (result) {
    // The defaults stand in for any type the database leaves out, so they must exist before the
    // loop starts.
    dbObject* defaults = dbDictionaryManager::GetObject(kObjectTypeName);
    if (defaults == nullptr) {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "ecoCollection: %s%s: no dictionary defines \"%s\"\n", m_configurationDirectory.c_str(), fileName.c_str(),
          kObjectTypeName));
      qorFatalErrorMinimal();
    }
    for (int i = 0; i < c_typeCount && result; ++i) {
      ecoObjectTypeInfo& type = m_types[i];
      type.enabled = false;
      // Object numbers start at 1, so type 0 reads object 1. An object of another kind is treated
      // like a missing one and gives way to the defaults.
      dbObject* object = database->GetObject(static_cast<unsigned int>(i + 1));
      if (object == nullptr || object->GetTypeName() != kObjectTypeName) object = defaults;
      if (!type.ReadOrWriteBrindleObject(*object, kReadFromObject)) {
        result = false;
        break;
      }
      // Clearing first means that a missing or short file, or a name leading outside the data,
      // leaves the type without a palette instead of with an earlier one.
      type.ClearPalette();
      if (!type.colourPaletteFileName.empty() &&
          pkDirectory::Instance().StaysBelowRoot(m_configurationDirectory + type.colourPaletteFileName)) {
        pkFile file;
        if (file.Open((m_configurationDirectory + type.colourPaletteFileName).c_str(), "rb")) {
          unsigned char bytes[3 * ecoObjectTypeInfo::c_paletteSize];
          if (file.Read(bytes, 1, sizeof bytes) == static_cast<int>(sizeof bytes)) type.SetPalette(bytes, sizeof bytes);
          file.Close();
        }
      }
    }
  }
  // Models are loaded only after every type has been read, so a failed read leaves the meshes and
  // collision shapes as they were.
  if (result) {
    for (ecoObjectTypeInfo& type : m_types) {
      type.mesh.reset();
      type.collisionModel.reset();
      mlxAlignedBox box;
      type.mesh.reset(LoadAndMergeModel(m_configurationDirectory, type.meshFileName, 1.0f, box, type.meshUsesTransforms));
      if (!type.meshFileName.empty()) {
        // The collision scene's extent goes into a separate box, so the type keeps the box of its
        // visible mesh.
        mlxAlignedBox scratch;
        // The collision shape needs no pictures.
        g_gxSurfaceProperties_ignoreTexturesOnLoading = true;
        std::unique_ptr<gxSceneNode> collision(LoadAndMergeModel(
            m_configurationDirectory, ecoCollisionSceneName(type.meshFileName), 1.0f, scratch, true));
        g_gxSurfaceProperties_ignoreTexturesOnLoading = false;
        // The collision scene is freed at the end of this block, so the model built from it must
        // not point into it.
        if (collision != nullptr) type.collisionModel.reset(plCreateCollisionModelMeshAxisAligned(collision.get()));
      }
      type.modelName = "EcoTree";
      type.SetMeshBox(box);
      if (!type.spriteTextureFileName.empty() && gxTextureArchive::GetInstance() != nullptr)
        type.spriteTexture =
            gxTextureArchive::GetInstance()->GetTexture((m_configurationDirectory + type.spriteTextureFileName).c_str());
    }
  }
  return result;
}

void ecoCollection::SerialiseData(pkSerialiser& s) {
  const int version = gxSerialiseVersion(s, c_version, kVersionAtMost);
  if (version >= 2) {
    // When writing, the count compared is the one just written. When reading, a different count
    // stops the program, because the type table has a fixed size.
    int typeMax = c_typeCount;
    gxSerialise(s, typeMax, "ObjectTypeMax");
    if (typeMax != c_typeCount) {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "ecoCollection: %s: \"ObjectTypeMax\" %d where 10 is read\n", s.FileName().c_str(), typeMax));
      qorFatalErrorMinimal();
    }
  }
  if (version >= 3 && m_secondaries != nullptr) {
    m_secondaries->Serialise(s);
    // The render lists are built after reading only, once the secondary objects are there.
    if (s.Input()) m_secondaries->InitialiseRenderLists();
  }
  // A forest stored before the secondary objects had them off for the whole run.
  if (s.Input() && version < 3) g_ecoSecondariesEnabled = false;
  if (m_quadtree != nullptr) {
    m_quadtree->Serialise(s);
    // The line end after the block, as the scene layer's nodes end their class data: the node's own data
    // that follows starts its text with its version's label.
    s.TextNewLine();
    // The quadtree is no ordinary child: the node's own data is read without it.
    m_quadtree->SetParent(nullptr, 0);
  }
  gxSceneNode::SerialiseData(s);
  // Runs for reading and writing alike, so the quadtree is a child again, and the last one, when
  // the call ends.
  if (m_quadtree != nullptr) m_quadtree->SetParent(this, kLastChild);
}

void ecoCollection::CreateSecondaryCollection() { m_secondaries = std::make_unique<ecoSecondaryCollection>(); }

void ecoCollection::Optimise(gxSceneOptimiserInfo& info) {
  // The promoted meshes and the undergrowth are no part of the tree: they are built for drawing here, with
  // their own materials kept.
  g_glintorInternal_forceMaterialEnabled = true;
  for (ecoObjectTypeInfo& type : m_types) {
    if (type.mesh != nullptr) gxSceneOptimiser::Optimise(type.mesh.get(), info.flags, nullptr);
  }
  if (m_secondaries != nullptr) m_secondaries->Optimise(info);
  g_glintorInternal_forceMaterialEnabled = false;
  gxSceneNode::Optimise(info);
}

// Nothing is drawn here. The display list index is passed on each time, so a change made to this
// node also reaches the quadtree.
void ecoCollection::Render() {
  if (m_quadtree != nullptr) m_quadtree->SetDisplayListIndex(GetDisplayListIndex());
  if (m_secondaries != nullptr) m_secondaries->ResetRenderLists();
}

namespace ecoCollectionImpl {

// Every texture of every surface-properties record of every element of every mesh surface of the tree.
void AddTreeTextures(gxSceneNode* root, gxTextureGroup* group) {
  // Each visitor is handed the one declared before it, so the declarations run from the innermost
  // action outwards and must keep this order.
  const gxVisitor_AddTexturesToGroup add(group);
  const gxVisitor_ForEachTexture textures(add);
  const gxVisitor_ForEachSurfaceProperties properties(textures);
  const gxVisitor_ForEachElement elements(properties);
  const gxVisitor_ForEachMeshSurface surfaces(elements);
  for (gxSceneNode* node = root; node != nullptr; node = gxSceneUtil::GetNextInTreeTraversal(root, node, false))
    surfaces.Visit(*node);
}

// The optimiser's flags that compile a tree's state blocks.
constexpr unsigned int kCompileStateBlocks = 0x20200;

}  // namespace ecoCollectionImpl

void ecoCollection::CaptureTextures(gxTextureGroup* group) {
  using namespace ecoCollectionImpl;
  if (group == nullptr) return;
  // Walking the scene from this node would miss the type meshes, the sprites and the secondary
  // objects' meshes, so their textures are added to the group one type at a time.
  for (ecoObjectTypeInfo& type : m_types) {
    if (type.mesh != nullptr) AddTreeTextures(type.mesh.get(), group);
    if (type.spriteTexture != nullptr) group->AddTexture(type.spriteTexture);
  }
  if (m_secondaries == nullptr) return;
  for (const ecoSecondaryObjectType& type : m_secondaries->GetObjectTypes())
    if (type.mesh != nullptr) AddTreeTextures(type.mesh.get(), group);
}

void ecoCollection::CompileStateBlocks(gxTextureGroup* group, gxTextureGroupRegion* region) {
  using namespace ecoCollectionImpl;
  if (region == nullptr) return;
  // The flag is global and has to be cleared again at the end, or later optimising elsewhere would
  // run with it set. The return for a missing region comes before it is set.
  g_glintorInternal_forceMaterialEnabled = true;
  region->BeginStateBlockCompile(group);
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    // Going through opaque first makes the switch to alpha a real change, whatever blend was set
    // before.
    device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Opaque);
    device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Alpha);
  }
  gxSceneOptimiser::OptimiseTree(this, kCompileStateBlocks);
  region->EndStateBlockCompile(group);
  g_glintorInternal_forceMaterialEnabled = false;
}

void ecoCollection::Query(ecoVisitor* visitor, const mlxSphere& sphere) const {
  if (m_quadtree != nullptr) m_quadtree->Query(visitor, sphere);
}

void ecoCollection::FixSpriteGroups() {
  if (m_quadtree != nullptr) m_quadtree->FixSpriteGroups();
}

void ecoCollection::FixVertexIterators() {
  if (m_quadtree != nullptr) m_quadtree->FixVertexIterators();
}

// The caller owns the result. Null comes back for an empty name, a path that leaves the data, a
// scene that does not load and a scene without a mesh surface.
gxSceneNode* LoadAndMergeModel(const qorString& directory, const qorString& fileName, float scale, mlxAlignedBox& box,
                               bool keepTransforms) {
  const pkFilenameParser parser(fileName);
  if (parser.Basename().empty()) return nullptr;
  // Names come from the configuration database: nothing outside the data is opened.
  if (!pkDirectory::Instance().StaysBelowRoot(directory + fileName)) return nullptr;
  std::unique_ptr<gxSceneNode> tree;
  {
    // A file "tree.x" is looked for in "tree.x.zip" first. If that archive opens, names resolve
    // from its root, otherwise from the file's own directory. The enclosing block keeps the
    // archive open until the deferred textures are loaded, and Push and Pop must stay paired.
    pkZipArchive archive((directory + fileName + ".zip").c_str(), "");
    pkDirectory::Instance().Push(archive.IsArchiveOpen() ? qorString("/") : directory + parser.Path());
    // The loading mode is shared by all textures, so the previous one is kept and put back after
    // the deferred textures are in.
    const gxTextureLoadingMode mode = gxTexture::GetLoadingMode();
    gxTexture::SetLoadingMode(static_cast<gxTextureLoadingMode>(0));
    tree.reset(gxSceneManager::LoadSceneNode(parser.Basename().c_str(), static_cast<gxSceneFileFormat>(0)));
    gxTexture::LoadDeferredTextures();
    gxTexture::SetLoadingMode(mode);
    pkDirectory::Instance().Pop();
  }
  if (tree == nullptr) return nullptr;
  // Every surface blends by its alpha, so that the promoted tree's opacity fades it.
  const gxVisitor_ApplyPixelBlend alpha(gxPixelBlend_Alpha);
  const gxVisitor_ForEachSurfaceProperties properties(alpha);
  const gxVisitor_ForEachElement elements(properties);
  const gxVisitor_ForEachMeshSurface surfaces(elements);
  for (gxSceneNode* node = tree.get(); node != nullptr; node = gxSceneUtil::GetNextInTreeTraversal(tree.get(), node, false))
    surfaces.Visit(*node);
  // Must happen before the merge, which flattens the placements: with them reset, each part lies
  // about its own origin instead of where the scene put it.
  if (!keepTransforms) {
    for (gxSceneNode* node = tree.get(); node != nullptr;
         node = gxSceneUtil::GetNextInTreeTraversal(tree.get(), node, false))
      node->SetLocalToParentTransform(mlTransform());
  }
  std::unique_ptr<gxSceneNode> merged(MergeTreeIntoSingleMesh(tree.get(), box));
  tree.reset();
  if (merged == nullptr) return nullptr;
  // The scale is set on the merged mesh and flattened into its vertices by the next pass. The box
  // was measured before that, so it describes the mesh at scale 1.
  merged->SetScale(scale);
  gxSceneOptimiser::OptimiseTree(merged.get(), ecoCollectionImpl::kFlattenPlacements);
  return merged.release();
}

// The caller keeps the tree passed in, though its placements are flattened by this call. The box
// is set before any mesh surface is looked for, so it changes even when null is returned.
gxSceneNode* MergeTreeIntoSingleMesh(gxSceneNode* root, mlxAlignedBox& box) {
  if (root == nullptr) return nullptr;
  // The placements flattened into the vertices, so that every part lies where it stood.
  gxSceneOptimiser::OptimiseTree(root, ecoCollectionImpl::kFlattenPlacements);
  const gxBoundingBox bounds = gxSceneUtil::GetTreeBoundingBox(root, false);
  box.Set(bounds.lower, bounds.upper);
  std::unique_ptr<gxMeshSurface> merged;
  for (gxSceneNode* node = root; node != nullptr; node = gxSceneUtil::GetNextInTreeTraversal(root, node, false)) {
    gxMeshSurface* mesh = gxMeshSurfaceUtil::DynamicCastToMeshSurface(node);
    if (mesh == nullptr) continue;
    if (merged == nullptr) {
      // The first mesh is cloned and the others are appended to the clone, so the result shares no
      // node with the source tree, which may be deleted afterwards.
      merged.reset(gxMeshSurfaceUtil::DynamicCastToMeshSurface(mesh->Clone()));
    } else {
      gxMeshSurfaceUtil::AppendMeshSurface(*merged, *mesh);
    }
  }
  // A tree without a mesh surface has nothing to merge.
  if (merged == nullptr) return nullptr;
  // The clone began as the first part alone, so its bounds are worked out again over the appended
  // parts, and the bounding volume tree is dropped instead of being kept for a shape that has
  // grown.
  merged->UpdateBoundingVolume();
  merged->DeleteBoundingVolumeTree();
  merged->SetParent(nullptr, 0);
  return merged.release();
}
