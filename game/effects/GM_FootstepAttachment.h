// A layer of marks on the ground (footprints, tyre treads): each mark a place, a direction along it, the
// ground's normal, a width and a colour word (alpha in the top byte, red in the bottom). Least form: the
// marks are kept (the last 256) and recorded.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/GM_ScheduledObject.h"

#include <cstdint>
#include <deque>

class gmFootstepAttachment : public gmScheduledObject {
 public:
  struct Mark {
    mlVector3D position;
    mlVector3D direction;
    mlVector3D normal;
    float width;
    std::uint32_t colour;
  };
  static constexpr std::size_t c_keptMarks = 256;

  explicit gmFootstepAttachment(CreationMethod method, const char* name) : gmScheduledObject(method), m_name(name) {}

  void AddFootstep(const mlVector3D& position, const mlVector3D& direction, const mlVector3D& normal, float width,
                   std::uint32_t colour);
  const std::deque<Mark>& GetMarks() const { return m_marks; }

 private:
  const char* m_name;
  std::deque<Mark> m_marks;
};
