// The motion of one node of the front-end room: rings that spin, drop into place, slide away, turn, grow,
// change colour and fade. The room's effect controllers own one state per named node, start motions through
// the operations below and call Update once a frame; the ring screens read and set some fields directly.
// Rotations are in turns (1.0 is a full turn) about the room's z axis, which points up. Per-update
// fractions are fixed per frame; delays, pauses and colour progress are in seconds.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"

class gxSceneNode;
class gxTexture;

class gmMovingObjectState {
 public:
  // Remaining rotation (turns) below which GetRotationToGo is a fraction of half a turn.
  static constexpr float c_halfTurn = 0.5f;
  // A slide this close to its target ends on it.
  static constexpr float c_slideEndDistance = 0.01f;
  // A drop this close to its end starts the turn that waits for it.
  static constexpr float c_turnAfterDropDistance = 3.0f;
  static constexpr float c_turnEnd = 0.0001f;
  static constexpr float c_slideAfterTurn = 0.1f;
  static constexpr float c_growEnd = 0.001f;
  // Colour progress per second of a shift or a fade, and of the pulse.
  static constexpr float c_colorShiftRate = 2.5f;
  static constexpr float c_colorPulseRate = 1.5f;
  // The spin pause after a fade-out ends in a new drop.
  static constexpr float c_dropSpinPause = 2.3f;
  // A fade-out starting near its target grows to this scale.
  static constexpr float c_fadeGrowScale = 3.0f;
  // Radians a node spinning about its own y axis turns per update.
  static constexpr float c_parentRelativeStep = 0.01f;
  static constexpr float c_noRestRotation = -1.0f;
  // The additive pixel blend of the colour and texture operations.
  static constexpr int c_additiveBlend = 4;

  gmMovingObjectState();

  // Takes the node's place and scale as its rest (none: the origin and 1.0); rotations and delay to 0.
  void Init(gxSceneNode* node);
  void Update(float dt);

  // At once at the dropped position (rest lowered by the drop heights), not sliding.
  void SetRingDown();
  // From rest down to the dropped position after `delay` seconds (0 keeps the delay as it was reset).
  void SlideRingDown(float delay);
  // From wherever it is back to rest; a running fade-out-then-drop-in then ends without dropping.
  void SlideRingUp(float delay);
  // From rest down, turned to `rotation`, turning on to `targetRotation` once near the end of the drop.
  void DropAndSpin(float rotation, float targetRotation, float delay);
  // Settles: slides down at once with the spin paused for `pause` seconds.
  void DropStopSpin(float pause);
  void TurnRing(float rotation);
  // The remaining rotation as a fraction of half a turn, at most 1.0.
  float GetRotationToGo() const;
  void FadeAndGrowOutThenSlideUp(float targetScale);
  void FadeAndGrowOutThenDropIn();
  // From the node's first element's diffuse colour to `color`, keeping the progress already made.
  void SetColorShift(gxColor color);
  // A plain material of that diffuse colour, additively blended, on the node's own surfaces (not its
  // children's); m_Color is left as it was.
  void SetColor(gxColor color);
  // Stage 0 of every surface in the node's whole tree, additively blended.
  void SetTexture(gxTexture* texture);

  gxSceneNode* m_Node = nullptr;
  mlVector3D m_Position{0.0f, 0.0f, 0.0f};
  mlVector3D m_TargetPosition{0.0f, 0.0f, 0.0f};
  mlVector3D m_RestPosition{0.0f, 0.0f, 0.0f};
  float m_Scale = 1.0f;
  float m_TargetScale = 1.0f;
  float m_RestScale = 1.0f;
  float m_Rotation = 0.0f;
  float m_TargetRotation = 0.0f;
  // Owners set a colour before the first colour motion; white until then.
  gxColor m_Color{1.0f, 1.0f, 1.0f, 1.0f};
  gxColor m_TargetColor{1.0f, 1.0f, 1.0f, 1.0f};
  gxColor m_StartColor{1.0f, 1.0f, 1.0f, 1.0f};
  float m_ColorProgress = 0.0f;
  bool m_PulseRising = true;
  float m_SlideSpeed = 0.1f;
  float m_GrowSpeed = 0.13f;
  float m_SpinSpeed = 0.0015f;
  float m_DropHeight = 0.0f;
  float m_ExtraDropHeight = 0.0f;
  bool m_Spinning = false;
  bool m_SpinRelativeToParent = false;
  bool m_Sliding = false;
  bool m_GrowThenReset = false;
  bool m_Growing = false;
  bool m_Turning = false;
  bool m_ColorShifting = false;
  bool m_FadeOutThenDropIn = false;
  bool m_FadeOutThenSlideUp = false;
  bool m_ColorPulsing = false;
  bool m_TurnAfterDrop = false;
  bool m_SlideAfterTurn = false;
  bool m_SkipNextDrop = false;
  float m_Delay = 0.0f;
  float m_SpinPause = 0.0f;
  float m_RestRotation = c_noRestRotation;
  bool m_Settled = false;

 private:
  void ResetToRest();
  void SlideBetween(const mlVector3D& from, const mlVector3D& to);
  mlVector3D DroppedPosition() const;
  // Counts the shared delay down; true while the step must wait.
  bool Waiting(float dt);
  gxColor Interpolated() const;
  void MoveNode();
  void TurnNode();
  void ScaleNode();
};
