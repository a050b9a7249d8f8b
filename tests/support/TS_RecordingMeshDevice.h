// The recording device grown for mesh tests: it makes real vertex sets (arrays with the console's strides:
// 16 bytes for positions, normals and colours, 4 for intensities, 8 per texture stage), geometry sets that
// remember what they were built from, and state blocks that snapshot the textures, palettes, render states
// and material current when they are recorded. Also a texture with palettes and a texture archive.
#pragma once
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/device/GX_TextureArchive.h"
#include "graphics/scene/GX_GeometrySet.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_VertexSet.h"

#include <map>
#include <string>
#include <vector>

// A named texture with palettes whose active palette tests can read.
class tsTexture : public gxTexture {
 public:
  explicit tsTexture(const char* name, int palettes = 1, int alphaBits = 0);
  int GetPaletteCount() const override { return m_palettes; }
  void SetActivePalette(int palette) override;
  int GetActivePalette() const override { return m_active; }
  // Every palette made active, in order.
  std::vector<int> paletteHistory;

 private:
  int m_palettes;
  int m_active = 0;
};

// The texture archive while it lives: textures by name.
class tsTextureArchive : public gxTextureArchive {
 public:
  tsTextureArchive();
  ~tsTextureArchive() override;
  void Add(gxTexture* texture);
  gxTexture* GetTexture(const char* name) override;

 private:
  std::map<std::string, gxTexture*> m_textures;
};

class tsGeometrySet : public gxGeometrySet {
 public:
  void GetDescription(gxGeometryDescription& description) override;
  int GetVertexCount() const override { return vertexCount; }

  gxVertexSet* vertexSet = nullptr;
  gxGeometrySetInfo info = {};
  // The face set's triangles as a list, and its strip vertex count.
  std::vector<int> triangles;
  int vertexCount = 0;
};

// What a state block holds: the device state when it was recorded.
struct tsStateBlock {
  const gxTexture* texture[2] = {nullptr, nullptr};
  int palette[2] = {0, 0};
  // Pixel blend, texture blend and texture clamp per stage.
  int pixelBlend[2] = {0, 0};
  int textureBlend[2] = {0, 0};
  int textureClamp[2] = {0, 0};
  gxMaterial material;
  bool recorded = false;
  gxGeometrySet* geometrySet = nullptr;
};

class tsRecordingMeshDevice : public tsRecordingDevice {
 public:
  // False: CreateStateBlock gives null, as a device whose state blocks are disabled.
  bool stateBlocksEnabled = true;
  // OptimiseStateBlock's answer.
  bool optimiseStateBlockAnswer = true;
  // False: CreateVertexSet gives null, as the game's base device.
  bool vertexSetsEnabled = true;
  // The state blocks alive.
  int liveStateBlocks = 0;

  gxVertexSet* CreateVertexSet(int vertexCount, unsigned int componentFlags) override;
  void DeleteVertexSet(gxVertexSet* vertexSet) override;
  gxGeometrySet* CreateGeometrySet(gxVertexSet& vertexSet, gxFaceSet& faceSet, const gxGeometrySetInfo& info) override;
  void DeleteGeometrySet(gxGeometrySet* geometrySet) override;
  void* CreateStateBlock() override;
  void DeleteStateBlock(void* stateBlock) override;
  void* CloneStateBlock(void* stateBlock) override;
  void GetStateBlock(void* stateBlock) override;
  void ApplyGeometrySetToStateBlock(void* stateBlock, gxGeometrySet* geometrySet) override;
  int OptimiseStateBlock(void* previous, void* next) override;
  void SetMaterial(const gxMaterial& material) override;
  void SetRenderState(gxRenderState state, int value) override;

 private:
  gxMaterial m_material;
  int m_stage = 0;
  std::map<int, int> m_states[2];
};
