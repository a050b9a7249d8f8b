/*
 * Streams samples to a WAVE file through a POSIX descriptor. Open writes a complete header for an
 * empty file, and Append adds samples at the end and then has WriteSizes patch the two size fields
 * in place. Close therefore has nothing left to finish.
 */
#include "platform/host/HOST_WavWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace platform::host {
namespace {

constexpr int kChannels = 2;
constexpr int kBytesPerSample = 2;
constexpr std::uint32_t kRiffSizeOffset = 4;
constexpr std::uint32_t kDataSizeOffset = 40;
// The RIFF size field holds the data size plus 36, so the limit stays far enough below 2^32 for
// that sum not to wrap.
constexpr std::uint32_t kMaxDataBytes = 0xFFFFFFFFu - 64;

void Put32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void Put16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

// write may take only part of the data, so the loop goes on from where it stopped.
bool WriteAll(int descriptor, const void* data, std::size_t size) {
  const auto* at = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    ssize_t written = write(descriptor, at, size);
    if (written <= 0) return false;
    at += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

WavWriter::~WavWriter() {
  Close();
}

bool WavWriter::Open(const char* path, int sampleRate) {
  Close();
  m_descriptor = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (m_descriptor < 0) {
    std::fprintf(stderr, "platform: cannot write the audio file %s\n", path);
    return false;
  }
  std::uint8_t header[kHeaderBytes] = {};
  std::memcpy(header, "RIFF", 4);
  Put32(header + kRiffSizeOffset, kHeaderBytes - 8);
  std::memcpy(header + 8, "WAVEfmt ", 8);
  Put32(header + 16, 16);
  Put16(header + 20, 1);  // PCM
  Put16(header + 22, kChannels);
  Put32(header + 24, static_cast<std::uint32_t>(sampleRate));
  // Bytes per second: a rate of 48000 gives 48000 * 2 * 2 = 192000.
  Put32(header + 28, static_cast<std::uint32_t>(sampleRate * kChannels * kBytesPerSample));
  Put16(header + 32, kChannels * kBytesPerSample);
  Put16(header + 34, 8 * kBytesPerSample);
  std::memcpy(header + 36, "data", 4);
  m_dataBytes = 0;
  if (!WriteAll(m_descriptor, header, sizeof header)) {
    Close();
    return false;
  }
  return true;
}

// pwrite leaves the file position at the end of the data, where the next Append continues.
bool WavWriter::WriteSizes() {
  std::uint8_t size[4];
  Put32(size, m_dataBytes + kHeaderBytes - 8);
  if (pwrite(m_descriptor, size, 4, kRiffSizeOffset) != 4) return false;
  Put32(size, m_dataBytes);
  return pwrite(m_descriptor, size, 4, kDataSizeOffset) == 4;
}

bool WavWriter::Append(const std::int16_t* frames, int frameCount) {
  if (m_descriptor < 0 || frameCount <= 0) return false;
  const std::uint32_t bytes = static_cast<std::uint32_t>(frameCount) * kChannels * kBytesPerSample;
  // Compared by subtraction because the sum of the two could wrap; m_dataBytes never exceeds the
  // limit.
  if (bytes > kMaxDataBytes - m_dataBytes) return false;  // a RIFF file holds at most 4 GiB
  // Samples go out in little-endian pieces of at most 4096 bytes, which is 1024 frames.
  std::uint8_t data[4096];
  std::uint32_t done = 0;
  const std::int32_t samples = frameCount * kChannels;
  for (std::int32_t i = 0; i < samples;) {
    std::uint32_t used = 0;
    for (; i < samples && used + 2 <= sizeof data; ++i, used += 2)
      Put16(data + used, static_cast<std::uint16_t>(frames[i]));
    if (!WriteAll(m_descriptor, data, used)) return false;
    done += used;
  }
  // Counted only once all pieces are written, so after a failed write the header still describes
  // the earlier data.
  m_dataBytes += done;
  return WriteSizes();
}

// Calling it again does nothing. m_dataBytes is kept, so DataBytes still answers until the next
// Open.
void WavWriter::Close() {
  if (m_descriptor < 0) return;
  close(m_descriptor);
  m_descriptor = -1;
}

}  // namespace platform::host
