/*
 * Keeps a stream's channels, either each in its own heap storage or all in one aligned block, and
 * reads and writes them. A non-null m_block means that every channel lives in the block, and this
 * decides how they are destroyed. Changes to the list therefore unpack first, then edit, recompute
 * the length and pack again. Reading empties the stream, gathers channels one by one and packs
 * them at the end.
 */
#include "animation/AN_AnimationStream.h"

#include "animation/AN_AnimationChannel.h"
#include "animation/AN_AnimationControllerStream.h"
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationSourceFactory.h"
#include "animation/AN_AnimationStreamAbsolute.h"
#include "animation/AN_DataBlock.h"
#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "graphics/scene/GX_Serialise.h"

#include <algorithm>
#include <new>

namespace {

constexpr anMemoryType kStreamMemoryType = 6;
constexpr anMemoryType kChannelArrayMemoryType = 11;
// Stream version 3 carries obsolete controller defaults.
constexpr int kVersionWithControllerSetup = 3;

// Both stream factories live here, so that every program that uses streams reads both kinds.
anAnimationSourceFactoryTemplate<anAnimationStream> anAnimationStreamFactoryInstance;
anAnimationSourceFactoryTemplate<anAnimationStreamAbsolute> anAnimationStreamAbsoluteFactoryInstance;

// The type of the argument selects what Serialise reads, so the literals passed below (false, 0 or
// 0.0f) are part of the data layout. The value is a local copy and is lost on return.
void anStream_DummyValue(pkSerialiser& s, const char* label, auto value) {
  s.TextLabel(label);
  s.Serialise(value);
  s.TextNewLine();
}

// The controller defaults of stream version 3: read and dropped.
void anAnimationControllerSetup_DummySerialiseData(pkSerialiser& s) {
  s.BeginBlock("DefaultControllerParameters", nullptr);
  anSerialiseLabelledInt(s, "Version\t", 0);
  const int width = s.GetLabelWidth();
  // Set for this block only; the old width is put back below so that later labels keep theirs.
  s.SetLabelWidth(20);
  anStream_DummyValue(s, "playing:", false);
  anStream_DummyValue(s, "paused:", false);
  anStream_DummyValue(s, "time:", 0.0f);
  anStream_DummyValue(s, "speed:", 0.0f);
  anStream_DummyValue(s, "weight:", 0.0f);
  anStream_DummyValue(s, "reverse:", false);
  anStream_DummyValue(s, "playbackType:", 0);
  anStream_DummyValue(s, "priority:", 0.0f);
  anStream_DummyValue(s, "LOD:", 0.0f);
  s.SetLabelWidth(width);
  anEndBlockBeforeValues(s, "DefaultControllerParameters");
}

}  // namespace

// Looked at only when PackMemory runs. Switching it off leaves existing blocks in place, and they
// are still freed correctly because that goes by m_block.
bool g_anAnimationStreamPackChannels = false;

// Though empty, a call to it makes a linker take this object file out of a static library, and the
// factory objects above with it.
void anAnimationStream::Startup() {}

const qorString& anAnimationStream::TypeName() {
  static const qorString name = "anAnimationStream";
  return name;
}

anAnimationStream::~anAnimationStream() {
  DeleteChannels();
}

void anAnimationStream::DeleteChannels() {
  if (m_block != nullptr) {
    // Block copies are destroyed in place; the block goes after them.
    for (anAnimationChannel* channel : m_channels) channel->~anAnimationChannel();
    ::operator delete(m_block, std::align_val_t(anAnimationChannel::kBlockAlignment));
    // Back to the unpacked state, so that channels added later are deleted one by one and may be
    // packed again.
    m_block = nullptr;
  } else {
    for (anAnimationChannel* channel : m_channels) delete channel;
  }
  m_channels.clear();
}

