/*
 * Moves, turns, scales and recolours one scene node. The operations mostly record start values,
 * targets and flags, and some place the node at once; Update then runs ten steps in a fixed order,
 * each under its own flag, so that several motions can run together. Slides, turns and growth
 * cover a fixed fraction of the remaining gap per call, while colour motions advance by dt. One
 * delay is shared by the slide, turn and grow-then-reset steps, and one colour progress by the
 * shift, the pulse and both fades, so starting one motion can affect another.
 */
#include "game/ui/GM_MovingObjectState.h"

#include "foundation/maths/ML_Axis.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/device/GX_Material.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_MeshSurfaceUtil.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "graphics/scene/GX_VisitorApplyMaterial.h"
#include "graphics/scene/GX_VisitorApplyPixelBlend.h"
#include "graphics/scene/GX_VisitorApplyTexture.h"
#include "graphics/scene/GX_VisitorForEachElement.h"
#include "graphics/scene/GX_VisitorForEachMeshSurface.h"
#include "graphics/scene/GX_VisitorForEachNodeInTree.h"
#include "graphics/scene/GX_VisitorForEachSurfaceProperties.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTurnRadians = 6.2831855f;

// Closes `value` on `target` by `rate` of the way a call; within `end` of it, it is put there and true comes back.
bool CloseIn(float& value, float target, float rate, float end) {
  const float toGo = target - value;
  if (toGo > -end && toGo < end) {
    value = target;
    return true;
  }
  // From 1.0 towards 3.0 at rate 0.13 the first call gives 1.26 and the next about 1.486: the gap
  // shrinks but would not close by itself, hence the snap above.
  value += rate * toGo;
  return false;
}

gxColor LerpColor(const gxColor& from, const gxColor& to, float t) {
  return gxColor(from.r + t * (to.r - from.r), from.g + t * (to.g - from.g), from.b + t * (to.b - from.b),
                 from.a + t * (to.a - from.a));
}

// Runs a surface-properties visitor over the node's own mesh surface, or over its whole tree.
void VisitNodeSurfaces(gxSceneNode& node, const gxVisitor_SurfaceProperties& visitor, bool wholeTree) {
  // The visitors nest from the inside out: a mesh surface hands on its elements, and an element
  // its surface properties, to the visitor passed in.
  const gxVisitor_ForEachSurfaceProperties properties(visitor);
  const gxVisitor_ForEachElement elements(properties);
  const gxVisitor_ForEachMeshSurface surfaces(elements);
  if (wholeTree) {
    gxVisitor_ForEachNodeInTree(surfaces).Visit(node);
  } else {
    surfaces.Visit(node);
  }
}

}  // namespace

gmMovingObjectState::gmMovingObjectState() = default;

// A null node leaves the node, places and scales as they were and clears only the rotations and
// the delay. Motion flags are not touched in either case.
void gmMovingObjectState::Init(gxSceneNode* node) {
  if (node != nullptr) {
    m_Node = node;
    const mlTransform* transform = node->GetLocalToParentTransform();
    m_Position = transform != nullptr ? transform->GetTranslation() : mlVector3D(0.0f, 0.0f, 0.0f);
    // Cleared before the copies below, so that the target and rest positions take the zero too.
    m_Position.spare = 0.0f;
    m_TargetPosition = m_Position;
    m_RestPosition = m_Position;
    m_Scale = transform != nullptr ? transform->GetScale() : 1.0f;
    m_TargetScale = m_Scale;
    m_RestScale = m_Scale;
  }
  m_Rotation = 0.0f;
  m_TargetRotation = 0.0f;
  m_Delay = 0.0f;
}

void gmMovingObjectState::MoveNode() {
  if (m_Node != nullptr) m_Node->SetPosition(m_Position);
}

void gmMovingObjectState::TurnNode() {
  // Turns become radians here, 0.25 giving about 1.571. The orientation is set whole from
  // m_Rotation, not added to the one the node had.
  if (m_Node != nullptr) m_Node->SetOrientation(mlQuaternion(mlAxis::Z, kTurnRadians * m_Rotation));
}

void gmMovingObjectState::ScaleNode() {
  if (m_Node != nullptr) m_Node->SetScale(m_Scale);
}

