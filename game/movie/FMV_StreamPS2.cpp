/*
 * Plays a movie by reading its file from disc into a ring in main memory and sending that to the
 * decoder by DMA, block by block; the sound of a .pss file goes through a second ring to a music
 * stream. UpdateInternal drives it: it fills the ring until BecomeReady can make the texture, then
 * decodes one picture a call. During that decode the library calls back, OnNoData sending the next
 * block and OnBackground refilling the ring through FillBuffer. These steps share the ring
 * positions and the state of the reads.
 */
#include "game/movie/FMV_StreamPS2.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "game/flow/level/GM_UberZipCommonManager.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_TextureNative_Playstation2_Notify.h"
#include "graphics/device/GX_TexturePS2.h"
#include "files/PK_FileRepPFS.h"
#include "platform/dma/DMA_Controller.h"
#include "platform/ee/EE_Memory.h"
#include "platform/ee/EE_Timer.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "sound/library/AU_MusicStream.h"

#include <algorithm>
#include <cstring>

int g_fmvPS2_MaxPSSVideoWidth = 640;
int g_fmvPS2_MaxPSSVideoHeight = 512;
int g_fmvPS2_MaxPSSDemuxPerFrame = 34133;
int g_fmvPS2_MaxM2VDemuxPerFrame = 36864;

bool fmvStreamPS2::s_streamExists = false;
int fmvStreamPS2::s_missedEnds = 0;

namespace {

// The demultiplex limits with and without the final media (the disc's faster reads).
constexpr int kPSSDemuxFinal = 68266;
constexpr int kM2VDemuxFinal = 69632;
constexpr int kPSSDemuxDevelopment = 34133;
constexpr int kM2VDemuxDevelopment = 36864;
// The disc as the only file source while the movie opens.
constexpr pkFileSources kSourcesDisc = 2;
constexpr char kOpenMode[] = "rbn";
// D4_CHCR: from memory, normal mode, started.
constexpr std::uint32_t kIpuTransferStart = 0x101;
// The music stream the processor feeds.
constexpr unsigned int kMusicFed = 1;
// A texture of the size asked for, its pixels in main memory for the decoder to write.
constexpr gxPS2_DMAMemAlignType kTextureAllocation = gxPS2_DMAMemAlign_64;
constexpr std::uint8_t kSequenceHeader = 0xB3;
constexpr std::uint8_t kSequenceEnd = 0xB7;
constexpr std::uint8_t kProgramEnd = 0xB9;
constexpr int kRingAlignment = 16;

// The end code counts when it closes the piece: its last four bytes must be 00 00 01 B7.
bool EndsInSequenceEnd(const std::uint8_t* data, int length) {
  return length >= 4 && data[length - 4] == 0 && data[length - 3] == 0 && data[length - 2] == 1 &&
         data[length - 1] == kSequenceEnd;
}

// Writes `length` bytes into a ring at `at`, in two pieces when they pass its end; returns the new position.
std::uint8_t* RingCopy(std::uint8_t* start, std::uint8_t* end, std::uint8_t* at, const std::uint8_t* data, int length) {
  // The length must not exceed the ring. In a ring of 64 bytes, 20 bytes written at 56 go as 8 at
  // the end and 12 at the start, and the new position is 76 - 64 = 12.
  const int first = std::min<int>(length, static_cast<int>(end - at));
  if (data != nullptr) {
    std::memcpy(at, data, static_cast<std::size_t>(first));
    std::memcpy(start, data + first, static_cast<std::size_t>(length - first));
  } else {
    // Null data writes zeros, which OnVideo uses as padding.
    std::memset(at, 0, static_cast<std::size_t>(first));
    std::memset(start, 0, static_cast<std::size_t>(length - first));
  }
  at += length;
  // A position that lands on the end becomes the start, so the next write begins inside the ring.
  if (at >= end) at = start + (at - end);
  return at;
}

int PowerOfTwoAtLeast(int value) {
  int power = 1;
  while (power < value) power <<= 1;
  return power;
}

}  // namespace

