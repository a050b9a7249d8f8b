#include "graphics/scene/GX_EffectGroup.h"

#include "files/PK_Serialiser.h"
#include "graphics/scene/GX_SceneNodeFactory.h"

namespace {

gxSceneNodeClassRegistration s_effectGroupRegistration("EffectGroup", typeid(gxxEffectGroup),
                                            &gxSceneNodeMakerTemplate<gxxEffectGroup>::CreateInstance);

}  // namespace

gxxEffectGroup::~gxxEffectGroup() = default;

void gxxEffectGroup::SerialiseData(pkSerialiser& s) {
  int count = GetEffectCount();
  s.TextFormatting("effect count: ");
  s.Serialise(count);
  s.TextNewLine();
  if (s.Input()) {
    // No effect type has a factory yet: every effect block is passed over.
    for (int i = 0; i < count && s.Good() && !s.BlockEnded(); ++i) s.SkipBlock();
    gxSceneNode::SerialiseData(s);
    return;
  }
  // The group is written without its child nodes: they wait under a stand-in while the node data goes out.
  gxSceneNode standIn;
  while (gxSceneNode* child = GetFirstChild()) child->SetParent(&standIn, kLastChild);
  gxSceneNode::SerialiseData(s);
  while (gxSceneNode* child = standIn.GetFirstChild()) child->SetParent(this, kLastChild);
}