// Adds up the class sizes, allocates once and lays the copies end to end: sizes 96, 64 and 128
// give 288 bytes with copies at 0, 96 and 160. Does nothing if already packed, as channels inside
// a block must not be passed to delete.
void anAnimationStream::PackMemory() {
  if (!g_anAnimationStreamPackChannels || m_channels.empty() || m_block != nullptr) return;
  std::size_t total = 0;
  for (const anAnimationChannel* channel : m_channels) total += static_cast<std::size_t>(channel->GetClassSize());
  m_block = static_cast<char*>(::operator new(total, std::align_val_t(anAnimationChannel::kBlockAlignment)));
  char* cursor = m_block;
  for (anAnimationChannel*& channel : m_channels) {
    // Taken before the copy is made, because copying into a block may empty the source, as the
    // scalar spline's CopyIntoBlock does, and the source is deleted before the cursor moves on.
    const int size = channel->GetClassSize();
    anAnimationChannel* copy = channel->CopyIntoBlock(cursor);
    delete channel;
    channel = copy;
    cursor += size;
  }
}

void anAnimationStream::UnpackMemory() {
  if (m_block == nullptr) return;
  for (anAnimationChannel*& channel : m_channels) {
    // The heap copy is made while the block copy is still alive. That one is then only destroyed,
    // not deleted, since its memory belongs to the block, which goes after the loop.
    anAnimationChannel* copy = channel->CopyFromBlock();
    channel->~anAnimationChannel();
    channel = copy;
  }
  ::operator delete(m_block, std::align_val_t(anAnimationChannel::kBlockAlignment));
  m_block = nullptr;
}

// The longest channel sets the length; channels of 1.5, 2 and 0.8 give 2, and a stream without
// channels gives 0.
void anAnimationStream::ComputeLength() {
  m_length = 0.0f;
  for (const anAnimationChannel* channel : m_channels) m_length = std::max(m_length, channel->GetLength());
}

// Unpacks first because the block has no room for another channel and must not be mixed with heap
// channels. With packing on, PackMemory replaces the channel by a copy and deletes the original,
// so the caller's pointer, like earlier results of GetChannel, is no longer valid afterwards.
// `channel` must not be null.
void anAnimationStream::AddChannel(anAnimationChannel* channel) {
  UnpackMemory();
  m_channels.push_back(channel);
  ComputeLength();
  PackMemory();
}

// An index out of range is ignored. Later channels move down by one, and deleting the last channel
// leaves the stream without a block.
void anAnimationStream::DeleteChannel(int index) {
  if (index < 0 || index >= GetChannelCount()) return;
  UnpackMemory();
  // A plain delete is right only because UnpackMemory has just moved every channel to its own
  // storage.
  delete m_channels[static_cast<std::size_t>(index)];
  m_channels.erase(m_channels.begin() + index);
  ComputeLength();
  PackMemory();
}

void anAnimationStream::TransformCoordinates(const mlTransform& transform) {
  for (anAnimationChannel* channel : m_channels) channel->TransformCoordinates(transform);
}

anMemoryCost anAnimationStream::GetMemorySize() const {
  anMemoryCost cost = anAnimationSource::GetMemorySize();
  cost.AddCost(kStreamMemoryType, static_cast<int>(sizeof(*this) - sizeof(anAnimationSource)));
  // Uses the capacity, as reserved but empty slots take memory too.
  cost.AddCost(kChannelArrayMemoryType, static_cast<int>(m_channels.capacity() * sizeof(anAnimationChannel*)));
  for (const anAnimationChannel* channel : m_channels) cost += channel->GetMemorySize();
  return cost;
}

anAnimationSource* anAnimationStream::Clone() const {
  // MakeEmpty is virtual, so the copy has the class of this stream. Its channels are cloned one by
  // one and packed afterwards under the current setting, whether or not this stream is packed.
  anAnimationStream* copy = MakeEmpty();
  copy->SetName(GetName());
  copy->SetLevelOfDetailThreshold(GetLevelOfDetailThreshold());
  copy->m_length = m_length;
  copy->m_defaultPlaybackType = m_defaultPlaybackType;
  copy->m_defaultPlaybackSpeed = m_defaultPlaybackSpeed;
  for (const anAnimationChannel* channel : m_channels) {
    // A channel whose Clone gives null is left out, which shifts the indices of those after it in
    // the copy.
    if (anAnimationChannel* channelCopy = channel->Clone()) copy->m_channels.push_back(channelCopy);
  }
  copy->PackMemory();
  return copy;
}