fmvStreamPS2::fmvStreamPS2(const std::string& file, float frameRate, float volume, int ringSize, int audioStream)
    : m_fileName(file), m_frameRate(frameRate), m_ringSize(ringSize) {
  m_audioStream = audioStream;
  // One stream may exist at a time; the destructor clears the flag for the next one.
  if (s_streamExists) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("fmvStreamPS2: a second stream, for %s, while one exists\n", file.c_str()));
    qorFatalErrorMinimal();
  }
  s_streamExists = true;
  // The last three characters decide, in all lower or all upper case: "Pss" is refused.
  const std::string tail = file.size() >= 3 ? file.substr(file.size() - 3) : std::string();
  if (tail == "PSS" || tail == "pss") {
    m_kind = Kind_PSS;
  } else if (tail == "M2V" || tail == "m2v") {
    m_kind = Kind_M2V;
  } else {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("fmvStreamPS2: %s is neither a .pss nor an .m2v movie\n", file.c_str()));
    qorFatalErrorMinimal();
  }
  // A multiple of 16 puts the wrap on a quadword boundary, the unit the DMA counts in. Two blocks
  // are the least that lets one be written while another is being sent.
  if (ringSize < 2 * c_blockBytes || ringSize % kRingAlignment != 0) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "fmvStreamPS2: a video ring of %d bytes for %s (a multiple of 16, at least %d)\n", ringSize, file.c_str(),
        2 * c_blockBytes));
    qorFatalErrorMinimal();
  }
  const pkFileSources sources = pkGetFileSources();
  pkSetFileSources(kSourcesDisc);
  const bool opened = m_file.Open(file.c_str(), kOpenMode);
  // Put back before the result is tested, so the disc-only setting covers this one open.
  pkSetFileSources(sources);
  if (!opened) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("fmvStreamPS2: the movie %s cannot be opened\n", file.c_str()));
    qorFatalErrorMinimal();
  }

  m_ringStart = static_cast<std::uint8_t*>(uberZipCommonManager::GetAlignedZeroMemory(m_ringBlock, ringSize));
  m_ringEnd = m_ringStart + ringSize;
  // Writing starts 16 bytes in, where the first block will also start. The transfer position stays
  // behind at the start, so the ring first reports its size less 16 as free, not the zero that
  // equal positions would give.
  m_writePosition = m_ringStart + kRingAlignment;
  m_transferPosition = m_ringStart;
  m_nextTransferPosition = m_ringStart + kRingAlignment;
  m_endOfVideoPosition = nullptr;
  m_videoEnded = false;
  g_fmvPS2_MaxPSSDemuxPerFrame = g_qorUseFinalMedia ? kPSSDemuxFinal : kPSSDemuxDevelopment;
  g_fmvPS2_MaxM2VDemuxPerFrame = g_qorUseFinalMedia ? kM2VDemuxFinal : kM2VDemuxDevelopment;
  // Rounds half of g_PFSbufferSize up to whole granules, so 2.5 granules become 3. The read buffer
  // holds two such chunks: one can be read while the other is consumed.
  m_chunkSize = ((g_PFSbufferSize / 2 + c_chunkGranule - 1) / c_chunkGranule) * c_chunkGranule;
  m_readBuffer = static_cast<std::uint8_t*>(uberZipCommonManager::GetAlignedZeroMemory(m_readBlock, 2 * m_chunkSize));

  if (m_kind == Kind_PSS) {
    // A whole number of sound blocks lets the read position return exactly to 0 and keeps a block
    // from being split at the ring's end.
    m_audioRingSize = ((ringSize / 2 + c_audioBlockBytes - 1) / c_audioBlockBytes) * c_audioBlockBytes;
    if (auAudioDeviceBase* device = gmSoundSystem3::GetAudioDevice()) {
      m_musicStream = device->CreateMusicStream(kMusicFed);
      // The stream may be null; later uses test for that, and the movie then runs without sound.
      if (m_musicStream != nullptr) {
        m_musicStream->SetLoudness(volume);
        m_musicStream->SetBufferOptions(c_musicBufferA, c_musicBufferB);
        m_musicStream->SetLooping(false);
        m_musicStream->OpenForStreamData(c_audioBlockBytes);
      }
    }
    m_audioRingStart =
        static_cast<std::uint8_t*>(uberZipCommonManager::GetAlignedZeroMemory(m_audioBlock, m_audioRingSize));
    m_audioRingEnd = m_audioRingStart + m_audioRingSize;
    // A .pss file is demultiplexed through the decoder, so it is needed before the picture size is
    // known and is made for the largest size. BecomeReady checks the real size against it.
    CreateDecoder(g_fmvPS2_MaxPSSVideoWidth, g_fmvPS2_MaxPSSVideoHeight);
  }
  m_firstAudioPacket = true;
  m_starting = true;
  m_playRequested = false;
}

