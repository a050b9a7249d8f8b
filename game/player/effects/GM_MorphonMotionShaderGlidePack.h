// Motion shader 3: the glide pack's wings. The flight states set how far the wings should be out; each frame
// after the animation the wings open toward it at 5/3 a second and fold at 0.5 a second (never below 0.01),
// the glide's start and stop hooks fire as they leave and reach 0.01, and while the prop hangs on the robot
// the wings grow by a smooth step of the deploy, sweep back with speed, the flaps follow the stick and the
// wing tips trail contrails. The prop's nodes are looked for every frame until the prop is there.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "game/player/states/GM_MorphonState.h"

#include <array>

class gxSceneNode;

class gmMorphonMotionShaderGlidePack : public gmMorphonState {
 public:
  enum Node : int { Node_WingL = 0, Node_FlapsL, Node_RudderL, Node_WingR, Node_FlapsR, Node_RudderR, Node_Count };
  static constexpr const char* c_nodeNames[Node_Count] = {"WingL", "FlapsL", "RudderL", "WingR", "FlapsR", "RudderR"};
  static constexpr float c_folded = 0.01f;
  static constexpr float c_openRate = 1.6666666f;
  static constexpr float c_closeRate = 0.5f;
  static constexpr float c_contrailMaximum = 10.0f;
  // The glide's shoot button, held: full contrails.
  static constexpr int c_commandShoot = 60;

  explicit gmMorphonMotionShaderGlidePack(gmMorphonData* data);

  // Finds the prop, its nodes and the wings' radius.
  void Init(gmMorphonData* data);

  gxSceneNode* GetPropNode() const { return m_prop; }
  gxSceneNode* GetNode(int i) const { return m_nodes[i]; }
  float GetDeploy() const { return m_deploy; }
  float GetWingScale() const { return m_wingScale; }
  float GetInverseScale() const { return m_inverseScale; }
  float GetSweep() const { return m_sweep; }
  float GetBaseRadius() const { return m_baseRadius; }
  // The wings' scale at deploy d: 1.9 × (3d² − 2d³).
  static float WingScale(float deploy);

 protected:
  void DoUpdate(gmMorphonData&, float) override {}
  void DoStart(gmMorphonData&) override {}
  void DoStop(gmMorphonData&) override {}
  void DoPostPostUpdate(gmMorphonData& data, float dt) override;

 private:
  gxSceneNode* m_prop = nullptr;
  std::array<gxSceneNode*, Node_Count> m_nodes{};
  std::array<mlQuaternion, Node_Count> m_rest{};
  float m_baseRadius = 1.0f;
  float m_deploy = 0.0f;
  float m_wingScale = 1.0f;
  float m_inverseScale = 1.0f;
  float m_leftFlapMix = 0.5f;
  float m_rightFlapMix = 0.5f;
  float m_sweep = 0.0f;
};
