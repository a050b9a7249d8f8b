/*
 * Keeps one sound file in memory as an animation source: the whole file is one owned buffer, and
 * the sample pointer points into it. Reading a source from a stream takes its two names and then
 * calls loadSound, which hands the file's bytes to TakeBuffer, where the length and the samples
 * are worked out. Buffer, size, sample pointer and count are cleared together, so the pointer does
 * not outlive its bytes.
 */
#include "animation/ANX_AnimationSound.h"

#include "animation/ANX_AnimationSoundController.h"
#include "animation/ANX_SoundSampleFormat.h"
#include "animation/AN_AnimationSourceFactory.h"
#include "files/PK_File.h"
#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/scene/GX_Serialise.h"

#include <cstring>
#include <new>

namespace {

constexpr anMemoryType kSoundSourceMemoryType = 6;
constexpr anMemoryType kBufferMemoryType = 11;
constexpr anMemoryType kFileNameMemoryType = 3;
// The source's own fields beyond the base.
constexpr int kSoundFieldBytes = 40;

anAnimationSourceFactoryTemplate<anxAnimationSoundSource> anxAnimationSoundSourceFactoryInstance;

std::unique_ptr<char[]> anxSound_NewBuffer(int size) {
  // An empty size still gets one byte, so the buffer pointer is not null even for an empty file.
  char* bytes = new (std::nothrow) char[static_cast<std::size_t>(size > 0 ? size : 1)];
  if (bytes == nullptr) qorFatalErrorMinimal();
  return std::unique_ptr<char[]>(bytes);
}

void anxSound_SerialiseString(pkSerialiser& s, const char* text, qorString& value) {
  s.TextFormatting(text);
  s.StringData(value);
  s.TextNewLine();
}

}  // namespace

const qorString& anxAnimationSoundSource::TypeName() {
  static const qorString anxAnimationSoundSource_TypeName = "anxAnimationSoundSource";
  return anxAnimationSoundSource_TypeName;
}

void anxAnimationSoundSource::Startup() {}

anxAnimationSoundSource::anxAnimationSoundSource(const anxAnimationSoundSource& other)
    : anAnimationSource(other), m_fileName(other.m_fileName), m_length(other.m_length) {
  if (other.m_buffer == nullptr) return;
  m_buffer = anxSound_NewBuffer(other.m_bufferSize);
  std::memcpy(m_buffer.get(), other.m_buffer.get(), static_cast<std::size_t>(other.m_bufferSize));
  m_bufferSize = other.m_bufferSize;
  // The sample pointer is rebased by its offset into the copy's own buffer; the other source's
  // address would dangle once that source is gone.
  if (other.m_sampleData != nullptr) m_sampleData = m_buffer.get() + (other.m_sampleData - other.m_buffer.get());
  m_sampleCount = other.m_sampleCount;
}

anxAnimationSoundSource::~anxAnimationSoundSource() = default;

anMemoryCost anxAnimationSoundSource::GetMemorySize() const {
  anMemoryCost cost = anAnimationSource::GetMemorySize();
  cost.AddCost(kSoundSourceMemoryType, kSoundFieldBytes);
  cost.AddCost(kBufferMemoryType, m_bufferSize);
  cost.AddStringCost(kFileNameMemoryType, static_cast<int>(m_fileName.size()), static_cast<int>(m_fileName.capacity()));
  return cost;
}

anAnimationController* anxAnimationSoundSource::GetController(anAnimationActor* actor) {
  return new anxAnimationSoundController(this, actor);
}

void anxAnimationSoundSource::SerialiseData(pkSerialiser& s) {
  if (g_animationSourceBaseDataVersion >= kVersionWithLevelOfDetail) gxSerialiseVersion(s, kVersion, kVersionAtMost);
  if (s.Input()) ReleaseBuffer();
  qorString name = GetName();
  anxSound_SerialiseString(s, "Samplename\t", name);
  SetName(name);
  anxSound_SerialiseString(s, "Filename\t", m_fileName);
  // Must follow the file name, which loadSound opens.
  if (s.Input()) loadSound();
}

void anxAnimationSoundSource::ReleaseBuffer() {
  m_buffer.reset();
  m_bufferSize = 0;
  m_sampleData = nullptr;
  m_sampleCount = 0;
}

bool anxAnimationSoundSource::loadSound() {
  ReleaseBuffer();
  pkFile file;
  if (!file.Open(m_fileName.c_str(), "rb")) return false;
  const long size = file.Size();
  // An empty, failed or too large size counts as 0 bytes: the load still succeeds, with length 0
  // and no samples.
  const int bytes = size > 0 && size < 0x7FFFFFFF ? static_cast<int>(size) : 0;
  std::unique_ptr<char[]> buffer = anxSound_NewBuffer(bytes);
  // A short read shrinks the size to what arrived, so the unfilled tail is not searched.
  const int read = bytes > 0 ? file.Read(buffer.get(), 1, bytes) : 0;
  file.Close();
  TakeBuffer(std::move(buffer), read > 0 ? read : 0);
  return true;
}

void anxAnimationSoundSource::TakeBuffer(std::unique_ptr<char[]> buffer, int size) {
  namespace format = anxSoundSampleFormat;
  ReleaseBuffer();
  m_buffer = std::move(buffer);
  m_bufferSize = size;
  // 176400 bytes give 2 seconds.
  m_length = static_cast<float>(size) / format::kBytesPerSecond;
  // A tag whose size field does not fit inside the buffer is not a chunk.
  for (int at = 0; at + format::kChunkHeaderSize <= size; at += format::kTagStep) {
    const char* chunk = m_buffer.get() + at;
    if (std::memcmp(chunk, format::kDataTag, sizeof format::kDataTag) != 0) continue;
    const auto* field = reinterpret_cast<const unsigned char*>(chunk + format::kChunkSizeOffset);
    // Built from unsigned bytes, so the host's byte order does not matter: 10 B1 02 00 (hex) is
    // 176400.
    const std::uint32_t chunkSize = field[0] | (field[1] << 8) | (field[2] << 16) | (std::uint32_t{field[3]} << 24);
    const std::int64_t room = (size - at - format::kChunkHeaderSize) / format::kBytesPerSample;
    // In a 1044-byte file with the tag at 36 there is room for (1044 - 36 - 8) / 2 = 500 samples,
    // even if the chunk claims 1000.
    m_sampleCount = std::min<std::int64_t>(chunkSize / format::kBytesPerSample, room);
    m_sampleData = chunk + format::kChunkHeaderSize;
    return;
  }
}