fmvStreamPS2::~fmvStreamPS2() {
  // Stopping first puts the pacing globals back while the music stream still exists. It also
  // clears m_playing, so the base destructor has nothing left to stop.
  if (m_playing) StopInternal();
  delete m_texture;
  m_texture = nullptr;
  if (m_kind == Kind_PSS) {
    if (m_musicStream != nullptr) {
      if (auAudioDeviceBase* device = gmSoundSystem3::GetAudioDevice()) device->DeleteMusicStream(m_musicStream);
      m_musicStream = nullptr;
    }
    m_audioBlock.Deallocate();
  }
  m_file.Close();
  if (m_decoderMade) {
    // The decoder works inside m_workBlock, so it is deleted before that memory is freed.
    sceMpegReset(&m_mpeg);
    sceMpegDelete(&m_mpeg);
    m_decoderMade = false;
  }
  m_workBlock.Deallocate();
  m_ringBlock.Deallocate();
  m_readBlock.Deallocate();
  g_stolenDMABufferMemoryUsage = 0;
  g_stolenDMABuffer2MemoryUsage = 0;
  s_streamExists = false;
  s_missedEnds = 0;
}

// Callers carry on without a failure path of their own, so this must not return.
void fmvStreamPS2::Fatal(long offset, const char* check) const {
  qorFatalBadData(m_fileName.c_str(), offset, check);
}

void fmvStreamPS2::CreateDecoder(int width, int height) {
  // The work area is sized for the given picture and must outlive the decoder made in it.
  m_workAreaSize = sceMpegWorkAreaSize(width, height);
  m_workArea = static_cast<std::uint8_t*>(uberZipCommonManager::GetAlignedZeroMemory(m_workBlock, m_workAreaSize));
  if (sceMpegCreate(&m_mpeg, m_workArea, m_workAreaSize) != 0) Fatal(0, "the decoder could not be made");
  m_decoderMade = true;
  sceMpegAddStrCallback(&m_mpeg, sceMpegStrM2V, 0, &fmvStreamPS2::VideoCallback, this);
  if (m_kind == Kind_PSS) sceMpegAddStrCallback(&m_mpeg, sceMpegStrPCM, m_audioStream, &fmvStreamPS2::AudioCallback, this);
  sceMpegAddCallback(&m_mpeg, sceMpegCbNodata, &fmvStreamPS2::NoDataCallback, this);
  sceMpegAddCallback(&m_mpeg, sceMpegCbBackground, &fmvStreamPS2::BackgroundCallback, this);
}

void fmvStreamPS2::ChangeVolume(float volume) {
  if (m_musicStream != nullptr) m_musicStream->SetLoudness(volume);
}

// Counts forward round the ring: with 64 bytes, from 48 to 16 is -32 + 64 = 32. Equal positions
// give 0, whether the ring between them is full or empty.
int fmvStreamPS2::WrappedDistance(const std::uint8_t* from, const std::uint8_t* to) const {
  int distance = static_cast<int>(to - from);
  if (distance < 0) distance += m_ringSize;
  return distance;
}

int fmvStreamPS2::FreeRingSpace() const {
  // Space runs from the write position up to the block last sent, not the next one, so data the
  // unit may still be reading is not overwritten. Zero normally means full, but when the transfer
  // and next positions also agree nothing is held and the whole ring is free.
  const int free = WrappedDistance(m_writePosition, m_transferPosition);
  if (free == 0 && m_transferPosition == m_nextTransferPosition) return m_ringSize;
  return free;
}

bool fmvStreamPS2::FileDrained() const {
  // Four places can still hold data: the file, a read under way, a finished chunk not yet taken
  // up, and the chunk being consumed.
  return m_fileAtEnd && !m_readInProgress && m_completedReadSize < 0 && m_bytesAvailable == 0;
}

