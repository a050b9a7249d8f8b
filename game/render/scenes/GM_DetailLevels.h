// The view distance of every scene detail level: the level's environment fills it, incidental objects read it
// when they cull. After start-up every level is unlimited (the camera's clip range applies) with distance 0.
#pragma once

class gmDetailLevels {
 public:
  struct ViewDistance {
    bool unlimited = true;
    float distance = 0.0f;
  };

  static void Startup();
  static void Shutdown();
  static gmDetailLevels* GetInstance() { return s_instance; }

  // The entry of a detail level (below gxSceneNode::GetDetailLevelCount), for reading and writing. A level
  // outside the table is fatal.
  ViewDistance& GetViewDistance(unsigned int level);
  const ViewDistance& GetViewDistance(unsigned int level) const;

 private:
  gmDetailLevels();
  ~gmDetailLevels();

  ViewDistance* m_viewDistances;
  static gmDetailLevels* s_instance;
};