// Puts place and scale back and clears the delay, so callers must set their own delay and slide
// afterwards. Rotation, the turn flags and the colour state stay as they are.
void gmMovingObjectState::ResetToRest() {
  m_Position = m_RestPosition;
  m_TargetPosition = m_RestPosition;
  MoveNode();
  m_Sliding = false;
  m_Scale = m_RestScale;
  m_TargetScale = m_RestScale;
  ScaleNode();
  m_GrowThenReset = false;
  m_Delay = 0.0f;
}

mlVector3D gmMovingObjectState::DroppedPosition() const {
  mlVector3D dropped = m_RestPosition;
  dropped.z -= m_DropHeight + m_ExtraDropHeight;
  return dropped;
}

void gmMovingObjectState::SlideBetween(const mlVector3D& from, const mlVector3D& to) {
  m_Position = from;
  m_TargetPosition = to;
  m_Sliding = true;
}

bool gmMovingObjectState::Waiting(float dt) {
  if (m_Delay <= 0.0f) return false;
  // The call that uses up the delay still answers true, so the motion starts one call later: with
  // 0.05 left and a dt of 0.03, two calls wait and the third moves.
  m_Delay = std::max(m_Delay - dt, 0.0f);
  return true;
}

gxColor gmMovingObjectState::Interpolated() const {
  return LerpColor(m_StartColor, m_TargetColor, m_ColorProgress);
}

void gmMovingObjectState::SetRingDown() {
  ResetToRest();
  m_Position = DroppedPosition();
  m_TargetPosition = m_Position;
  MoveNode();
  m_Sliding = false;
}

void gmMovingObjectState::SlideRingDown(float delay) {
  ResetToRest();
  if (m_RestRotation != c_noRestRotation) {
    m_Rotation = m_RestRotation;
    TurnNode();
  }
  // Must follow the reset, which clears the delay.
  if (delay > 0.0f) m_Delay = delay;
  SlideBetween(m_RestPosition, DroppedPosition());
}

// There is no reset here, so the slide starts from the present place, and a `delay` of 0 leaves a
// delay still running in force.
void gmMovingObjectState::SlideRingUp(float delay) {
  if (delay > 0.0f) m_Delay = delay;
  SlideBetween(m_Position, m_RestPosition);
  if (m_FadeOutThenDropIn) m_SkipNextDrop = true;
}

void gmMovingObjectState::DropAndSpin(float rotation, float targetRotation, float delay) {
  ResetToRest();
  if (delay > 0.0f) m_Delay = delay;
  m_Rotation = rotation;
  TurnNode();
  SlideBetween(m_RestPosition, DroppedPosition());
  m_TurnAfterDrop = true;
  m_TargetRotation = targetRotation;
}

void gmMovingObjectState::DropStopSpin(float pause) {
  m_Settled = true;
  SlideRingDown(0.0f);
  m_SpinPause = pause;
}

void gmMovingObjectState::TurnRing(float rotation) {
  m_Rotation = rotation;
  TurnNode();
}

float gmMovingObjectState::GetRotationToGo() const {
  // A gap of 0.25 turns gives 0.5; a gap of 0.75 would give 1.5 and is held at 1.0.
  return std::min(std::fabs((m_Rotation - m_TargetRotation) / c_halfTurn), 1.0f);
}

void gmMovingObjectState::FadeAndGrowOutThenSlideUp(float targetScale) {
  m_Settled = false;
  m_StartColor = m_Color;
  m_TargetColor = gxColor(0.0f, 0.0f, 0.0f, 0.0f);
  m_TargetScale = targetScale;
  m_FadeOutThenSlideUp = true;
}

void gmMovingObjectState::FadeAndGrowOutThenDropIn() {
  m_Settled = false;
  m_StartColor = gxColorWhite;
  m_TargetColor = gxColorBlack;
  // A ring still 3.0 or more away from its slide target keeps the target scale it had and is not
  // sent to grow.
  if ((m_TargetPosition - m_Position).Magnitude() < c_turnAfterDropDistance) m_TargetScale = c_fadeGrowScale;
  m_FadeOutThenDropIn = true;
}