// Makes one step of reading and one of consuming, and returns the bytes consumed. With wait set it
// stays until the read under way completes; otherwise 0 may just mean that the disc is not ready.
int fmvStreamPS2::FillBuffer(bool wait) {
  // Looping asked for after the file had been read to its end: it starts again from the beginning.
  if (m_fileAtEnd && m_looping) {
    m_file.Seek(0, pkSeekType_Start);
    m_nextReadFileOffset = 0;
    m_fileAtEnd = false;
  }
  // A looping movie's next round waits until the unit has passed the end it follows: the ring holds one end.
  if (m_looping && m_endOfVideoPosition != nullptr) return 0;
  // One read runs at a time, and a finished chunk must be taken up before the next read, since
  // there are just two halves to read into.
  if (!m_readInProgress && m_completedReadSize < 0 && !m_fileAtEnd) {
    if (!m_file.ReadReq(m_readBuffer + m_nextReadOffset, 1, m_chunkSize))
      Fatal(m_nextReadFileOffset, "the disc read could not be started");
    m_readInProgress = true;
  }
  if (m_readInProgress) {
    int bytes = 0;
    bool complete = m_file.ReadReqComplete(bytes);
    while (wait && !complete) complete = m_file.ReadReqComplete(bytes);
    if (complete) {
      m_readInProgress = false;
      // A size of -1 means that no finished chunk is waiting, so a negative byte count is stored
      // as 0 to keep the two apart.
      m_completedReadSize = std::max(bytes, 0);
      m_completedReadOffset = m_nextReadOffset;
      m_completedReadFileOffset = m_nextReadFileOffset;
      m_nextReadFileOffset += m_completedReadSize;
      if (m_completedReadSize < m_chunkSize || m_file.Eof()) {
        // Set for looping movies too, whose m_fileAtEnd stays false because they seek back and
        // read on.
        m_fileEndSeen = true;
        if (m_looping) {
          m_file.Seek(0, pkSeekType_Start);
          m_nextReadFileOffset = 0;
        } else {
          m_fileAtEnd = true;
        }
      }
    }
  }
  if (m_bytesAvailable == 0) {
    if (m_completedReadSize < 0) return 0;
    m_bytesAvailable = m_completedReadSize;
    m_consumeOffset = m_completedReadOffset;
    m_consumeFileOffset = m_completedReadFileOffset;
    m_completedReadSize = -1;
    // The next read goes to the other half, leaving the chunk now being consumed untouched.
    m_nextReadOffset = m_nextReadOffset == 0 ? m_chunkSize : 0;
    if (m_bytesAvailable == 0) return 0;
  }
  const std::uint8_t* at = m_readBuffer + m_consumeOffset;
  int consumed = 0;
  if (m_kind == Kind_PSS) {
    m_videoRefused = false;
    // Limits the demultiplexing done by one call; the rest of the chunk stays for later calls.
    const int offered = std::min(m_bytesAvailable, g_fmvPS2_MaxPSSDemuxPerFrame);
    consumed = sceMpegDemuxPss(&m_mpeg, at, offered);
    if (consumed < 0) {
      // The demultiplexer's offset counts from the data it was given, so the chunk's place in the
      // file is added to report a file position.
      Fatal(m_consumeFileOffset + std::max(m_mpeg.errorOffset, 0L),
            m_mpeg.error != nullptr ? m_mpeg.error : "bad program stream");
    }
    if (consumed == 0) {
      // A program end code closes the stream, so whatever follows it in the chunk is skipped.
      const bool endCode = m_bytesAvailable >= 4 && at[0] == 0 && at[1] == 0 && at[2] == 1 && at[3] == kProgramEnd;
      if (endCode) {
        consumed = m_bytesAvailable;
      } else if (!m_videoRefused && offered == m_bytesAvailable) {
        // Nothing was refused and the demultiplexer waits for the rest of a unit, which is in no chunk.
        Fatal(m_consumeFileOffset, "a pack or packet runs past its read chunk or the file's end");
      }
    }
  } else {
    // The free space is part of the limit because raw video goes straight into the ring and
    // OnVideo takes a piece whole or not at all.
    const int offered = std::min({m_bytesAvailable, g_fmvPS2_MaxM2VDemuxPerFrame, FreeRingSpace()});
    if (offered > 0) consumed = OnVideo(at, offered);
  }
  m_bytesAvailable -= consumed;
  m_consumeOffset += consumed;
  m_consumeFileOffset += consumed;
  return consumed;
}

