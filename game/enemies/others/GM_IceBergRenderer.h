// The one scene node that draws every iceberg of the level: it holds one model and one collision mesh for each
// of the three visual types and, while it is culled, culls the model of each registered berg at that berg's
// transform, so any number of bergs adds no scene nodes. The level manager has it capture its textures into
// the incidental partition's group and compile its state blocks.
#pragma once
#include "game/enemies/others/GM_CreatureIceBerg.h"
#include "game/flow/level/GM_IncidentalTextureClient.h"
#include "graphics/scene/GX_SceneNode.h"

#include <vector>

class plCollisionModelMesh;

class gmIceBergRenderer : public gxSceneNode, public gmIncidentalTextureClient {
 public:
  static constexpr int c_typeCount = gmCreatureIceBerg::VisualType_Count;
  static constexpr const char* c_bergScenes[c_typeCount] = {"miscellaneous/Iceberg/Icebergs_01",
                                                           "miscellaneous/Iceberg/iceberg_02",
                                                           "miscellaneous/Iceberg/iceberg_03"};
  static constexpr const char* c_collisionFormat = "animation/%s_Collision.bin";
  static constexpr int c_modelFlags = 0x414;
  static constexpr int c_displayList = 14;
  static constexpr int c_stateBlockDisplayList = 28;
  static constexpr unsigned int c_optimiseFlags = 0x180;
  static constexpr unsigned int c_meshSurfaceFlag = 0x10000;
  static constexpr unsigned int c_meshElementAttribute = 0x20000;

  // Loads the three models (a missing one is none) and the three collision meshes (a missing or damaged
  // file stops the program, naming it); becomes the instance and the level's incidental texture client.
  gmIceBergRenderer();
  // Clears the instance; deletes the collision meshes it made. The models belong to the model archive.
  ~gmIceBergRenderer() override;

  static gmIceBergRenderer* GetInstance() { return s_instance; }

  void RegisterIceBerg(gmCreatureIceBerg* berg);
  // A berg that is destroyed leaves the register.
  void UnregisterIceBerg(gmCreatureIceBerg* berg);
  const std::vector<gmCreatureIceBerg*>& GetRegister() const { return m_register; }
  plCollisionModelMesh* GetIceBergCollisionModel(gmCreatureIceBerg::VisualType type) const;
  gxSceneNode* GetModel(int type) const { return type >= 0 && type < c_typeCount ? m_models[type] : nullptr; }
  // For tests and tools: the model a type draws (the renderer does not own it).
  void SetModel(int type, gxSceneNode* model) { m_models[type] = model; }

  // The bergs' models, then the node itself.
  void Cull() override;
  // Each registered berg's model culled at the berg's transform, in register order.
  void CullBergs();
  void CaptureTextures(gxTextureGroup* group) override;
  void CompileStateBlocks(gxTextureGroup* group, gxTextureGroupRegion* region) override;

  // The directory ("animation/" and the path up to its last separator) and name of a scene path.
  static void SplitScenePath(const char* path, qorString& directory, qorString& name);

 private:
  std::vector<gmCreatureIceBerg*> m_register;
  gxSceneNode* m_models[c_typeCount] = {};
  plCollisionModelMesh* m_collision[c_typeCount] = {};
  static gmIceBergRenderer* s_instance;
};
