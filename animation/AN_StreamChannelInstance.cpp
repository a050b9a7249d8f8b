/*
 * Ties a stream channel to its node record, caching the LOD threshold and flagging the record as
 * bound; a null node is accepted and simply leaves nothing flagged.
 */
#include "animation/AN_StreamChannelInstance.h"

#include "animation/AN_AnimationActorNodeData.h"
#include "animation/AN_AnimationChannel.h"
#include "animation/AN_AnimationController.h"

void anStreamChannelInstance::Initialise(anAnimationActorNodeData* node, anAnimationChannel* boundChannel) {
  channel = boundChannel;
  nodeData = node;
  lodThreshold = anToThousandths(boundChannel->GetMinimumLOD());
  keyIndexCache = 0;
  extraData = nullptr;
  if (node != nullptr) node->flags |= anAnimationActorNodeData::kFlagBound;
}
