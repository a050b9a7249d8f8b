/*
 * Pairs the mesh elements of a loaded scene with geometry sets read from a separate file, purely
 * by position. ScanScene comes first and fixes the mesh list; JoinScene, PruneScene and GraftScene
 * all walk that list in the same order, as WriteContainer did when the file was made. Pruning
 * moves the render state blocks from the elements into this object, and grafting hands them back
 * together with freshly read geometry. The stream and serialiser exist just for the length of one
 * read.
 */
#include "game/flow/models/GM_MeshContainer.h"

#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_GeometrySet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_SceneUtil.h"

namespace gmMeshContainerImpl {

constexpr const char* kGeometrySetBlock = "GeometrySet";

// Visits a node before its children, and siblings in order. The container holds no key to match
// by, so this order is the link between sets and elements: changing it would give meshes the wrong
// geometry from existing files.
void Collect(gxSceneNode* node, std::vector<gxMeshSurface*>& meshes) {
  if (auto* mesh = dynamic_cast<gxMeshSurface*>(node)) meshes.push_back(mesh);
  for (gxSceneNode* child = node->GetFirstChild(); child != nullptr; child = node->GetNextChild(child))
    Collect(child, meshes);
}

}  // namespace gmMeshContainerImpl

gmMeshContainer::gmMeshContainer() {
  m_meshes.reserve(1024);
  m_stateBlocks.reserve(4096);
}

// Saved blocks belong to this object only between PruneScene and GraftScene; at other times the
// elements own them, so they are left alone here.
gmMeshContainer::~gmMeshContainer() {
  CloseContainer();
  if (m_pruned) {
    if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance())
      for (void* block : m_stateBlocks)
        if (block != nullptr) device->DeleteStateBlock(block);
  }
}

// Keeps plain pointers to the meshes, so a scene that is deleted or has meshes added or removed
// needs a new scan before the next join, prune or graft. A null root leaves the list empty.
void gmMeshContainer::ScanScene(gxSceneNode* root) {
  m_meshes.clear();
  m_stateBlocks.clear();
  if (root != nullptr) gmMeshContainerImpl::Collect(root, m_meshes);
}

int gmMeshContainer::GetElementCount() const {
  int count = 0;
  for (const gxMeshSurface* mesh : m_meshes) count += mesh->GetElementCount();
  return count;
}

bool gmMeshContainer::OpenContainer(const char* name, gxSceneFileFormat, bool) {
  if (m_serialiser != nullptr) return false;
  // The binary extension is used whatever format is passed, so "level" opens "level.mesh.gbin".
  const qorString path = qorString(name != nullptr ? name : "") + c_extension +
                         gxInternal_GetGlintorExtensionForFileFormat(gxSceneFileFormat_Binary);
  auto* stream = new pkBinaryFileInputStream(path);
  if (!stream->Good()) {
    delete stream;
    return false;
  }
  m_stream = stream;
  m_serialiser = new pkSerialiser(*m_stream);
  return true;
}

// The serialiser goes first because it was built on the stream. Calling this with nothing open
// does nothing.
void gmMeshContainer::CloseContainer() {
  delete m_serialiser;
  m_serialiser = nullptr;
  delete m_stream;
  m_stream = nullptr;
}

void gmMeshContainer::GiveNextGeometrySet(gxMeshSurface& mesh, int element) {
  // Peeking checks the block type before anything is read, so a short or foreign file stops here
  // instead of being parsed as geometry. The container must be open.
  if (m_serialiser->PeekBlockType() != gmMeshContainerImpl::kGeometrySetBlock)
    qorFatalBadData(m_stream->FileName().c_str(), m_serialiser->Tell(),
                    "the mesh container ends before every mesh element has its geometry set");
  gxGeometrySet* set = gxInternal_CreateGeometrySetFromSerialiser(*m_serialiser);
  // The device keeps its own reference beside the element's, as for a set read with its scene.
  mesh.GetElement(element).SetGeometrySet(set);
}

