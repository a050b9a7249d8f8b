/*
 * Turns a flat list of names, read in threes, into limb records that refer to the prototype's
 * nodes by index. The constructor resolves a triple's node first, then its type, then its centre,
 * which is a keyword or another node name. A record keeps its triple's position even when its node
 * is not found, so limb indices match the list.
 */
#include "game/weapons/dismember/GM_AnimationSourceDismember_Template.h"

#include "animation/AN_AnimationPrototype.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "game/weapons/dismember/UT_NodeNameList.h"

namespace {

// Names that hold this (any case) name geometry nodes, matched by containment.
constexpr const char* c_geoMark = "_geo";

}  // namespace

std::int16_t gmAnimationSourceDismember_Template::FindActorNodeIndex(const anAnimationPrototype* prototype,
                                                                     const char* name) {
  if (prototype == nullptr || name == nullptr) return gmLimbNode_Template::c_Invalid;
  const qorString wanted(name);
  const bool geometry = qorStringContainsNoCase(wanted, qorString(c_geoMark));
  for (int i = 0; i < prototype->GetNodeCount(); ++i) {
    const qorString& nodeName = prototype->GetNeutralData(i)->name.GetString();
    // The first match in node order wins, so a short geometry name can catch an earlier, longer
    // one: "arm_geo" takes "l_arm_geo" if that comes before "arm_geo".
    const bool match = geometry ? qorStringContainsNoCase(nodeName, wanted) : nodeName == wanted;
    if (match) return static_cast<std::int16_t>(i);
  }
  return gmLimbNode_Template::c_Invalid;
}

gmAnimationSourceDismember_Template::gmAnimationSourceDismember_Template(const anAnimationPrototype* prototype,
                                                                         const utNodeNameList& names) {
  // An incomplete last triple is dropped: 8 names give 2 limbs.
  const int count = names.size() / 3;
  m_limbs.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    gmLimbNode_Template& limb = m_limbs[static_cast<std::size_t>(i)];
    const std::int16_t node = FindActorNodeIndex(prototype, names[3 * i].c_str());
    // Skips the type and centre too, so a limb without a node can't become the body.
    if (node == gmLimbNode_Template::c_Invalid) continue;
    limb.node = node;
    const int type = gmLimbTypeInfo::FromName(names[3 * i + 1].c_str());
    limb.limbType = type >= 0 ? type : LimbType_Head;
    if (limb.limbType == LimbType_Body || limb.limbType == LimbType_HeavyBody) m_bodyLimb = i;
    const qorString& centre = names[3 * i + 2];
    if (qorStringEqualsNoCase(centre, "Nothing")) {
      limb.centre = gmLimbNode_Template::c_Nothing;
    } else if (qorStringEqualsNoCase(centre, "BoundingVolume")) {
      limb.centre = gmLimbNode_Template::c_BoundingVolume;
    } else {
      // A centre that names no node becomes c_Invalid, and the limb is kept.
      limb.centre = FindActorNodeIndex(prototype, centre.c_str());
    }
  }
}