int fmvStreamPS2::OnVideo(const std::uint8_t* data, int length) {
  // Returns the length taken, or 0 if the piece is refused. A refusal changes nothing in the ring,
  // so the same bytes can be offered again once there is room.
  if (length < 0) return 0;
  if (FreeRingSpace() < length) {
    m_videoRefused = true;
    return 0;
  }
  const bool ends = EndsInSequenceEnd(data, length);
  int copy = length;
  if (ends) {
    // The ring's data then ends on a 16-byte boundary: the unit reads whole quadwords.
    const int written = WrappedDistance(m_ringStart, m_writePosition) + length;
    // An end at 100 needs 12 bytes of padding. One at 96 needs none: the outer remainder turns 16
    // into 0.
    copy = length + (kRingAlignment - written % kRingAlignment) % kRingAlignment;
    if (FreeRingSpace() < copy) {
      m_videoRefused = true;
      return 0;
    }
  }
  m_writePosition = RingCopy(m_ringStart, m_ringEnd, m_writePosition, data, length);
  if (copy > length) m_writePosition = RingCopy(m_ringStart, m_ringEnd, m_writePosition, nullptr, copy - length);
  if (ends) {
    // Recorded after the padding. OnNoData cuts its last block here, and a looping movie reads no
    // further until this is cleared.
    m_endOfVideoPosition = m_writePosition;
    m_videoEndOffset = static_cast<int>(m_writePosition - m_ringStart);
  }
  return length;
}

void fmvStreamPS2::OnAudio(const std::uint8_t* data, int length) {
  if (length < c_subStreamBytes) return;
  data += c_subStreamBytes;
  length -= c_subStreamBytes;
  // The first packet starts with the sound header, which is kept aside so that the ring holds just
  // samples.
  if (m_firstAudioPacket) {
    if (length < c_audioHeaderBytes) Fatal(m_consumeFileOffset, "the first sound packet is shorter than its header");
    std::memcpy(m_audioHeader, data, c_audioHeaderBytes);
    m_firstAudioPacket = false;
    data += c_audioHeaderBytes;
    length -= c_audioHeaderBytes;
    if (length == 0) return;
  }
  // A packet that does not fit is dropped whole. AudioCallback still reports it as taken, so a
  // full sound ring does not hold up the video.
  if (m_audioPending + length > m_audioRingSize) return;
  std::uint8_t* at = m_audioRingStart + m_audioWritePosition;
  at = RingCopy(m_audioRingStart, m_audioRingEnd, at, data, length);
  m_audioWritePosition = static_cast<int>(at - m_audioRingStart);
  m_audioPending += length;
}

int fmvStreamPS2::OnNoData() {
  // The last block has gone. Repeated requests are counted, because a decoder that keeps asking
  // would not finish; a normal request sets the count back to 0.
  if (m_videoEnded) {
    if (++s_missedEnds >= c_missedEndLimit) Fatal(m_consumeFileOffset, "the decoder asked ten times past the video's end");
    return 0;
  }
  s_missedEnds = 0;
  // The decoder asks for more once it has used the previous block, so moving this position on
  // gives that block's space back to FreeRingSpace.
  m_transferPosition = m_nextTransferPosition;
  int available = WrappedDistance(m_nextTransferPosition, m_writePosition);
  bool lastBlock = false;
  // A full block is gathered first, waiting for the disc if need be, unless the video ends sooner.
  while (available < c_blockBytes) {
    // The ring holds the video's end: the block goes up to it (a looping movie reads on once it is passed).
    if (m_endOfVideoPosition != nullptr) {
      lastBlock = true;
      break;
    }
    if (FillBuffer(true) == 0) {
      if (m_looping) Fatal(m_consumeFileOffset, "a looping movie's file gives no data");
      // The file has no more: what the ring holds is the rest of the video.
      lastBlock = true;
      break;
    }
    available = WrappedDistance(m_nextTransferPosition, m_writePosition);
  }
  // Rounds the last block up to whole quadwords: 100 bytes become 115, then 112, which is 7
  // quadwords.
  if (lastBlock) available += kRingAlignment - 1;
  int n = std::min(available / kRingAlignment * kRingAlignment, c_blockBytes);
  // The DMA reads straight through memory, so a block stops at the ring's end and the next one
  // starts from the beginning.
  n = std::min<int>(n, static_cast<int>(m_ringEnd - m_transferPosition));
  bool ended = false;
  if (m_endOfVideoPosition != nullptr) {
    const int toEnd = WrappedDistance(m_transferPosition, m_endOfVideoPosition);
    if (toEnd <= n) {
      n = toEnd;
      ended = true;
    }
  } else if (lastBlock && n >= WrappedDistance(m_transferPosition, m_writePosition)) {
    ended = true;
  }
  if (n <= 0) {
    m_videoEnded = true;
    return 0;
  }
  namespace dma = platform::dma;
  // Address and quadword count are set before the control register, because writing that one
  // starts the transfer.
  dma::WriteRegister(dma::kD4_MADR, platform::ee::BusAddress(m_transferPosition));
  dma::WriteRegister(dma::kD4_QWC, static_cast<std::uint32_t>(n / kRingAlignment));
  dma::WriteRegister(dma::kD4_CHCR, kIpuTransferStart);
  m_blockLog[m_blocksSent % c_blockLogSize] = n;
  ++m_blocksSent;
  if (ended) {
    m_videoEnded = true;
    // The recorded end may already have wrapped to the ring's start, and a looping movie's next
    // round is written from there. Clearing it afterwards lets FillBuffer read on.
    m_nextTransferPosition = m_endOfVideoPosition != nullptr ? m_endOfVideoPosition : m_transferPosition + n;
    m_endOfVideoPosition = nullptr;
  } else {
    m_nextTransferPosition = m_transferPosition + n;
  }
  if (m_nextTransferPosition >= m_ringEnd) m_nextTransferPosition = m_ringStart;
  return 1;
}