void gmMovingObjectState::SetColorShift(gxColor color) {
  // The start colour is the node's first element's diffuse colour: a node that is no mesh surface, or one
  // without elements or surface properties, starts from the colour it had.
  m_StartColor = gxColor(m_Color.r, m_Color.g, m_Color.b, 1.0f);
  if (gxMeshSurface* surface = gxMeshSurfaceUtil::DynamicCastToMeshSurface(m_Node)) {
    if (surface->GetElementCount() > 0) {
      if (const gxSurfaceProperties* properties = surface->GetElement(0).GetSurfaceProperties()) {
        const gxColor& diffuse = properties->GetMaterial().diffuse;
        m_StartColor = gxColor(diffuse.r, diffuse.g, diffuse.b, 1.0f);
      }
    }
  }
  m_TargetColor = color;
  m_ColorShifting = true;
  // The pulse has to stop, since both steps would otherwise drive the same progress and colour in
  // one update.
  m_ColorPulsing = false;
}

void gmMovingObjectState::SetColor(gxColor color) {
  if (m_Node == nullptr) return;
  gxMaterial material;
  material.ambient = gxColorBlack;
  material.diffuse = color;
  material.specular = gxColorBlack;
  material.specularPower = 0.0f;
  VisitNodeSurfaces(*m_Node, gxVisitor_ApplyMaterial(material), false);
  VisitNodeSurfaces(*m_Node, gxVisitor_ApplyPixelBlend(c_additiveBlend), false);
}

void gmMovingObjectState::SetTexture(gxTexture* texture) {
  if (m_Node == nullptr) return;
  VisitNodeSurfaces(*m_Node, gxVisitor_ApplyTexture(texture, 0), true);
  VisitNodeSurfaces(*m_Node, gxVisitor_ApplyPixelBlend(c_additiveBlend), true);
}

