/*
 * Plays a set of channel instances, each tying a stream channel to a node of the actor. The array
 * is built either by asking the channels to find their nodes, or from the index pairs
 * GetTemplateData wrote, in which case it lies in memory the caller supplies. Apply records the
 * level of detail it used, and ResetInstances picks the instances to undo by that same level, then
 * sets it to -1 to mark that nothing is applied.
 */
#include "animation/AN_AnimationControllerStream.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationChannel.h"
#include "animation/AN_AnimationStream.h"
#include "animation/AN_StreamChannelInstance.h"
#include "foundation/support/QOR_MemoryAllocationContext.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// The pool set the binding's temporary array comes from.
constexpr int kBindingAllocationContext = 17;
constexpr anMemoryType kStreamControllerMemoryType = 8;
constexpr anMemoryType kStreamInstanceMemoryType = 13;

// The bytes are copied because a char buffer need not be aligned for an int.
std::int32_t anStreamController_ReadInt(const char* data, int index) {
  std::int32_t value = 0;
  std::memcpy(&value, data + index * static_cast<int>(sizeof value), sizeof value);
  return value;
}

void anStreamController_WriteInt(char* data, int index, std::int32_t value) {
  std::memcpy(data + index * static_cast<int>(sizeof value), &value, sizeof value);
}

}  // namespace

anAnimationControllerStream::anAnimationControllerStream(anAnimationActor* actor, anAnimationStream* stream)
    : anAnimationController(stream, actor) {
  SetPlaybackType(stream->GetDefaultPlaybackType());
  SetSpeed(stream->GetDefaultPlaybackSpeed());
  const int channelCount = stream->GetChannelCount();
  if (channelCount == 0) return;
  std::unique_ptr<anStreamChannelInstance[]> bound;
  {
    // The inner scope ends the context before m_instances is allocated, so it covers just the
    // temporary array, which is sized for the case that every channel binds.
    qorMemoryAllocationContext context(kBindingAllocationContext);
    bound.reset(new anStreamChannelInstance[static_cast<std::size_t>(channelCount)]);
  }
  int k = 0;
  for (int i = 0; i < channelCount; ++i) {
    // k moves on only after a success, so the next channel reuses a failed one's slot. With five
    // channels and two failures, the first three slots are filled.
    if (stream->GetChannel(i)->CreateInstance(bound[k], actor)) ++k;
  }
  if (k == 0) return;
  m_instances = new anStreamChannelInstance[static_cast<std::size_t>(k)];
  // The copies take over any extra data the channels attached; ReleaseInstances later hands them
  // to DeleteExtraInstanceData.
  std::copy(bound.get(), bound.get() + k, m_instances);
  m_instanceCount = k;
}

anAnimationControllerStream::anAnimationControllerStream(anAnimationActor* actor, anAnimationStream* stream,
                                                         char* state, const char* data)
    : anAnimationController(stream, actor) {
  SetPlaybackType(stream->GetDefaultPlaybackType());
  SetSpeed(stream->GetDefaultPlaybackSpeed());
  const int n = anStreamController_ReadInt(data, 0);
  // The caller must keep this memory alive as long as the instances are in use, aligned for them
  // and with room for n.
  m_instances = reinterpret_cast<anStreamChannelInstance*>(state);
  m_instancesInTemplateState = true;
  // Indices that no longer fit the stream or the actor bind nothing.
  for (int i = 0; i < n; ++i) {
    const int nodeIndex = anStreamController_ReadInt(data, 1 + i);
    // The node indices come first as one run, then the channel indices: with n = 3, ints 1 to 3
    // are nodes and 4 to 6 are channels.
    const int channelIndex = anStreamController_ReadInt(data, 1 + n + i);
    if (channelIndex < 0 || channelIndex >= stream->GetChannelCount()) continue;
    if (nodeIndex >= actor->GetNodeCount()) continue;
    // Placement new starts the instance in raw memory. The count rises only when the binding
    // succeeds, so the array has no gaps.
    anStreamChannelInstance* instance = new (&m_instances[m_instanceCount]) anStreamChannelInstance;
    if (stream->GetChannel(channelIndex)->TestAndBuildInstance(*instance, actor->GetNodeData(nodeIndex), actor)) {
      ++m_instanceCount;
    }
  }
}

anAnimationControllerStream::~anAnimationControllerStream() {
  ReleaseInstances();
}

