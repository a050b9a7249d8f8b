// The level's occlusion culling: its mode (0 off, 1 the occlusion map's occluders) and the invisible
// occluders the level names.
// Stand-in: it keeps the mode and the occluders but culls nothing yet.
#pragma once
#include <vector>

class gxSceneNode;

class gmOcclusionManager {
 public:
  static void Startup();
  static void Shutdown();
  static gmOcclusionManager* GetInstance() { return s_instance; }

  static void SetMode(int mode) { s_mode = mode; }
  static int GetMode() { return s_mode; }
  void SetMagicInvisibleOccluders(const std::vector<gxSceneNode*>& occluders) { m_occluders = occluders; }
  const std::vector<gxSceneNode*>& GetMagicInvisibleOccluders() const { return m_occluders; }

 private:
  std::vector<gxSceneNode*> m_occluders;
  static gmOcclusionManager* s_instance;
  static int s_mode;
};
