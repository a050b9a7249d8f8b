// Motion shader 4: the jet pack's thrusters. Each frame after the animation a master spring follows the
// powered glide's thrust and six thruster springs swing the prop's nodes about their Y axes by thrust and
// move stick; while the prop hangs on the robot, its four engines report their places to the effects. The
// prop's nodes are looked for every frame until the prop is there.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/UT_Spring.h"
#include "game/player/states/GM_MorphonState.h"

#include <array>
#include <memory>

class gxSceneNode;

class gmMorphonMotionShaderJetpack : public gmMorphonState {
 public:
  static constexpr int c_thrusterCount = 6;
  static constexpr int c_engineCount = 4;
  // The prop model's nodes, in the order of the targets below (the names are the model's, as they stand).
  static constexpr const char* c_nodeNames[c_thrusterCount] = {"maneuverthrust_R", "Engine_R",
                                                               "maneuverthrust_R6", "Engine_R6",
                                                               "Stasbilizer_R",    "Stasbilizer_R6"};

  explicit gmMorphonMotionShaderJetpack(gmMorphonData* data);
  ~gmMorphonMotionShaderJetpack() override;

  // Finds the prop and its nodes; without a prop every node and spring is cleared.
  void Init(gmMorphonData* data);

  gxSceneNode* GetPropNode() const { return m_prop; }
  gxSceneNode* GetThrusterNode(int i) const { return m_nodes[i]; }
  const utSpring* GetMasterSpring() const { return m_master.get(); }
  const utSpring* GetThrusterSpring(int i) const { return m_springs[i].get(); }
  // The target of thruster i for master value s and stick (x, y), in radians.
  static float ThrusterTarget(int i, float s, float x, float y);

 protected:
  void DoUpdate(gmMorphonData&, float) override {}
  void DoStart(gmMorphonData&) override {}
  void DoStop(gmMorphonData&) override {}
  void DoPostPostUpdate(gmMorphonData& data, float dt) override;

 private:
  gxSceneNode* m_prop = nullptr;
  std::array<gxSceneNode*, c_thrusterCount> m_nodes{};
  std::array<mlQuaternion, c_thrusterCount> m_rest{};
  std::unique_ptr<utSpring> m_master;
  std::array<std::unique_ptr<utSpring>, c_thrusterCount> m_springs;
};
