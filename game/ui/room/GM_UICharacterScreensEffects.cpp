/*
 * Drives the bars, the vehicle pictures and the turntable of the character select screen through
 * one gmMovingObjectState per node. StartUp must run first, because it finds the nodes and binds
 * the states to them. Choosing a hero sets the turntable's target and hides the bars; Update
 * counts down a wait, then drops the bars again with the new hero's ratings and picture.
 * m_BarState holds what Update has to do next, and 1 is the one value it acts on.
 */
#include "game/ui/room/GM_UICharacterScreensEffects.h"

#include "foundation/maths/ML_Axis.h"
#include "foundation/maths/ML_Quaternion.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/ui/room/GM_UIRoomModelAccess.h"
#include "graphics/device/GX_Color.h"
#include "graphics/scene/GX_SceneNode.h"

gmUICharacterScreensEffects* gmUICharacterScreensEffects::m_instance = nullptr;

namespace gmUICharacterScreensEffectsImpl {

constexpr const char* c_theAttackBarNodeNames[] = {"A_CH_A_20", "A_CH_A_T",  "A_CH_A_40",
                                                   "A_CH_A_60", "A_CH_A_80", "A_CH_A_100"};
constexpr const char* c_theDefenseBarNodeNames[] = {"A_CH_D_20", "A_CH_D_T",  "A_CH_D_40",
                                                    "A_CH_D_60", "A_CH_D_80", "A_CH_D_100"};
constexpr const char* c_theSpeedBarNodeNames[] = {"A_CH_S_20", "A_CH_S_T",  "A_CH_S_40",
                                                  "A_CH_S_60", "A_CH_S_80", "A_CH_S_100"};
constexpr const char* c_thePowerBarNodeNames[] = {"A_CH_P_20", "A_CH_P_T",  "A_CH_P_40",
                                                  "A_CH_P_60", "A_CH_P_80", "A_CH_P_100"};
constexpr const char* const* c_theBarNodeNames[] = {c_theAttackBarNodeNames, c_theDefenseBarNodeNames,
                                                    c_theSpeedBarNodeNames, c_thePowerBarNodeNames};
constexpr const char* c_theVehicleImages[] = {"A_CHAR_BSK", "A_CHAR_VLC", "A_CHAR_MDX"};
// The vehicle picture of heroes 0 (Valcor), 1 (Brisko) and 2 (Medrix).
constexpr int c_vehicleImageOfCharacter[] = {1, 0, 2};

// Ratings by hero: Valcor, Brisko, Medrix.
constexpr int c_AttackAverage[] = {100, 60, 80};
constexpr int c_DefenceAverage[] = {80, 60, 100};
constexpr int c_SpeedAverage[] = {60, 100, 80};

constexpr int kPowerBar = 3;
constexpr int kCaptionSegment = 1;
constexpr float kBarLift = 15.0f;
constexpr float kBarSpinSpeed = 0.0013f;
constexpr float kTurnSpeed = 0.045f;
// Seconds before each bar's first segment drops: attack last, power first; then 0.05 s a segment.
constexpr float c_barDropDelay[] = {0.3f, 0.2f, 0.1f, 0.0f};
constexpr float kSegmentDelay = 0.05f;
constexpr float kShowWait = 0.5f;
// Segment i is lit from a rating of 20 * i upwards, so the first segment is lit even at 0.
constexpr int kRatingPerSegment = 20;
constexpr gxColor kDim(0.2f, 0.2f, 0.2f, 1.0f);
// Hub turns (and radians) that face heroes 0, 1 and 2 to the camera.
constexpr float c_hubTurn[] = {0.33333f, 0.0f, 0.66666f};
// The same turns in radians, so the two tables must change together: 0.33333 * 6.283185 =
// 2.094374.
constexpr float c_hubRadians[] = {2.0943742f, 0.0f, 4.1887484f};
// Just over half a turn: a larger gap than this is shorter the other way round.
constexpr float kUnwrap = 0.5001f;

void SetUpState(gmMovingObjectState& state, gxSceneNode* node, float dropHeight, float spinSpeed) {
  // The fields are set after Init, so these values hold whatever Init puts there.
  state.Init(node);
  state.m_DropHeight = dropHeight;
  state.m_Spinning = false;
  state.m_SlideSpeed = 0.1f;
  state.m_GrowSpeed = 1.0f;
  state.m_SpinSpeed = spinSpeed;
  state.m_SpinRelativeToParent = false;
  // The target scale keeps the node's own.
  node->SetScale(1.0f);
  state.m_Scale = 1.0f;
  state.m_RestScale = 1.0f;
}

}  // namespace gmUICharacterScreensEffectsImpl

