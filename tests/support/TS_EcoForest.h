// Plants trees in a collection's quadtree the way a level's file does: written by the forest writer, read
// back through the quadtree's own reader. Header-only.
#pragma once
#include "collision/PL_CollisionModelSphere.h"
#include "game/environment/eco/ECO_Collection.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_TexturePS2.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_System.h"
#include "graphics/scene/GX_VertexSet.h"
#include "tests/support/TS_RecordingMeshDevice.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_SerialiserWriter.h"
#include "tools/eco/TL_EcoForest.h"
#include "tools/eco/TL_VillageForest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A tree of the given type and sprite scale at p.
inline tl::EcoTree tsEcoTree(const mlVector3D& p, int type, float scale = 1.0f) {
  tl::EcoTree tree;
  tree.position[0] = p.x;
  tree.position[1] = p.y;
  tree.position[2] = p.z;
  tree.type = type;
  tree.scale = scale;
  return tree;
}

// While it lives, a device that keeps vertex sets in place of one that keeps none (or of no device): a forest's
// sprite groups are read from their sprite meshes' vertices, which a device without vertex sets leaves unread.
// The device in place before is current again afterwards. The scene node factory is started (when it is not)
// and knows the scene layer's classes, "Mesh" among them.
class tsEcoReadingDevice {
 public:
  tsEcoReadingDevice() : m_previous(gxRenderDeviceBase::GetInstance()) {
    if (!gxSceneNodeFactory::IsStarted()) gxSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    if (m_previous != nullptr) {
      if (gxVertexSet* probe = m_previous->CreateVertexSet(1, gxVertexSet::kPosition)) {
        m_previous->DeleteVertexSet(probe);
        return;
      }
    }
    m_device = std::make_unique<tsRecordingMeshDevice>();
  }
  ~tsEcoReadingDevice() {
    if (m_device == nullptr) return;
    m_device.reset();
    gxRenderDeviceBase::s_instance = m_previous;
  }
  tsEcoReadingDevice(const tsEcoReadingDevice&) = delete;
  tsEcoReadingDevice& operator=(const tsEcoReadingDevice&) = delete;

 private:
  gxRenderDeviceBase* m_previous;
  std::unique_ptr<tsRecordingMeshDevice> m_device;
};

// While it lives, a texture archive that holds the village undergrowth's two textures by their names, so that
// the bush's and the rock's meshes read them and write their names again.
class tsEcoUndergrowthTextures {
 public:
  tsEcoUndergrowthTextures() : m_bush(0xFF4A7A2Au), m_rock(0xFF7A7670u) {
    m_bush.SetName(tl::kVillageBushTexture);
    m_rock.SetName(tl::kVillageRockTexture);
    m_archive.Add(&m_bush);
    m_archive.Add(&m_rock);
  }

 private:
  tsTextureArchive m_archive;
  gxTexturePS2 m_bush, m_rock;
};

// The quadtree starts afresh, then holds exactly these trees (binary or text form).
inline void tsPlantForest(ecoQuadtree& quadtree, const std::vector<tl::EcoTree>& trees,
                          const tl::EcoForestLayout& layout = {}, bool binary = true) {
  const tl::EcoForestWriter forest(trees, layout);
  ASSERT_EQ(forest.Error(), "");
  ts::SerialiserWriter w(binary);
  forest.WriteQuadtree(w);
  const float thresholds[1] = {0.0f};
  quadtree.Setup(mlVector2D(0.0f, 0.0f), 1.0f, 0, thresholds);
  const tsEcoReadingDevice device;
  ts::SerialiserReader s(w.Bytes(), binary);
  ASSERT_TRUE(quadtree.Serialise(*s));
}


// Queries report the collection's type `type` (it gets a collision sphere), with the sprite's own scale as
// the tree's scale (its master scale undoes the instance scale factor).
inline void tsEcoQueriedType(ecoCollection& collection, int type) {
  ecoObjectTypeInfo& info = collection.GetType(type);
  info.collisionModel = std::make_unique<plCollisionModelSphere>(mlVector3D(0.0f, 0.0f, 1.0f), 0.5f);
  info.masterScale = 1.0f / instanceScaleFactor;
  info.meshScale = 1.0f;
}
