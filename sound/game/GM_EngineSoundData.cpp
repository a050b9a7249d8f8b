/*
 * Reads an engine's sound settings from a text file in a fixed order: version and engine type, the
 * channel names, then the damping buffer size and the volume and frequency ramps. The Load that
 * takes only a file name returns false when the stream or serialiser cannot be used; bad content
 * found later is reported as fatal, with the file name and position. Sound IDs are looked up from
 * the channel names once the blocks have been read.
 */
#include "sound/game/GM_EngineSoundData.h"

#include "files/PK_Serialiser.h"
#include "files/PK_TextFileInputStream.h"
#include "foundation/support/QOR_FatalError.h"
#include "sound/game/GM_SoundList.h"

#include <string>

namespace gmEngineSoundDataImpl {

const char kDefaultEngineType[] = "Error: Engine type undefined!";
const char kDefaultChannelName[] = "Error: Channel tone name undefined!";
const char kEngineSoundDataBlock[] = "EngineSoundData";
const char kSoundNodesBlock[] = "SoundNodes";
const char kSoundDataBlock[] = "SoundData";

// The floats of "SoundData" in file order, each with the channel and ramp value it fills.
struct RampKey {
  const char* label;
  gmEngineSoundData::Channel channel;
  // A pointer to member lets one loop fill any of these fields for any channel.
  float gmEngineSoundData::Ramps::*value;
};
using Ramps = gmEngineSoundData::Ramps;
// The loop in Load reads these entries one after another, so moving, adding or removing one
// changes the file layout it expects.
const RampKey kRampKeys[] = {
    {"yMinVolumeOnThrottle:", gmEngineSoundData::Channel_OnThrottle, &Ramps::yMinVolume},
    {"yMaxVolumeOnThrottle:", gmEngineSoundData::Channel_OnThrottle, &Ramps::yMaxVolume},
    {"xMinVolumeOnThrottle:", gmEngineSoundData::Channel_OnThrottle, &Ramps::xMinVolume},
    {"xMaxVolumeOnThrottle:", gmEngineSoundData::Channel_OnThrottle, &Ramps::xMaxVolume},
    {"yMinVolumeOffThrottle:", gmEngineSoundData::Channel_OffThrottle, &Ramps::yMinVolume},
    {"yMaxVolumeOffThrottle:", gmEngineSoundData::Channel_OffThrottle, &Ramps::yMaxVolume},
    {"xMinVolumeOffThrottle:", gmEngineSoundData::Channel_OffThrottle, &Ramps::xMinVolume},
    {"xMaxVolumeOffThrottle:", gmEngineSoundData::Channel_OffThrottle, &Ramps::xMaxVolume},
    {"yMinVolumeIdle:", gmEngineSoundData::Channel_Idle, &Ramps::yMinVolume},
    {"yMaxVolumeIdle:", gmEngineSoundData::Channel_Idle, &Ramps::yMaxVolume},
    {"xMinVolumeIdle:", gmEngineSoundData::Channel_Idle, &Ramps::xMinVolume},
    {"xMaxVolumeIdle:", gmEngineSoundData::Channel_Idle, &Ramps::xMaxVolume},
    {"xMinFreqOnThrottle:", gmEngineSoundData::Channel_OnThrottle, &Ramps::xMinFreq},
    {"xMaxFreqOnThrottle:", gmEngineSoundData::Channel_OnThrottle, &Ramps::xMaxFreq},
    {"xMinFreqOffThrottle:", gmEngineSoundData::Channel_OffThrottle, &Ramps::xMinFreq},
    {"xMaxFreqOffThrottle:", gmEngineSoundData::Channel_OffThrottle, &Ramps::xMaxFreq},
    {"xMinFreqIdle:", gmEngineSoundData::Channel_Idle, &Ramps::xMinFreq},
    {"xMaxFreqIdle:", gmEngineSoundData::Channel_Idle, &Ramps::xMaxFreq},
};

}  // namespace gmEngineSoundDataImpl