gmUICharacterScreensEffects::gmUICharacterScreensEffects() {
  m_instance = this;
}

gmUICharacterScreensEffects::~gmUICharacterScreensEffects() {
  // A newer instance may have taken the pointer over, and then it must stay.
  if (m_instance == this) m_instance = nullptr;
}

// An index outside 0 to 2 gives the power bar, so callers keep to 0 to 3.
gmUICharacterScreensEffects::Bar& gmUICharacterScreensEffects::GetBar(int bar) {
  switch (bar) {
    case 0:
      return m_AttackBar;
    case 1:
      return m_DefenceBar;
    case 2:
      return m_SpeedBar;
    default:
      return m_PowerBar;
  }
}

int gmUICharacterScreensEffects::GetRating(int bar, unsigned short character) {
  using namespace gmUICharacterScreensEffectsImpl;
  // The tables have three entries, so a hero above 2 must leave before they are indexed.
  if (character > 2) return 0;
  switch (bar) {
    case 0:
      return c_AttackAverage[character];
    case 1:
      return c_DefenceAverage[character];
    case 2:
      return c_SpeedAverage[character];
    default: {
      const gmMetaGameHeliantStaticData* data = gmMetaGame::GetStaticData()->GetHeliantStaticData(character);
      return data != nullptr ? data->m_powerCapacity : 0;
    }
  }
}

void gmUICharacterScreensEffects::StartUp() {
  using namespace gmUICharacterScreensEffectsImpl;
  static constexpr char kUser[] = "gmUICharacterScreensEffects";
  m_BarState = 4;
  m_BarTimer = 0.0f;
  for (int b = 0; b < c_barCount; ++b) {
    Bar& bar = GetBar(b);
    for (int i = 0; i < c_segmentCount; ++i) {
      gxSceneNode* node = gmUIRoomModelAccess::RequireRoomNode(c_theBarNodeNames[b][i], kUser);
      bar.m_Nodes[i] = node;
      gmUIRoomModelAccess::SetTransparent(*node);
      // The node is raised by the same 15 that SetUpState stores as its drop height, so the two
      // must stay equal for a drop to end where the node was placed.
      node->Translate(mlVector3D(0.0f, 0.0f, kBarLift));
      SetUpState(bar.m_States[i], node, kBarLift, kBarSpinSpeed);
    }
    gmUIRoomModelAccess::ApplyScreenTexture(c_theBarNodeNames[b][kCaptionSegment]);
  }
  for (int i = 0; i < c_vehicleImageCount; ++i) {
    gxSceneNode* node = gmUIRoomModelAccess::RequireRoomNode(c_theVehicleImages[i], kUser);
    m_VehicleImages[i] = node;
    gmUIRoomModelAccess::SetTransparent(*node);
    SetUpState(m_VehicleImageStates[i], node, 0.0f, kTurnSpeed);
    m_VehicleImageStates[i].SetColor(gxColorBlack);
  }
  m_Hub = gmUIRoomModelAccess::RequireRoomNode("S_Hub", kUser);
  SetUpState(m_HubState, m_Hub, 0.0f, kTurnSpeed);
  m_Character = 0;
  m_Hub->SetOrientation(mlQuaternion(mlAxis::Z, c_hubRadians[0]));
  // The state's rotation is set along with the node's orientation, so that the next turn is
  // measured from where the hub really stands.
  m_HubState.m_Rotation = c_hubTurn[0];
}

gmMovingObjectState* gmUICharacterScreensEffects::CurrentVehicleImage() {
  using namespace gmUICharacterScreensEffectsImpl;
  if (m_Character > 2) return nullptr;
  return &m_VehicleImageStates[c_vehicleImageOfCharacter[m_Character]];
}

