// The detail textures of the level, with their compiled render state blocks, looked up by index.
// Stand-in: it holds no detail texture yet; compiling its blocks changes nothing.
#pragma once

class gmDetailTextureManager {
 public:
  gmDetailTextureManager();
  ~gmDetailTextureManager();
  gmDetailTextureManager(const gmDetailTextureManager&) = delete;
  gmDetailTextureManager& operator=(const gmDetailTextureManager&) = delete;

  void CompileStateBlocks(void* group, int region);

  static gmDetailTextureManager* s_instance;
};