void anAnimationControllerStream::ReleaseInstances() {
  // Extra data goes first, while the instances and their channels can still be reached. Template
  // state belongs to the caller, so the array itself is deleted only when this class allocated it.
  for (int i = 0; i < m_instanceCount; ++i) m_instances[i].channel->DeleteExtraInstanceData(m_instances[i]);
  if (!m_instancesInTemplateState) delete[] m_instances;
  m_instances = nullptr;
  m_instanceCount = 0;
}

void anAnimationControllerStream::DetachSource() {
  // Must come before the source goes, as releasing calls into the stream's channels. Setting the
  // level to -1 makes a later Reset do nothing.
  ReleaseInstances();
  m_appliedLevelOfDetail = -1.0f;
  anAnimationController::DetachSource();
}

anMemoryCost anAnimationControllerStream::GetMemorySize() const {
  anMemoryCost cost = anAnimationController::GetMemorySize();
  // Counts just the bytes this class adds, leaving the base part to the base call.
  cost.AddCost(kStreamControllerMemoryType, static_cast<int>(sizeof(*this) - sizeof(anAnimationController)));
  cost.AddCost(kStreamInstanceMemoryType, m_instanceCount * static_cast<int>(sizeof(anStreamChannelInstance)));
  return cost;
}

int anAnimationControllerStream::GetTemplateStateSize() const {
  return m_instanceCount * static_cast<int>(sizeof(anStreamChannelInstance));
}

int anAnimationControllerStream::GetTemplateDataSize() const {
  // One count plus two indices per instance: 3 instances take 4 * 7 = 28 bytes.
  return static_cast<int>(sizeof(std::int32_t)) * (1 + 2 * m_instanceCount);
}

void anAnimationControllerStream::GetTemplateData(char* out) const {
  anStreamController_WriteInt(out, 0, m_instanceCount);
  const auto* stream = static_cast<const anAnimationStream*>(GetSource());
  for (int i = 0; i < m_instanceCount; ++i) {
    const anStreamChannelInstance& instance = m_instances[i];
    const int node = instance.nodeData != nullptr ? GetActor()->GetNodeIndex(instance.nodeData) : -1;
    // A channel is written as its position in the stream, since a pointer would mean nothing to a
    // later reader. It stays -1 when there is no stream or no match, and the template constructor
    // skips such an entry.
    int channel = -1;
    for (int c = 0; stream != nullptr && c < stream->GetChannelCount(); ++c) {
      if (stream->GetChannel(c) == instance.channel) channel = c;
    }
    anStreamController_WriteInt(out, 1 + i, node);
    anStreamController_WriteInt(out, 1 + m_instanceCount + i, channel);
  }
}

void anAnimationControllerStream::Update(float dt) {
  if (IsEnabled() && IsPlaying()) anAnimationController::Update(dt);
}

void anAnimationControllerStream::Apply() {
  const anAnimationActor* actor = GetActor();
  const float level = actor != nullptr ? actor->GetLevelOfDetail() : 1.0f;
  const float time = GetTime();
  const float weight = GetWeight();
  for (int i = 0; i < m_instanceCount; ++i) {
    anStreamChannelInstance& instance = m_instances[i];
    // Thresholds are stored in thousandths: 500 means 0.5, so the channel is applied at level 0.7
    // and skipped at 0.4.
    if (anFromThousandths(instance.lodThreshold) <= level) instance.channel->ApplyToNode(&instance, time, weight);
  }
  m_appliedLevelOfDetail = level;
}

void anAnimationControllerStream::Reset() {
  // A negative level means nothing has been applied since the last reset. A disabled controller
  // leaves the level as it is, so its undo is still due once it is enabled again.
  if (!IsEnabled() || m_appliedLevelOfDetail < 0.0f) return;
  ResetInstances();
}

void anAnimationControllerStream::ResetInstances() {
  for (int i = 0; i < m_instanceCount; ++i) {
    anStreamChannelInstance& instance = m_instances[i];
    // Tests the level stored by Apply, not the actor's present one. If the actor fell from 0.7 to
    // 0.4 in between, a channel with threshold 500 would otherwise keep its applied value.
    if (anFromThousandths(instance.lodThreshold) <= m_appliedLevelOfDetail) instance.channel->ResetNode(&instance);
  }
  m_appliedLevelOfDetail = -1.0f;
}