void gmMeshContainer::CheckContainerEnd() {
  // The offset is taken before the peek so that the message points at the start of the surplus
  // block. An empty block type means the end of the file.
  const int offset = m_serialiser->Tell();
  if (!m_serialiser->PeekBlockType().empty())
    qorFatalBadData(m_stream->FileName().c_str(), offset,
                    "the mesh container holds more geometry sets than the scene has mesh elements");
}

void gmMeshContainer::JoinScene(const char* name) {
  if (!OpenContainer(name, gxSceneFileFormat_Binary, false)) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmMeshContainer: no mesh container \"%s%s.gbin\": the scene stays without its geometry\n",
        name != nullptr ? name : "", c_extension));
    return;
  }
  // With meshes of two and one elements, the first mesh takes sets 0 and 1, the second takes set
  // 2, and the file must then be at its end.
  for (gxMeshSurface* mesh : m_meshes)
    for (int i = 0; i < mesh->GetElementCount(); ++i) GiveNextGeometrySet(*mesh, i);
  CheckContainerEnd();
  CloseContainer();
}

void gmMeshContainer::PruneScene() {
  m_pruned = true;
  // Every block is saved and its ownership flag cleared before the first mesh is optimised, so the
  // blocks are held here by the time geometry is freed.
  for (gxMeshSurface* mesh : m_meshes) {
    for (int i = 0; i < mesh->GetElementCount(); ++i) {
      gxMeshElement& element = mesh->GetElement(i);
      m_stateBlocks.push_back(element.GetCurrentRenderStateBlock());
      element.SetAttribute(c_ownsStateBlocks, false);
    }
  }
  for (gxMeshSurface* mesh : m_meshes) gxSceneOptimiser::Optimise(mesh, c_pruneOptimisations, nullptr);
}

void gmMeshContainer::GraftScene(const char* name) {
  if (!OpenContainer(name, gxSceneFileFormat_Binary, false)) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmMeshContainer: no mesh container \"%s%s.gbin\": the scene stays without its geometry\n",
        name != nullptr ? name : "", c_extension));
  }
  // Runs on across the meshes, repeating the order in which PruneScene saved the blocks: meshes of
  // two and three elements take blocks 0 to 1 and 2 to 4. State blocks are restored even when the
  // container did not open.
  std::size_t block = 0;
  for (gxMeshSurface* mesh : m_meshes) {
    if (m_serialiser != nullptr)
      for (int i = 0; i < mesh->GetElementCount(); ++i) GiveNextGeometrySet(*mesh, i);
    for (int i = 0; i < mesh->GetElementCount() && block < m_stateBlocks.size(); ++i, ++block) {
      gxMeshElement& element = mesh->GetElement(i);
      element.SetRenderStateBlock(m_stateBlocks[block]);
      element.SetAttribute(c_ownsStateBlocks, true);
    }
  }
  if (m_serialiser != nullptr) CheckContainerEnd();
  CloseContainer();
  m_stateBlocks.clear();
  m_pruned = false;
}

// Collects into a list of its own, so a container can be written without disturbing a scanned
// scene.
void gmMeshContainer::WriteContainer(gxSceneNode* root, pkSerialiser& serialiser) {
  std::vector<gxMeshSurface*> meshes;
  if (root != nullptr) gmMeshContainerImpl::Collect(root, meshes);
  for (gxMeshSurface* mesh : meshes) {
    for (int i = 0; i < mesh->GetElementCount(); ++i) {
      gxGeometrySet* set = mesh->GetElement(i).GetGeometrySet();
      if (set == nullptr) {
        qorPlatformOutputDebugString(qorInternal::FormatDebugString(
            "gmMeshContainer::WriteContainer: element %d of \"%s\" has no geometry set\n", i, mesh->GetName()));
        qorFatalErrorMinimal();
      }
      set->Serialise(serialiser);
    }
  }
}
