// A model's dismemberment description, built from its node name list against its animation prototype: one
// limb record per triple of names (node, limb type, centre), and which limb is the body.
#pragma once
#include "game/weapons/dismember/GM_LimbNode_Template.h"

#include <cstdint>
#include <vector>

class anAnimationPrototype;
class utNodeNameList;

class gmAnimationSourceDismember_Template {
 public:
  // A null prototype finds no node: every record keeps its constructed state.
  gmAnimationSourceDismember_Template(const anAnimationPrototype* prototype, const utNodeNameList& names);

  // The first node of the prototype that matches: a name holding "_geo" (any case) matches a node name
  // that contains it in any case, another name only an equal node name; -1 when none does.
  static std::int16_t FindActorNodeIndex(const anAnimationPrototype* prototype, const char* name);

  int GetCount() const { return static_cast<int>(m_limbs.size()); }
  const gmLimbNode_Template& GetLimb(int i) const { return m_limbs[static_cast<std::size_t>(i)]; }
  // The last limb of type "body" or "heavy_body", -1 when none.
  int GetBodyLimb() const { return m_bodyLimb; }

 private:
  std::vector<gmLimbNode_Template> m_limbs;
  int m_bodyLimb = -1;
};
