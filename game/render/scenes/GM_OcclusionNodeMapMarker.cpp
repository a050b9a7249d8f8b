/*
 * Keeps the constructed markers on one static singly linked list: the constructor joins at the
 * head and the destructor unlinks, so a walk from the first instance meets the newest marker
 * first. Static registration gives the scene node factory the class and its maker.
 */
#include "game/render/scenes/GM_OcclusionNodeMapMarker.h"

#include "files/PK_Serialiser.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "graphics/scene/GX_Serialise.h"

#include <typeinfo>

gmOcclusionNodeMapMarker* gmOcclusionNodeMapMarker::s_firstInstance = nullptr;

namespace gmOcclusionNodeMapMarkerImpl {
gxSceneNodeClassRegistration s_registration(gmOcclusionNodeMapMarker::c_className, typeid(gmOcclusionNodeMapMarker),
                                            &gmOcclusionNodeMapMarkerMaker::CreateInstance);
}  // namespace gmOcclusionNodeMapMarkerImpl

gxSceneNode* gmOcclusionNodeMapMarkerMaker::CreateInstance() {
  return new gmOcclusionNodeMapMarker;
}

gmOcclusionNodeMapMarker::gmOcclusionNodeMapMarker() : m_next(s_firstInstance) {
  SetName("OcclusionNodeMapMarker");
  SetBoundingVolume(gxSharedBoundingVolumeZero);
  SetBoundingVolumeTree(gxSharedBoundingVolumeZero);
  s_firstInstance = this;
}

gmOcclusionNodeMapMarker::~gmOcclusionNodeMapMarker() {
  // Walks the links rather than the markers, so removing the head needs no special case.
  for (gmOcclusionNodeMapMarker** link = &s_firstInstance; *link != nullptr; link = &(*link)->m_next) {
    if (*link == this) {
      *link = m_next;
      break;
    }
  }
}

void gmOcclusionNodeMapMarker::SerialiseData(pkSerialiser& s) {
  gxSerialise(s, m_nodeMapOffset, "NodeMapOffset");
  gxSerialise(s, m_nodeCount, "NodeCount");
  // Checked only when reading, before the base class reads on; a failed read is reported like a
  // negative range.
  if (s.Input() && (!s.Good() || m_nodeMapOffset < 0 || m_nodeCount < 0))
    gxInternal_SceneDataFault(s, "an occlusion marker's node-map range is negative");
  gxSceneNode::SerialiseData(s);
}
