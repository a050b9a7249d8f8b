// The render-effect switcher of one creature. While the scene is culled it catches the creature's drawable nodes
// in a sub-list of the creature-effects list and files that sub-list into the phases in which its current
// effect draws; while the list is drawn it sets the effect's shader values before each of its entries and puts
// the lighting back afterwards. The creature asks for an effect every frame (SetEffect) and steps it (Update):
// some effects switch on at once, the timed ones play out before the switcher follows the request. It also
// shades the creature darker in the level's or a tree's shadow, fades creatures with distance while the
// energy-sensor view is on, and for the player builds the warp tunnel around an opening gate; the teleport
// draws two rings of growing spheres round the creature.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "game/effects/creature/GM_CreatureEffect.h"
#include "graphics/device/GX_Color.h"
#include "graphics/scene/GX_SceneStateSwitcher.h"

class gmDisplayList_CreatureEffects;
struct gmStealthSuitParameters;

class gmCreatureEffectSwitcher : public gxSceneStateSwitcher {
 public:
  static constexpr int c_effectNone = CreatureEffect_None;
  static constexpr int c_effectStealth = CreatureEffect_StealthSuit;

  // The electric shocks of effects 4, 20 (state A) and 15 (state D).
  struct ShockState {
    float duration = 2.0f;
    float speedU = 0.421875f;
    float speedV = -0.609375f;
    float offsetU = 0.0f;
    float offsetV = 0.0f;
    float remaining = 0.0f;
    float intensity = 1.0f;
  };
  // The ragdoll glow of effect 16 (state B).
  struct GlowState {
    float duration = 5.0f;
    float remaining = 0.0f;
    float remainingFraction = 1.0f;
    float expansion = 0.0f;
  };
  // The electro field of effect 14 (state C).
  struct FieldState {
    enum Phase : int { FadingIn = 0, On = 1, FadingOut = 2, Off = 3 };
    float fadeInTime = 0.2f;
    float fadeOutTime = 0.8f;
    float speedU = 0.01f;
    float speedV = 0.03f;
    float offsetU = 0.0f;
    float offsetV = 0.0f;
    float timer = 0.0f;
    int phase = Off;
  };
  // The sea boss's hit (state E, effect 18) and slap (state F, effect 19).
  struct BossState {
    float duration = 1.0f;
    float expansionStart = 0.01f;
    float expansionEnd = 2.0f;
    float remaining = 0.0f;
  };
  // The main light state as it was before a drawing.
  struct SavedLight {
    mlVector4D rows[3];
    gxColor ambient;
    gxColor diffuse;
    float ambientIntensity = 0.0f;
    float diffuseIntensity = 0.0f;
  };

  static constexpr unsigned int c_flagPlayer = 1u;
  static constexpr unsigned int c_flagPhaseByDisplayList = 2u;

  // Shadow lighting and distance fade.
  static constexpr float c_transitionStepSize = 0.15f;
  static constexpr float c_shadowRangeCreature = 6.0f;
  static constexpr float c_shadowRangePlayer = 30.0f;
  static constexpr float c_sensorFadeStart = 10000.0f;
  static constexpr float c_sensorFadeRange = 40000.0f;
  static constexpr float c_smallestVisibleFade = 0.01f;
  // Warp tunnel and teleport.
  static constexpr float c_tunnelHeight = 7.0f;
  static constexpr float c_tunnelSideOffset = 0.01f;
  static constexpr float c_quarterTurn = 1.5708f;
  static constexpr int c_teleportEffectFrameCount = 80;
  static constexpr int c_sphereCount = 10;
  // The entries' indices of the tunnel's passes.
  static constexpr int c_passTunnelA1 = -90;
  static constexpr int c_passTunnelA2 = -91;
  static constexpr int c_passTunnelA3 = -92;
  static constexpr int c_passUnused = -93;
  static constexpr int c_passPlayerInTunnel = -94;
  static constexpr int c_passClearDepth = -95;
  static constexpr int c_passTunnelRing = -96;
  // The creature-effects manager's state blocks that serve as the tunnel's three textures.
  static constexpr int c_tunnelTextureBlocks[3] = {9, 10, 11};

  // Over the creature's node (null: no node, the origin, no fade).
  explicit gmCreatureEffectSwitcher(gxSceneNode* creatureNode = nullptr);
  ~gmCreatureEffectSwitcher() override;
  gmCreatureEffectSwitcher(const gmCreatureEffectSwitcher&) = delete;
  gmCreatureEffectSwitcher& operator=(const gmCreatureEffectSwitcher&) = delete;

  void SetEffect(int effect);
  // One frame of the current effect.
  void Update() override;
  // The requested and the current effect.
  int GetEffect() const { return m_requestedEffect; }
  int GetCurrentEffect() const { return m_currentEffect; }
  int GetFrameCounter() const { return m_frameCounter; }

  // Brackets the subtree's cull between the two counts.
  void Cull() override;
  void PreTreeCullCount() override;
  void PostTreeCullCount() override;
  // Files the creature's sub-list (and the effect's own sub-lists) into the effects list's phases.
  void BuildEffect(unsigned short subList);
  // Around each entry this switcher added, with the entry's index.
  virtual void PreRender(int phase, int index);
  virtual void PostRender(int phase, int index);

  // The strength of the creature's ground shadow, 0 to 1.
  float GetShadowIntensity() const;