void gmMovingObjectState::Update(float dt) {
  // 1. Spin about z, unless paused.
  if (m_Spinning) {
    if (m_SpinPause > 0.0f) {
      m_SpinPause = std::max(m_SpinPause - dt, 0.0f);
    } else {
      // The wrap comes before the step, so the value may pass a full turn for one update: 0.9995
      // becomes 1.001, and the next call gives 0.0025.
      if (m_Rotation >= 1.0f) {
        m_Rotation -= 1.0f;
      } else if (m_Rotation <= -1.0f) {
        m_Rotation += 1.0f;
      }
      m_Rotation += m_SpinSpeed;
      TurnNode();
    }
  }
  // 2. Slide.
  if (m_Sliding && !Waiting(dt)) {
    const mlVector3D toGo = m_TargetPosition - m_Position;
    const float distance = toGo.Magnitude();
    if (distance < c_slideEndDistance) {
      m_Position = m_TargetPosition;
      m_Sliding = false;
    } else {
      m_Position += toGo * m_SlideSpeed;
    }
    // The distance is the one before this call's step, so a slide that has just ended still
    // releases the turn, and step 3 can begin it in the same update.
    if (m_TurnAfterDrop && distance < c_turnAfterDropDistance) {
      m_Turning = true;
      m_TurnAfterDrop = false;
    }
    MoveNode();
  }
  // 3. Turn.
  if (m_Turning && !Waiting(dt)) {
    const float toGo = m_TargetRotation - m_Rotation;
    if (CloseIn(m_Rotation, m_TargetRotation, m_SpinSpeed, c_turnEnd)) m_Turning = false;
    // Also judged by the gap before this call's step. The slide step has already run, so the slide
    // back to rest begins with the next update.
    if (m_SlideAfterTurn && toGo > -c_slideAfterTurn && toGo < c_slideAfterTurn) {
      m_Sliding = true;
      m_TargetPosition = m_RestPosition;
      m_SlideAfterTurn = false;
    }
    TurnNode();
  }
  // 4. Grow, then snap back to rest.
  if (m_GrowThenReset && !Waiting(dt)) {
    // On the last call place and scale return to rest at once, and the ScaleNode below writes the
    // rest scale instead of the target.
    if (CloseIn(m_Scale, m_TargetScale, m_GrowSpeed, c_growEnd)) {
      m_GrowThenReset = false;
      m_TargetPosition = m_RestPosition;
      m_Position = m_RestPosition;
      MoveNode();
      m_Sliding = false;
      m_Scale = m_RestScale;
      m_TargetScale = m_RestScale;
      m_Delay = 0.0f;
    }
    ScaleNode();
  }
  // 5. Grow.
  if (m_Growing) {
    if (CloseIn(m_Scale, m_TargetScale, m_GrowSpeed, c_growEnd)) m_Growing = false;
    ScaleNode();
  }
  // 6. Turn about the node's own y axis.
  if (m_SpinRelativeToParent && m_Node != nullptr) {
    m_Node->Rotate(gxSceneNode::kRotateParentAboutPosition, mlAxis::Y, c_parentRelativeStep);
  }
  // 7. One colour shift.
  if (m_ColorShifting && m_Node != nullptr) {
    m_ColorProgress += c_colorShiftRate * dt;
    // At 2.5 a second a shift from 0 takes about 0.4 seconds. Progress returns to 0 so that the
    // next colour motion starts from its beginning.
    if (m_ColorProgress > 1.0f) {
      m_ColorProgress = 0.0f;
      m_ColorShifting = false;
      m_Color = m_TargetColor;
    } else {
      m_Color = Interpolated();
    }
    SetColor(m_Color);
  }
  // 8. Endless colour pulse.
  if (m_ColorPulsing && m_Node != nullptr) {
    // Progress runs up and down between 0 and 1, about 0.67 seconds each way, and is held at both
    // ends so that a long dt cannot carry the colour past either end colour.
    if (m_PulseRising) {
      m_ColorProgress += c_colorPulseRate * dt;
      if (m_ColorProgress > 1.0f) {
        m_ColorProgress = 1.0f;
        m_Color = m_TargetColor;
        m_PulseRising = false;
      } else {
        m_Color = Interpolated();
      }
    } else {
      m_ColorProgress -= c_colorPulseRate * dt;
      if (m_ColorProgress < 0.0f) {
        m_ColorProgress = 0.0f;
        m_Color = m_StartColor;
        m_PulseRising = true;
      } else {
        m_Color = Interpolated();
      }
    }
    SetColor(m_Color);
  }
  // 9. Fade out, then drop in again (unless a slide up came meanwhile).
  if (m_FadeOutThenDropIn && m_Node != nullptr) {
    m_ColorProgress += c_colorShiftRate * dt;
    if (m_ColorProgress > 1.0f) {
      if (m_RestRotation != c_noRestRotation) {
        m_Rotation = m_RestRotation;
        TurnNode();
      }
      if (m_SkipNextDrop) {
        // SlideRingUp set this flag during the fade. It is used up here, and the slide back to
        // rest goes on in place of a new drop.
        m_SkipNextDrop = false;
      } else {
        // Resets the scale as well, so the ScaleNode below writes the rest scale. The drop itself
        // starts moving in the next update's slide step.
        DropStopSpin(c_dropSpinPause);
      }
      m_ColorProgress = 0.0f;
      m_FadeOutThenDropIn = false;
      m_Color = gxColorWhite;
      m_Settled = true;
    } else {
      m_Settled = false;
      m_Color = Interpolated();
      m_Scale += m_GrowSpeed * (m_TargetScale - m_Scale);
    }
    SetColor(m_Color);
    ScaleNode();
  }
  // 10. Fade out, then back at rest.
  if (m_FadeOutThenSlideUp && m_Node != nullptr) {
    m_ColorProgress += c_colorShiftRate * dt;
    if (m_ColorProgress > 1.0f) {
      // The node is put back at rest in one step, after the fade has run its course, so the jump
      // comes when its colour has all but gone.
      m_TargetPosition = m_RestPosition;
      m_Position = m_RestPosition;
      MoveNode();
      m_ColorProgress = 0.0f;
      m_FadeOutThenSlideUp = false;
      m_Color = gxColorWhite;
      m_Settled = true;
      m_Scale = m_RestScale;
    } else {
      m_Settled = false;
      m_Color = Interpolated();
      // There is no end test here: the growth lasts as long as the fade, however near the scale
      // has come to its target.
      m_Scale += m_GrowSpeed * (m_TargetScale - m_Scale);
    }
    SetColor(m_Color);
    ScaleNode();
  }
}
