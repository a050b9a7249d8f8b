/*
 * Feeds a member's compressed bytes from the archive's file to zlib, which writes straight into
 * the caller's buffer. The loop alternates between gathering input and decoding until zlib answers
 * something other than Z_OK. Success is judged once, after the loop, by stream end and output size
 * together.
 */
#include "files/PK_Inflater.h"

#include "files/PK_File.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryManager.h"

#include <zlib.h>

namespace {

// The decoder's tables and window come from the engine's pools.
voidpf pkInflater_Allocate(voidpf, uInt items, uInt size) {
  unsigned long bytes = static_cast<unsigned long>(items) * size;
  // zlib takes Z_NULL as a failed allocation, so a size beyond 32 bits is refused before the cast
  // could cut it.
  if (bytes > 0xFFFFFFFFul) return Z_NULL;
  return qorMallocRelease(static_cast<unsigned>(bytes));
}

void pkInflater_Free(voidpf, voidpf pointer) {
  if (pointer) qorFreeRelease(pointer);
}

// Raw DEFLATE: no zlib or gzip wrapper, 32 KB window.
constexpr int kInflaterWindowBits = -MAX_WBITS;

}  // namespace

bool pkInflater::Inflate(pkFile& source, int compressedSize, unsigned char* output, int outputSize) {
  // One static buffer serves all calls, so two decodes must not overlap.
  static unsigned char input[kInputBufferSize * kInputReadsGathered];
  // zlib refuses a null output pointer, so an empty member gets this address with no room to
  // write.
  unsigned char emptyOutput = 0;

  z_stream stream{};
  stream.zalloc = pkInflater_Allocate;
  stream.zfree = pkInflater_Free;
  if (inflateInit2(&stream, kInflaterWindowBits) != Z_OK) return false;
  stream.next_out = outputSize > 0 ? output : &emptyOutput;
  stream.avail_out = outputSize > 0 ? static_cast<uInt>(outputSize) : 0;

  int taken = 0;
  int result = Z_OK;
  for (;;) {
    if (stream.avail_in == 0 && taken < compressedSize) {
      int gathered = 0;
      for (int i = 0; i < kInputReadsGathered && taken < compressedSize; ++i) {
        int bytes = compressedSize - taken < kInputBufferSize ? compressedSize - taken : kInputBufferSize;
        if (source.Read(input + gathered, bytes, 1) != 1) {
          qorFatalBadData(source.GetName().c_str(), source.Tell(), "compressed data cut short");
        }
        taken += bytes;
        gathered += bytes;
      }
      stream.next_in = input;
      stream.avail_in = static_cast<uInt>(gathered);
    }
    // Once all the input is there, the decoder may finish in place and keep no window.
    result = inflate(&stream, taken == compressedSize ? Z_FINISH : Z_NO_FLUSH);
    // Data that ends too early also stops the loop: under Z_FINISH zlib then answers Z_BUF_ERROR.
    if (result != Z_OK) break;
  }
  bool whole = result == Z_STREAM_END && stream.total_out == static_cast<uLong>(outputSize);
  inflateEnd(&stream);
  return whole;
}