void gmUICharacterScreensEffects::SetState(BarState state) {
  using namespace gmUICharacterScreensEffectsImpl;
  switch (state) {
    case 1:
      for (int b = 0; b < c_barCount; ++b) {
        for (int i = 0; i < c_segmentCount; ++i) {
          // Bars are staggered by the table and segments by 0.05 s: the first power segment starts
          // at once, the last attack segment after 0.3 + 5 * 0.05 = 0.55 s.
          GetBar(b).m_States[i].SlideRingDown(c_barDropDelay[b] + kSegmentDelay * static_cast<float>(i));
        }
      }
      if (gmMovingObjectState* image = CurrentVehicleImage()) image->SetColorShift(gxColorWhite);
      // Moves on from 1, so that Update does not start the drop again on its next call.
      m_BarState = 3;
      break;
    case 2:
    case 3:
      for (int b = 0; b < c_barCount; ++b) {
        for (gmMovingObjectState& segment : GetBar(b).m_States) segment.SetColorShift(gxColorBlack);
      }
      if (gmMovingObjectState* image = CurrentVehicleImage()) image->SetColorShift(gxColorBlack);
      // Both states hide the pieces; 3 also starts the wait after which Update shows them again.
      if (state == 2) {
        m_BarState = 0;
      } else {
        m_BarTimer = kShowWait;
        m_BarState = 1;
      }
      break;
    case 4:
      for (int b = 0; b < c_barCount; ++b) {
        for (gmMovingObjectState& segment : GetBar(b).m_States) segment.SetColor(gxColorWhite);
      }
      break;
    default:
      break;
  }
}

void gmUICharacterScreensEffects::Update(float dt) {
  if (m_BarState == 1) {
    // The drop starts on the update after the timer has run out: with steps of 0.25 s, 0.5 falls
    // to 0.25, then to 0, and the third update drops the bars.
    if (m_BarTimer > 0.0f) {
      m_BarTimer -= dt;
    } else {
      SetState(4);
      SetState(1);
      // Comes last because state 4 has just turned every segment white; the segments above the
      // rating are dimmed over that.
      SetValues();
    }
  }
  for (int b = 0; b < c_barCount; ++b) {
    for (gmMovingObjectState& segment : GetBar(b).m_States) segment.Update(dt);
  }
  for (gmMovingObjectState& image : m_VehicleImageStates) image.Update(dt);
  m_HubState.Update(dt);
}

void gmUICharacterScreensEffects::SetValues() {
  using namespace gmUICharacterScreensEffectsImpl;
  for (int b = 0; b < c_barCount; ++b) {
    const int rating = GetRating(b, m_Character);
    Bar& bar = GetBar(b);
    for (int i = 0; i < c_segmentCount; ++i) {
      // A rating of 60 passes the thresholds 0, 20, 40 and 60, so four segments are white, the
      // caption segment among them, and the last two are dim.
      bar.m_States[i].SetColor(rating >= kRatingPerSegment * i ? gxColorWhite : kDim);
    }
  }
}

void gmUICharacterScreensEffects::SetCharacterFacingCameraInstant(unsigned short character) {
  using namespace gmUICharacterScreensEffectsImpl;
  // Stored even for a hero above 2, who then has ratings of 0 and no vehicle picture, while the
  // hub stays as it stands.
  m_Character = character;
  if (character > 2) return;
  if (m_Hub != nullptr) m_Hub->SetOrientation(mlQuaternion(mlAxis::Z, c_hubRadians[character]));
  m_HubState.m_Rotation = c_hubTurn[character];
}

void gmUICharacterScreensEffects::SetCharacterFacingCamera(unsigned short character) {
  using namespace gmUICharacterScreensEffectsImpl;
  if (character <= 2) {
    float target = 0.0f;
    if (character == 1) {
      // m_HubBase counts whole turns, so that passing between heroes 2 and 1 goes the short way:
      // from 0.6666 the target becomes 1.0, not 0.0.
      if (m_Character == 2) m_HubBase += 1.0f;
      target = m_HubBase;
    } else if (character == 0) {
      target = m_HubBase + 0.333333f;
    } else {
      // The same step backwards: from hero 1 at 1.0 the base falls to 0 and the target is 0.6666,
      // a third of a turn back.
      if (m_Character == 1) m_HubBase -= 1.0f;
      target = m_HubBase + 0.6666f;
    }
    m_HubState.m_Turning = true;
    m_HubState.m_TargetRotation = target;
    // Moving the current rotation by a whole turn keeps its facing and shortens the way. With a
    // base of 1 and a rotation of 0.33333, hero 1's target of 1.0 is 0.66667 away; the rotation
    // becomes 1.33333 and the hub turns back by a third.
    if (target - m_HubState.m_Rotation > kUnwrap) {
      m_HubState.m_Rotation += 1.0f;
    } else if (target - m_HubState.m_Rotation < -kUnwrap) {
      m_HubState.m_Rotation -= 1.0f;
    }
    // Must run before m_Character changes: it darkens the picture of the hero being left, and the
    // later drop lights the new hero's.
    SetState(3);
  }
  m_Character = character;
}