// Until a Load succeeds, the texts say that nothing was defined and the channels have no sound.
gmEngineSoundData::gmEngineSoundData()
    : m_version(0),
      m_engineType(gmEngineSoundDataImpl::kDefaultEngineType),
      m_channelName{gmEngineSoundDataImpl::kDefaultChannelName, gmEngineSoundDataImpl::kDefaultChannelName,
                    gmEngineSoundDataImpl::kDefaultChannelName},
      m_soundID{gmSoundID_None, gmSoundID_None, gmSoundID_None},
      m_dampingBufferSize(0) {}

bool gmEngineSoundData::Load(const char* fileName) {
  pkTextFileInputStream stream(fileName);
  if (!stream.Good()) return false;
  pkSerialiser serialiser(stream);
  if (!serialiser.Good()) return false;
  Load(serialiser, fileName);
  return true;
}

void gmEngineSoundData::Load(pkSerialiser& serialiser, const char* fileName) {
  using namespace gmEngineSoundDataImpl;
  // The serialiser's state is tested along with the condition, so check(true, ...) asks only
  // whether the reads so far have worked. The position reported is where the check runs, which can
  // be past the value that failed.
  const auto check = [&](bool good, const char* what) {
    if (!good || !serialiser.Good()) qorFatalBadData(fileName, serialiser.Tell(), what);
  };
  check(serialiser.PeekBlockTypeMatch(kEngineSoundDataBlock), "no \"EngineSoundData\" block");
  serialiser.BeginBlock(kEngineSoundDataBlock, nullptr);
  serialiser.TextLabel("Version:").Serialise(m_version);
  serialiser.TextLabel("EngineType:").StringData(m_engineType);
  check(true, "version or engine type");

  check(serialiser.PeekBlockTypeMatch(kSoundNodesBlock), "no \"SoundNodes\" block");
  serialiser.BeginBlock(kSoundNodesBlock, nullptr);
  // The file numbers its channels 1 to 3 as idle, off throttle and on throttle, an order that
  // differs from that of the ramp keys.
  serialiser.TextLabel("Channel1:").StringData(m_channelName[Channel_Idle]);
  serialiser.TextLabel("Channel2:").StringData(m_channelName[Channel_OffThrottle]);
  serialiser.TextLabel("Channel3:").StringData(m_channelName[Channel_OnThrottle]);
  check(true, "channel names");
  serialiser.EndBlock(kSoundNodesBlock);

  check(serialiser.PeekBlockTypeMatch(kSoundDataBlock), "no \"SoundData\" block");
  serialiser.BeginBlock(kSoundDataBlock, nullptr);
  serialiser.TextLabel("DampingBufferSize:").Serialise(m_dampingBufferSize);
  // Both 0 and the maximum are accepted. The message is built even when the size is good, and its
  // temporary string lives until check returns, so the pointer from c_str() stays valid for the
  // call.
  check(m_dampingBufferSize >= 0 && m_dampingBufferSize <= kMaximumDampingBufferSize,
        ("damping buffer size " + std::to_string(m_dampingBufferSize) + " outside 0.." +
         std::to_string(kMaximumDampingBufferSize))
            .c_str());
  // The key gives both the channel and the field: the first entry reads "yMinVolumeOnThrottle:"
  // into yMinVolume of m_ramps[Channel_OnThrottle].
  for (const RampKey& key : kRampKeys) serialiser.TextLabel(key.label).Serialise(m_ramps[key.channel].*key.value);
  check(true, "sound data values");
  serialiser.EndBlock(kSoundDataBlock);
  // The names and sound data blocks are nested in this one, so it is closed last.
  serialiser.EndBlock(kEngineSoundDataBlock);
  check(true, "end of the engine sound data");
  LookUpSoundIDs(fileName);
}

// Depends on the channel names, so it runs after they are read. A name without a sound is logged
// and the loop goes on, so one missing sound does not keep the other channels from getting theirs.
void gmEngineSoundData::LookUpSoundIDs(const char* fileName) {
  for (int channel = 0; channel < Channel_Count; ++channel) {
    m_soundID[channel] = gmSoundList::GetSoundIDFromStringNoFatalError(m_channelName[channel]);
    if (m_soundID[channel] != gmSoundID_None) continue;
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmEngineSoundData: \"%s\" channel %d names no sound (\"%s\"): the channel stays silent\n", fileName,
        channel + 1, m_channelName[channel].c_str()));
  }
}
