// Gives one moving object's subtree a second-field transform of its own: the object is shown in the second
// video field part of the way back towards where it was at the previous update. It hangs as the target's
// only child, with the target's former children below it, and brackets their drawing.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/scene/GX_SceneStateSwitcher.h"

class gxSceneNodeMotionInterpolator : public gxSceneStateSwitcher {
 public:
  // No update has been seen in a frame with this counter.
  static constexpr int kNoFrame = static_cast<int>(0x80000001u);

  struct Context {
    mlMatrix4x4 savedCamera1ToCamera2 = mlMatrix4x4Identity;
    mlTransform combined;
    mlTransform previous;
    mlTransform interpolated;
    mlTransform current;
    int lastFrame = kNoFrame;
    int previousFrame = kNoFrame;
  };

  // Takes the target's children, in order, and becomes its first child.
  explicit gxSceneNodeMotionInterpolator(gxSceneNode* target);
  // Gives the children back to the node that holds it, in its place and order; they are not deleted with it.
  ~gxSceneNodeMotionInterpolator() override;

  // Updates the history once per display frame and applies the subtree's second-field transform, saving the
  // device's own first.
  void PreRenderTree() override;
  // Moves the history on and gives the device its saved second-field transform back.
  void PostRenderTree() override;
  // The target's local-to-world transform.
  virtual void BuildWorldTransformForTarget(mlTransform& out) const;

  // The object jumped: the next update interpolates from `worldTransform`, so it does not sweep over the
  // screen.
  void Teleport(const mlTransform& worldTransform);

  // For a node a display list draws apart from the tree walk (filed into a later phase or sub-list, away from
  // the interpolator's own entries): while it lives, the second-field transform of the nearest interpolator
  // above the node is applied, unless that interpolator's is applied already.
  class FieldScope {
   public:
    explicit FieldScope(const gxSceneNode& node);
    ~FieldScope();
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

   private:
    gxSceneNodeMotionInterpolator* m_interpolator = nullptr;
  };

  gxSceneNode* GetTarget() const { return m_target; }
  const Context& GetContext() const { return m_context; }

  // While set, no interpolator moves its history on; the last transforms are applied again.
  static bool s_freezeInterpolation;

 private:
  gxSceneNode* m_target;
  Context m_context;
  // The interpolator whose transform was applied when this one's was (the drawing nests them).
  gxSceneNodeMotionInterpolator* m_outer = nullptr;
  // The interpolator whose second-field transform is applied now, between its PreRenderTree and PostRenderTree.
  static gxSceneNodeMotionInterpolator* s_applied;
};
