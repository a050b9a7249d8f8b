// Raw DEFLATE decoding of a zip member, whole, straight into the member's final buffer. The compressed
// bytes are fetched from the archive's file 2,048 at a time and never beyond the member's compressed size;
// up to 32 such reads (64 KB) are gathered before the decoder runs, which then works on long stretches of
// input (a member of up to 64 KB compressed decodes in one pass, without the decoder's window).
#pragma once

class pkFile;

class pkInflater {
 public:
  // Decodes `compressedSize` bytes read from `source`, which stands at the member's data, into `output`
  // (room for `outputSize` bytes). True when the data decoded without error to exactly `outputSize` bytes.
  // A read of the compressed data that comes up short is a fatal error.
  static bool Inflate(pkFile& source, int compressedSize, unsigned char* output, int outputSize);

  // Bytes of one read of the compressed data, and reads gathered for the decoder.
  static constexpr int kInputBufferSize = 2048;
  static constexpr int kInputReadsGathered = 32;
};