void fmvStreamPS2::OnBackground() {
  // Uses the time in which the decoder is busy. The budget is in horizontal blanks, which
  // UpdateInternal sets timer 0 to count.
  while (static_cast<int>(platform::ee::ReadTimer0Count()) < m_backgroundBudget) {
    if (FreeRingSpace() <= c_blockBytes) return;
    // Without progress, an exhausted file or a read still under way ends the work here, so the
    // decode does not wait for the disc.
    if (FillBuffer(false) == 0 && (FileDrained() || m_readInProgress)) return;
  }
}

int fmvStreamPS2::VideoCallback(sceMpeg*, const sceMpegCbDataStr* data, void* user) {
  // An empty packet also makes OnVideo return 0, so it is reported as taken here; otherwise it
  // would look like a refusal.
  return static_cast<fmvStreamPS2*>(user)->OnVideo(data->data, static_cast<int>(data->len)) != 0 || data->len == 0;
}

int fmvStreamPS2::AudioCallback(sceMpeg*, const sceMpegCbDataStr* data, void* user) {
  static_cast<fmvStreamPS2*>(user)->OnAudio(data->data, static_cast<int>(data->len));
  return 1;
}

int fmvStreamPS2::NoDataCallback(sceMpeg* mp, const sceMpegCbDataStr*, void* user) {
  const int sent = static_cast<fmvStreamPS2*>(user)->OnNoData();
  // With nothing left to send, the picture in progress is aborted. UpdateInternal sees the
  // resulting error and takes it for the end of the video.
  if (sent == 0) sceMpegGetPictureAbort(mp);
  return sent;
}

int fmvStreamPS2::BackgroundCallback(sceMpeg*, const sceMpegCbDataStr*, void* user) {
  static_cast<fmvStreamPS2*>(user)->OnBackground();
  return 1;
}

void fmvStreamPS2::BecomeReady() {
  // The sequence header starts the ring's data: 12 bits of width, 12 of height.
  std::uint8_t header[7];
  // The header is read byte by byte because it may run across the ring's end.
  for (int i = 0; i < 7; ++i) {
    const std::uint8_t* at = m_nextTransferPosition + i;
    if (at >= m_ringEnd) at -= m_ringSize;
    header[i] = *at;
  }
  if (header[0] != 0 || header[1] != 0 || header[2] != 1 || header[3] != kSequenceHeader)
    Fatal(0, "the video does not start with a sequence header");
  // The bytes 28 01 C0 give a width of 0x280 = 640 and a height of 0x1C0 = 448.
  const int width = header[4] << 4 | header[5] >> 4;
  const int height = (header[5] & 0x0F) << 8 | header[6];
  if (width <= 0 || height <= 0 || width % 16 != 0 || height % 16 != 0)
    Fatal(0, "the picture size is not whole macroblocks");
  // Raw video needs no demultiplexer, so its decoder could wait until now and is made for the
  // exact picture size.
  if (m_kind == Kind_M2V) {
    CreateDecoder(width, height);
  } else if (sceMpegWorkAreaSize(width, height) > m_workAreaSize ||
             width > g_fmvPS2_MaxPSSVideoWidth || height > g_fmvPS2_MaxPSSVideoHeight) {
    Fatal(0, "the picture is larger than the decoder's work area");
  }
  m_backgroundBudget = static_cast<int>(c_backgroundLinesPerPixel * width * height);
  // The allocation type is a global, changed for this one texture and then put back.
  const gxPS2_DMAMemAlignType allocation = g_gxPS2_textureAllocationType;
  g_gxPS2_textureAllocationType = kTextureAllocation;
  m_texture = new gxTexturePS2(width, height, 32);
  g_gxPS2_textureAllocationType = allocation;
  m_texture->SetName("FMVFrame");
  m_texture->SetOption(gxTexture::TextureOptionStreamed, true);
  // The unit's decoder here writes whole rows (not 16-pixel macroblock columns): the texture keeps its rows,
  // uploaded as one strip the picture's width.
  m_imageData = m_texture->BitmapImageData();
  if (m_imageData == nullptr) Fatal(0, "the movie's texture has no pixels");
  std::memset(m_imageData, 0, static_cast<std::size_t>(width) * height * 4);
  if (m_kind == Kind_PSS) {
    // A full block of credit lets the first sound go out at once, if that much has arrived.
    m_audioCredit = c_audioBlockBytes;
    SendAudioBlock();
  }
  m_framesDecoded = 0;
  // Must come before the PlayInternal call below, which would otherwise just note the request
  // again.
  m_starting = false;
  if (m_playRequested) {
    m_playRequested = false;
    PlayInternal();
  }
}

