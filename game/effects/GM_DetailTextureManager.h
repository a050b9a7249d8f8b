// The level's detail textures: one entry per detail-texture material assignment, in gathering order, each with
// its fade distances and the state block compiled for its texture once the static scene's texture group is
// placed. The static scene draws a marked element a second time with its entry's block, the detail showing
// fully up close and fading out between a third of the fade end and the fade end. The game makes the manager
// at start-up; while it lives it is the static scene's source of detail textures.
#pragma once
#include "game/render/scenes/GM_StaticSceneSplatSources.h"

#include <vector>

class gxTexture;
class gxTextureGroup;
class gxTextureGroupRegion;

class gmDetailTextureManager : public gmStaticSceneSplatSources::DetailTextures {
 public:
  // An element's user type keeps the detail index in its upper five bits.
  static constexpr int c_maxDetails = 32;

  // The static scene's entry: fog near is the fade start (a third of the fade end), fog far the fade end, the
  // block the one CompileStateBlocks made (null until then).
  struct Data : gmStaticSceneSplatSources::DetailTexture {
    gxTexture* texture = nullptr;
    float GetFadeStart() const { return fogNear; }
    float GetFadeEnd() const { return fogFar; }
  };

  // Empty, largest fade end 0; becomes the instance and the static scene's detail-texture source.
  gmDetailTextureManager();
  ~gmDetailTextureManager() override;
  gmDetailTextureManager(const gmDetailTextureManager&) = delete;
  gmDetailTextureManager& operator=(const gmDetailTextureManager&) = delete;

  // Appends an entry fading out at `fadeEnd` and returns its index. A 33rd entry stops the program naming the
  // database it came from: its index would not fit in an element's user type.
  int AddDetail(float fadeEnd, gxTexture* texture, const char* database);

  // Binds each entry's texture with source-alpha blending, texture blend 0 and repeating texture coordinates
  // and records that state into a new block, inside a compile of the group's region.
  void CompileStateBlocks(gxTextureGroup* group, gxTextureGroupRegion* region);

  // The largest fade end of all entries: the static scene looks for detail textures on nodes that close.
  float GetDetailDistance() const override { return m_largestFadeEnd; }
  bool IsEnabled() const override { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  int GetDetailCount() const override { return static_cast<int>(m_details.size()); }
  const Data& GetDetail(int index) const override { return m_details[static_cast<std::size_t>(index)]; }

  static gmDetailTextureManager* s_instance;

 private:
  std::vector<Data> m_details;
  float m_largestFadeEnd = 0.0f;
  bool m_enabled = true;
};
