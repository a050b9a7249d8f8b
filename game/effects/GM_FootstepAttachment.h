// A layer of marks on the ground (footprints, tyre treads, impact marks): each mark a place, a direction
// along it, the ground's normal, a width and a colour word (alpha in the top byte). Each mark becomes a decal
// of the set, drawn with the set's state block; the last 256 marks are also kept as given.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/GM_OrientedDecalSet.h"

#include <cstdint>
#include <deque>

class gmFootstepAttachment : public gmOrientedDecalSet {
 public:
  struct Mark {
    mlVector3D position;
    mlVector3D direction;
    mlVector3D normal;
    float width;
    std::uint32_t colour;
  };
  static constexpr std::size_t c_keptMarks = 256;
  static constexpr int c_defaultCapacity = 256;

  gmFootstepAttachment(CreationMethod method, const char* name, int capacity = c_defaultCapacity)
      : gmOrientedDecalSet(method, capacity), m_name(name) {}

  void AddFootstep(const mlVector3D& position, const mlVector3D& direction, const mlVector3D& normal, float width,
                   std::uint32_t colour);
  const std::deque<Mark>& GetMarks() const { return m_marks; }
  const char* GetName() const { return m_name; }

 private:
  const char* m_name;
  std::deque<Mark> m_marks;
};