void fmvStreamPS2::SendAudioBlock() {
  // Sends at most one block, and just when both the credit earned by the pictures and the sound in
  // the ring cover it. What is short carries over to the next update.
  if (m_audioCredit < c_audioBlockBytes || m_audioPending < c_audioBlockBytes) return;
  if (m_musicStream != nullptr) m_musicStream->SendStreamData(m_audioRingStart + m_audioReadPosition, c_audioBlockBytes);
  m_audioBytesSent += c_audioBlockBytes;
  m_audioReadPosition = (m_audioReadPosition + c_audioBlockBytes) % m_audioRingSize;
  m_audioCredit -= c_audioBlockBytes;
  m_audioPending -= c_audioBlockBytes;
}

// The pacing globals belong to the whole game: they are saved when pictures start and put back
// when the movie stops or ends.
void fmvStreamPS2::SavePacing() {
  m_savedWaitForEven = g_waitForEvenVsync;
  m_savedField = g_fieldToWaitFor;
}

void fmvStreamPS2::RestorePacing() {
  g_waitForEvenVsync = m_savedWaitForEven;
  g_fieldToWaitFor = m_savedField;
}

void fmvStreamPS2::UpdateInternal() {
  if (m_starting) {
    // A movie shorter than the ring is ready once all of it is in (a looping one once it has been read through).
    const bool videoIn = WrappedDistance(m_nextTransferPosition, m_writePosition) > 0;
    // Tests m_fileEndSeen where FileDrained tests m_fileAtEnd, so that a short looping movie can
    // become ready as well.
    const bool allIn = m_fileEndSeen && !m_readInProgress && m_completedReadSize < 0 && m_bytesAvailable == 0;
    if (FreeRingSpace() <= c_blockBytes || (allIn && videoIn)) {
      BecomeReady();
    } else {
      FillBuffer(false);
    }
    return;
  }
  if (!m_playing) return;
  // At 50 or 60 a picture lasts one field and the field to wait for alternates: picture 0 waits
  // for 1, picture 1 for 0. Other rates hold a picture for two fields.
  const bool oneFieldPerFrame = m_frameRate == 50.0f || m_frameRate == 60.0f;
  const int fields = oneFieldPerFrame ? 1 : 2;
  g_waitForEvenVsync = true;
  if (oneFieldPerFrame) g_fieldToWaitFor = (m_framesDecoded % 2 == 0) ? 1 : 0;

  platform::ee::WriteTimer0Mode(platform::ee::kT0ModeHBlankCounting);
  static std::uint8_t savedScratchpad[platform::ee::kScratchpadSize];
  // The scratchpad is saved and put back round the decode, so that data kept there by other code
  // survives it. The copy is static, which keeps it off the stack.
  std::memcpy(savedScratchpad, platform::ee::Scratchpad(), sizeof savedScratchpad);
  const fmvStreamProperties size{m_texture->GetWidth(), m_texture->GetHeight()};
  // The last argument counts macroblocks: 640 by 448 gives 40 * 28 = 1120.
  const int result = sceMpegGetPicture(&m_mpeg, m_imageData, (size.width / 16) * (size.height / 16));
  std::memcpy(platform::ee::Scratchpad(), savedScratchpad, sizeof savedScratchpad);
  bool videoEnd = false;
  if (result != 0) {
    const bool sameSize = m_mpeg.width == size.width && m_mpeg.height == size.height;
    // An abort means the end of the video just when a picture of the expected size has been
    // decoded before; other errors are fatal.
    if (result == sceMpegErrorAborted && m_framesDecoded > 0 && sameSize) {
      videoEnd = true;
    } else {
      // The decoder's offset counts the video's own bytes.
      Fatal(m_mpeg.errorOffset >= 0 ? m_mpeg.errorOffset : m_consumeFileOffset,
            m_mpeg.error != nullptr ? m_mpeg.error : "no picture could be decoded");
    }
  } else {
    // The next decode writes through m_imageData again, so this call must leave the pixels in main
    // memory in place.
    m_texture->Delete();
    ++m_framesDecoded;
    ++m_frame;
  }
  if (videoEnd) {
    // A movie that ends keeps its texture, so the last picture can still be shown.
    if (!m_looping) {
      RestorePacing();
      if (m_musicStream != nullptr) m_musicStream->Stop();
      m_playing = false;
      return;
    }
    // The next round needs a fresh decoder state. This update brings no new picture, and m_frame
    // counts on across rounds while m_framesDecoded starts again.
    sceMpegReset(&m_mpeg);
    m_videoEnded = false;
    m_framesDecoded = 0;
    if (m_kind == Kind_PSS) {
      m_firstAudioPacket = true;
      if (m_musicStream != nullptr) m_musicStream->FlushStreamData();
    }
  }
  if (m_kind == Kind_PSS) {
    // Credit grows by the sound that lasts as long as this picture's fields, which keeps the sound
    // in step with the pictures.
    m_audioCredit += fields * (m_frameRate == 25.0f ? c_audioPerFieldPAL : c_audioPerFieldNTSC);
    SendAudioBlock();
  }
  // Tops the ring up by one step without waiting. Once the file is at its end, OnNoData and
  // OnBackground take what is left of the chunks.
  if (FreeRingSpace() > c_blockBytes && !m_fileAtEnd) FillBuffer(false);
}