qorString anAnimationStream::GetAnimatedNodeName(int index) const {
  // GetChannel does not check its index, so the range is tested here and an empty name returned
  // outside it.
  if (index < 0 || index >= GetChannelCount()) return qorString();
  return GetChannel(index)->GetName().GetString();
}

// Both overloads hand over to the virtual MakeController, so a derived stream changes the kind of
// controller by overriding that alone.
anAnimationController* anAnimationStream::GetController(anAnimationActor* actor) {
  return MakeController(actor);
}

anAnimationController* anAnimationStream::GetController(anAnimationActor* actor, char* state, const char* data) {
  return MakeController(actor, state, data);
}

anAnimationController* anAnimationStream::MakeController(anAnimationActor* actor) {
  return new anAnimationControllerStream(actor, this);
}

anAnimationController* anAnimationStream::MakeController(anAnimationActor* actor, char* state, const char* data) {
  return new anAnimationControllerStream(actor, this, state, data);
}

void anAnimationStream::SerialiseData(pkSerialiser& s) {
  // Below source version 4 the stream data has no version of its own and the source's number
  // stands in: 2 leads to the playback defaults, 3 to the dropped controller setup. From 4 on the
  // stream's own version is serialised here.
  const int version = g_animationSourceBaseDataVersion < 4 ? g_animationSourceBaseDataVersion
                                                           : gxSerialiseVersion(s, kVersion, kVersionAtMost);
  if (s.Input()) DeleteChannels();
  if (version == kVersionWithControllerSetup) {
    anAnimationControllerSetup_DummySerialiseData(s);
  } else if (version == 2 || version == 4) {
    // Goes through an int so that a stored number can be checked before it becomes an enum value.
    int type = m_defaultPlaybackType;
    gxSerialise(s, type, "animationPlaybackType");
    s.TextFormatting("defaultPlaybackSpeed:\t");
    s.Serialise(m_defaultPlaybackSpeed);
    s.TextNewLine();
    if (s.Input()) {
      // Only the four playback types exist; anything else plays once.
      m_defaultPlaybackType = type >= anAnimationPlaybackType_Once && type <= anAnimationPlaybackType_PingPong
                                  ? static_cast<anAnimationPlaybackType>(type)
                                  : anAnimationPlaybackType_Once;
    }
  }
  const int count = anSerialiseLabelledInt(s, "channelCount\t", GetChannelCount());
  if (s.Input()) anCheckCount(s, count, "channelCount is negative");
  s.BeginBlock("channelArray", nullptr);
  if (s.Input()) {
    // Channels are gathered as their blocks are read, so a count the block cannot hold stops before anything
    // is made for it; entries of unknown types are dropped.
    for (int i = 0; i < count; ++i) {
      anCheckItem(s, "channelArray holds fewer channels than channelCount");
      // The block's type is needed before the block is read, as it decides which channel class is
      // made to read it.
      const qorString type = s.PeekBlockType();
      anAnimationChannel* channel = anAnimationChannel::GetNewChannel(type);
      if (channel == nullptr) {
        anAnimationManager::FileLoadError(
            qorFormatString("Unrecognised channelType: %s in stream: %s", type.c_str(), GetName().c_str()).c_str());
        // Steps over the unknown block so that the next turn starts at the following channel. The
        // stream then ends up with fewer channels than `count`.
        s.SkipBlock();
        continue;
      }
      // Added before it is read, so the stream already owns the channel if Serialise ends in an
      // exception.
      m_channels.push_back(channel);
      channel->Serialise(s);
    }
  } else {
    for (anAnimationChannel* channel : m_channels) channel->Serialise(s);
  }
  anEndBlockBeforeValues(s, "channelArray");
  // Packing waits until all channels are read, since the block's size is the sum of their final
  // sizes.
  if (s.Input()) PackMemory();
  ComputeLength();
}
