// The mesh container with the console device's own geometry: a level's meshes pruned for the hub and grafted
// back from the container its writer made get geometry sets with the same packets, and their state blocks.
#include "game/flow/models/GM_MeshContainer.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "tests/support/TS_GeometrySetPS2.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using MeshContainerPS2 = tsGeometrySetTest;

// Builds a level of three meshes, records their packets and render state blocks, then writes the
// container, prunes the meshes and grafts them back to compare. Packets gives one string per
// element, in mesh and element order, so two calls can be compared directly. An element without a
// PS2 geometry set adds an empty string, which keeps the later positions in step and is how a
// pruned element shows.
std::vector<std::string> Packets(const std::vector<gxMeshSurface*>& meshes) {
  std::vector<std::string> packets;
  for (const gxMeshSurface* mesh : meshes) {
    for (int i = 0; i < mesh->GetElementCount(); ++i) {
      auto* set = dynamic_cast<gxGeometrySetPS2*>(mesh->GetElement(i).GetGeometrySet());
      packets.push_back(set == nullptr ? std::string()
                                       : std::string(reinterpret_cast<const char*>(set->GetPacketData()),
                                                     16u * static_cast<std::size_t>(set->GetPacketQuadwords())));
    }
  }
  return packets;
}

TEST_F(MeshContainerPS2, PrunedAndGraftedMeshesGetTheirPacketsAndBlocksBack) {
  tsTempDataRoot root;
  gxSceneNode level;
  std::vector<gxMeshSurface*> meshes;
  // Mesh m starts with one element and gets m more, so the three hold 1, 2 and 3: the 6 packets
  // expected below.
  for (int m = 0; m < 3; ++m) {
    const int count = 6 + 4 * m;
    gxFaceSet strip = OneStrip(count);
    auto* mesh = new gxMeshSurface(MakeVertices(count, 0x1 | 0x8), new gxFaceSet(strip));
    for (int e = 0; e < m; ++e) mesh->AppendElement(mesh->GetElement(0));
    mesh->SetParent(&level, gxSceneNode::kLastChild);
    meshes.push_back(mesh);
  }
  gxSceneOptimiser::OptimiseTree(&level, 0x2 | 0x1);
  const std::vector<std::string> built = Packets(meshes);
  ASSERT_EQ(built.size(), 6u);
  for (const std::string& packet : built) EXPECT_FALSE(packet.empty());
  std::vector<void*> blocks;
  for (gxMeshSurface* mesh : meshes) {
    for (int i = 0; i < mesh->GetElementCount(); ++i) {
      mesh->GetElement(i).SetRenderStateBlock(device->CreateStateBlock());
      blocks.push_back(mesh->GetElement(i).GetCurrentRenderStateBlock());
    }
  }
  tsWritingSerialiser writer(true);
  // Written before PruneScene, while the elements still have the geometry that GraftScene must
  // bring back.
  gmMeshContainer::WriteContainer(&level, writer);
  root.Write("LEVEL.MESH.GBIN", writer.Bytes());

  gmMeshContainer container;
  container.ScanScene(&level);
  container.PruneScene();
  for (const std::string& packet : Packets(meshes)) EXPECT_TRUE(packet.empty()) << "the geometry goes for the visit";
  container.GraftScene("level");
  EXPECT_EQ(Packets(meshes), built);
  // b runs on across the meshes, in the order the blocks were stored: index 0 for the first mesh,
  // 1 and 2 for the second, 3 to 5 for the third. The pointers must match, so an equivalent new
  // block would fail.
  std::size_t b = 0;
  for (gxMeshSurface* mesh : meshes)
    for (int i = 0; i < mesh->GetElementCount(); ++i, ++b)
      EXPECT_EQ(mesh->GetElement(i).GetCurrentRenderStateBlock(), blocks[b]);
}

}  // namespace