bool fmvStreamPS2::GetPropertiesInternal(fmvStreamProperties& properties) const {
  if (m_starting || m_texture == nullptr) return false;
  properties.width = m_texture->GetWidth();
  properties.height = m_texture->GetHeight();
  // The share of the texture covered: 640 of 1024 gives 0.625, and 448 of 512 gives 0.875.
  properties.uScale = static_cast<float>(properties.width) / static_cast<float>(PowerOfTwoAtLeast(properties.width));
  properties.vScale = static_cast<float>(properties.height) / static_cast<float>(PowerOfTwoAtLeast(properties.height));
  // Rounds to the nearest whole rate: 29.97 gives 30.
  properties.frameRate = static_cast<int>(m_frameRate + 0.5f);
  return true;
}

gxTexture* fmvStreamPS2::GetTextureInternal() const {
  // Null until BecomeReady has finished, in step with GetPropertiesInternal returning false.
  return m_starting ? nullptr : m_texture;
}

void fmvStreamPS2::PlayInternal() {
  // Its sound could not follow the pictures round: a looping ".pss" is refused as soon as it is asked for.
  if (m_kind == Kind_PSS && m_looping) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("fmvStreamPS2: %s: a .pss movie cannot loop\n", m_fileName.c_str()));
    qorFatalErrorMinimal();
  }
  // While the ring is filling the request is just noted, and BecomeReady calls this again.
  // m_playing is set either way, so the movie already counts as playing.
  if (m_starting) {
    m_playRequested = true;
  } else {
    SavePacing();
    if (m_kind == Kind_PSS && m_musicStream != nullptr) m_musicStream->Play();
  }
  m_playing = true;
}

void fmvStreamPS2::StopInternal() {
  // A movie still starting has saved no pacing and started no sound, so dropping the request is
  // enough.
  if (m_starting) {
    m_playRequested = false;
  } else {
    RestorePacing();
    if (m_kind == Kind_PSS && m_musicStream != nullptr) m_musicStream->Stop();
  }
  // The file position and the ring are left as they are, so a later Play goes on from there and
  // does not rewind.
  m_playing = false;
}