  // The shade lighting of one drawing (saves the main light state first).
  void PreRender_Lighting();
  // Whether the creature is drawn at its distance, setting its fade.
  bool AdjustEffectsForFade();
  // The settings of one tunnel pass; false for an index that is no pass.
  bool PreRender_WarpTunnel(int phase, int index);
  // Where the tunnel stands for a gate (its position and rotation), a camera and the gate's open fraction: the
  // models' position and orientation (a quarter turn about Z towards the camera's side), the ring's offset
  // (subtracted from the position) and the scale of the ring and the cap.
  struct TunnelPlacement {
    mlVector3D position;
    mlQuaternion rotation;
    mlVector3D ringOffset;
    float scale;
    bool positiveTurn;
  };
  static TunnelPlacement PlaceTunnel(const mlVector3D& gatePosition, const mlQuaternion& gateRotation,
                                     const mlVector3D& camera, float openFraction);
  // The teleport spheres' scale and the centre of ring member i of ring a (a = p - 0.2 or p).
  static float TeleportSphereScale(float p);
  static mlVector3D TeleportSpherePosition(const mlVector3D& centre, float a, int i);

  void SetMotionVector(const mlVector3D& motion) { m_motionVector = motion; }
  const mlVector3D& GetMotionVector() const { return m_motionVector; }
  // The longest the motion blur's trail may be drawn.
  void SetMotionBlurMaxTrailLength(float length) { m_motionBlurMaxTrailLength = length; }
  float GetMotionBlurMaxTrailLength() const { return m_motionBlurMaxTrailLength; }
  void SetStealthParameters(gmStealthSuitParameters* parameters) { m_stealth = parameters; }
  gmStealthSuitParameters* GetStealthParameters() const { return m_stealth; }
  void SetPlayer(bool player) { SetFlag(c_flagPlayer, player); }
  bool IsPlayer() const { return (m_flags & c_flagPlayer) != 0; }
  void SetPhaseByDisplayList(bool on) { SetFlag(c_flagPhaseByDisplayList, on); }
  void SetDrawInTunnel(bool draw) { m_drawInTunnel = draw; }
  void SetDrawDuringWarp(bool draw) { m_drawDuringWarp = draw; }
  void SetFade(float fade) { m_fade = fade; }
  float GetFade() const { return m_fade; }
  void SetRenderStateBlockIndex(int index) { m_renderStateBlockIndex = index; }
  void SetCreatureNode(gxSceneNode* node) { m_creatureNode = node; }
  gxSceneNode* GetCreatureNode() const { return m_creatureNode; }
  float GetShadowBlend() const { return m_shadowBlend; }
  bool IsInShadow() const { return m_inShadow; }
  const ShockState& GetStateA() const { return *m_stateA; }
  const GlowState& GetStateB() const { return *m_stateB; }
  const FieldState& GetStateC() const { return *m_stateC; }
  const ShockState& GetStateD() const { return *m_stateD; }
  const BossState& GetStateE() const { return *m_stateE; }
  const BossState& GetStateF() const { return *m_stateF; }
  // The list the creature was culled into this frame (null when effects were off or the walk had none).
  gmDisplayList_CreatureEffects* GetCaptureList() const { return m_effectsList; }

  // Energy-sensor view: every creature draws with code 6 and fades with distance.
  static void VitrionSensorOverride(bool on) { s_vitrionSensorOverride = on; }
  static bool s_vitrionSensorOverride;
  // Off: no sub-lists and no effects (the shadow manager draws creatures into its surface so).
  static bool s_effectsEnabled;
  // Non-player creatures whose sub-list holds fewer than 3 nodes are not drawn.
  static bool skipEmptyStuff;

 private:
  void SetFlag(unsigned int flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
  void TickShock(ShockState& state);
  void PreRender_StealthSuit();
  void PreRender_MotionBlur(int index);
  void PreRender_Shock(int index, const ShockState& state, int code);
  void PreRender_Boss(int index, const BossState& state, int code);
  void BuildEffect_WarpTunnel(unsigned short subList);
  void BuildEffect_Teleport(unsigned short subList);
  bool InShadowOfVegetation(const mlVector3D& position) const;
  mlVector3D CreaturePosition() const;
  void SetCode(int code);
  void SetEffectAlpha(float alpha);

  SavedLight m_savedLight;
  bool m_lightSaved = false;
  float m_shadowBlend = 0.0f;
  bool m_inShadow = false;
  ShockState* m_stateA;
  GlowState* m_stateB;
  mlVector3D m_motionVector = mlVector3DZero;
  gxColor m_motionBlurStartColour{1.0f, 1.0f, 1.0f, 1.0f};
  gxColor m_motionBlurEndColour{1.0f, 1.0f, 1.0f, 0.0f};
  float m_motionBlurMaxTrailLength = 2.0f;
  gmStealthSuitParameters* m_stealth;
  float m_fade = 0.5f;
  FieldState* m_stateC;
  ShockState* m_stateD;
  BossState* m_stateE;
  BossState* m_stateF;
  gxSceneNode* m_creatureNode;
  gmDisplayList_CreatureEffects* m_effectsList = nullptr;
  int m_frameCounter = 0;
  int m_currentEffect = CreatureEffect_None;
  int m_requestedEffect = CreatureEffect_None;
  int m_renderStateBlockIndex = 0;
  unsigned int m_flags = 0;
  bool m_drawInTunnel = false;
  bool m_drawDuringWarp = false;
};
