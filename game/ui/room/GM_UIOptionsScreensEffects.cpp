/*
 * Drives the front-end room's wall of televisions and ping lights. StartUp finds the 26 nodes,
 * makes them transparent and black, and has to run before the other calls, which work on the
 * states it fills. Update steps those states and then runs one flicker timer for each side.
 * SetState switches the flicker on or off by rewriting the timers and chooses what the two large
 * screens show.
 */
#include "game/ui/room/GM_UIOptionsScreensEffects.h"

#include "game/flow/UT_RandomSeed.h"
#include "game/ui/room/GM_UIRoomModelAccess.h"
#include "graphics/device/GX_Color.h"
#include "graphics/scene/GX_SceneNode.h"

gmUIOptionsScreensEffects* gmUIOptionsScreensEffects::m_instance = nullptr;

namespace gmUIOptionsScreensEffectsImpl {

// c_theNodeNames; every one of them is transparent (c_IsTransparent).
constexpr const char* c_theNodeNames[gmUIOptionsScreensEffects::c_nodeCount] = {
    "A_TV_01",     "A_TV_03",     "A_TV_05",     "A_TV_07",     "A_TV_09",     "A_TV_11",     "A_TV_L",
    "A_TV_02",     "A_TV_04",     "A_TV_06",     "A_TV_08",     "A_TV_10",     "A_TV_12",     "A_TV_R",
    "A_Ping_L_01", "A_PING_L_02", "A_PING_L_03", "L_PING_L_04", "A_PING_L_05", "A_PING_L_06", "A_Ping_L_2",
    "A_PING_L_7",  "A_PING_L_8",  "L_PING_L_5",  "A_PING_L_9",  "A_PING_L_10"};

constexpr float kStartTimer = 4.0f;
// Indices follow the name table: 0 to 5 are the left side's small screens, 6 its large one, 7 to
// 12 the right side's small screens, 13 its large one, and 14 to 25 the ping lights.
constexpr int kFirstLeft = 0;
constexpr int kFirstRight = 7;
constexpr int kSmallScreensASide = 6;
constexpr float kMinimumWait = 2.0f;
constexpr float kWaitRange = 4.0f;
// A wait the flicker never reaches: the random screens stop.
constexpr float kNever = 3.4e37f;
constexpr float kSpinSpeed = 0.0013f;

}  // namespace gmUIOptionsScreensEffectsImpl

const char* gmUIOptionsScreensEffects::GetNodeName(int index) {
  using namespace gmUIOptionsScreensEffectsImpl;
  return index >= 0 && index < c_nodeCount ? c_theNodeNames[index] : nullptr;
}

gmUIOptionsScreensEffects::gmUIOptionsScreensEffects() {
  m_instance = this;
}

gmUIOptionsScreensEffects::~gmUIOptionsScreensEffects() {
  if (m_instance == this) m_instance = nullptr;
}

void gmUIOptionsScreensEffects::StartUp() {
  using namespace gmUIOptionsScreensEffectsImpl;
  m_LeftTimer = kStartTimer;
  m_RightTimer = kStartTimer;
  m_LeftLit = kFirstLeft;
  m_RightLit = kFirstRight;
  for (int i = 0; i < c_nodeCount; ++i) {
    // A missing node stops the program in this call, so the result needs no null test.
    gxSceneNode* node = gmUIRoomModelAccess::RequireRoomNode(c_theNodeNames[i], "gmUIOptionsScreensEffects");
    m_Nodes[i] = node;
    gmUIRoomModelAccess::SetTransparent(*node);
    gmMovingObjectState& state = m_States[i];
    state.Init(node);
    state.m_DropHeight = 0.0f;
    state.m_Spinning = false;
    state.m_SlideSpeed = 0.1f;
    state.m_GrowSpeed = 1.0f;
    state.m_SpinSpeed = kSpinSpeed;
    state.m_SpinRelativeToParent = false;
    node->SetScale(1.0f);
    state.m_Scale = 1.0f;
    state.m_RestScale = 1.0f;
    state.SetColor(gxColorBlack);
  }
  gmUIRoomModelAccess::ApplyScreenTexture(c_theNodeNames[c_leftLarge]);
  gmUIRoomModelAccess::ApplyScreenTexture(c_theNodeNames[c_rightLarge]);
  // Texturing may move them; they stay in the transparent display list.
  m_Nodes[c_leftLarge]->SetDisplayListIndex(gmUIRoomModelAccess::c_transparentDisplayList);
  m_Nodes[c_rightLarge]->SetDisplayListIndex(gmUIRoomModelAccess::c_transparentDisplayList);
}

unsigned int gmUIOptionsScreensEffects::Draw() {
  return StepRandomSeed() >> 16;
}

void gmUIOptionsScreensEffects::Flicker(float& timer, int& lit, int first, float dt) {
  using namespace gmUIOptionsScreensEffectsImpl;
  timer -= dt;
  if (timer >= 0.0f) return;
  // The next wait is 2 to 6 seconds: a draw of 0 gives 2, a draw of 65535 gives 6.
  timer = kMinimumWait + kWaitRange * static_cast<float>(Draw()) / 65535.0f;
  m_States[lit].SetColorShift(gxColorBlack);
  // Scales the draw to 0..5: 40000 * 6 / 65536 is 3, so node 3 on the left or node 10 on the
  // right. The old screen is sent to black first, so that a repeat of the same screen still ends
  // on the white request.
  lit = first + static_cast<int>(Draw() * kSmallScreensASide / 65536u);
  m_States[lit].SetColorShift(gxColorWhite);
}

void gmUIOptionsScreensEffects::Update(float dt) {
  using namespace gmUIOptionsScreensEffectsImpl;
  for (gmMovingObjectState& state : m_States) state.Update(dt);
  Flicker(m_LeftTimer, m_LeftLit, kFirstLeft, dt);
  Flicker(m_RightTimer, m_RightLit, kFirstRight, dt);
}

void gmUIOptionsScreensEffects::SetState(OptionScreensState state) {
  using namespace gmUIOptionsScreensEffectsImpl;
  if (state < 0 || state > 2) return;
  if (state == 0) {
    m_States[c_leftLarge].SetColor(gxColorBlack);
    m_States[c_rightLarge].SetColor(gxColorBlack);
  }
  for (gmMovingObjectState& s : m_States) s.SetColorShift(gxColorBlack);
  if (state == 0) {
    // A timer at zero falls below it on the next update with a positive dt, so both sides pick a
    // new screen at once.
    m_LeftTimer = 0.0f;
    m_RightTimer = 0.0f;
    return;
  }
  // Frame times are far too small to change a float of this size, so the timers stay put until
  // they are set again.
  m_LeftTimer = kNever;
  m_RightTimer = kNever;
  for (int large : {c_leftLarge, c_rightLarge}) {
    gmMovingObjectState& screen = m_States[large];
    if (state == 1) {
      // Black is both start and target, so the shift passes through no other colour.
      screen.m_StartColor = gxColorBlack;
      screen.m_TargetColor = gxColorBlack;
      screen.m_ColorShifting = true;
    } else {
      screen.SetColorShift(gxColorWhite);
    }
  }
}
