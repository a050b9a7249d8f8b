// The sergeant's tumble roll to an end position. Least form (see gmRecordedCommand); it keeps the arguments
// of its last start, and answers whether it may be cut as set (true unless set otherwise).
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_RecordedCommand.h"

// What an actor gives its tumble roll: the roll animations right and left, the animation it ends in, and the
// roll's two timing points in seconds.
struct gmTumbleRollPublicData {
  int rightAnim = -1;
  int leftAnim = -1;
  int endAnim = -1;
  float timings[2] = {0.0f, 0.0f};
};

class gmTumbleRollCommand : public gmRecordedCommand {
 public:
  explicit gmTumbleRollCommand(gmActorSimple* actor) : gmRecordedCommand(actor, "gmTumbleRollCommand") {}
  void Start(const mlVector3D& end, const mlQuaternion& orientation, bool flag, const mlVector3D& direction);
  bool Interruptable() override { return m_interruptable; }

  const mlVector3D& GetEndPosition() const { return m_end; }
  const mlQuaternion& GetOrientation() const { return m_orientation; }
  bool GetFlag() const { return m_flag; }
  const mlVector3D& GetDirection() const { return m_direction; }
  void SetInterruptable(bool interruptable) { m_interruptable = interruptable; }

 private:
  mlVector3D m_end = mlVector3DZero;
  mlQuaternion m_orientation = mlQuaternionIdentity;
  bool m_flag = false;
  mlVector3D m_direction = mlVector3DZero;
  bool m_interruptable = true;
};
