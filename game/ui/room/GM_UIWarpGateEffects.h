// The warp gate of the front-end room: its two halves swing open or shut, its rings spin, its glows fade in
// once the gate is almost open, and the three warp tunnel layers scroll behind it.
#pragma once

class gxSceneNode;
class gmUIWarpTunnelOneController;
class gmUIWarpTunnelTwoController;
class gmUIWarpTunnelThreeController;

class gmUIWarpGateEffects {
 public:
  static constexpr int c_nodeCount = 11;
  static constexpr int c_upperHalf = 6;
  static constexpr int c_lowerHalf = 7;
  static constexpr int c_levelRing = 8;
  // 0 closing or closed, 1 opening or open.
  using WarpGateState = int;

  gmUIWarpGateEffects();
  ~gmUIWarpGateEffects();
  gmUIWarpGateEffects(const gmUIWarpGateEffects&) = delete;
  gmUIWarpGateEffects& operator=(const gmUIWarpGateEffects&) = delete;
  static gmUIWarpGateEffects* GetInstance() { return m_instance; }

  // The gate's nodes must be in the room and the three tunnels among the UI models: a missing one stops the
  // program naming it.
  void StartUp();
  void Update(float dt);
  // Stored; the gate moves on the following updates.
  void SetState(WarpGateState state) { m_State = state; }
  // Deletes the tunnel controllers.
  void Shutdown();

  static const char* GetNodeName(int index);

  gxSceneNode* m_Nodes[c_nodeCount] = {};
  WarpGateState m_State = 0;
  float m_OpenAmount = 0.0f;
  float m_ShownOpenAmount = 0.0f;
  float m_OpenSpeed = 0.75f;
  gmUIWarpTunnelOneController* m_TunnelOne = nullptr;
  gmUIWarpTunnelTwoController* m_TunnelTwo = nullptr;
  gmUIWarpTunnelThreeController* m_TunnelThree = nullptr;

 private:
  void OrientHalves();

  static gmUIWarpGateEffects* m_instance;
};
