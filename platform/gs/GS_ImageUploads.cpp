#include "platform/gs/GS_ImageUploads.h"

#include "platform/ee/EE_Process.h"
#include "platform/gs/GS_BandWorkers.h"
#include "platform/gs/GS_MemoryHazards.h"
#include "platform/gs/GS_Rasteriser.h"
#include "platform/gs/GS_Swizzle.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace platform::gs {

namespace {

// The pixels of the rectangle from the cursor to its end.
std::int64_t PixelsLeft(const GS_ImageTarget& target, const GS_ImageCursor& cursor) {
  return std::int64_t{target.height - cursor.y} * target.width - cursor.x;
}

void Step(const GS_ImageTarget& target, GS_ImageCursor& cursor, std::int64_t pixels) {
  const std::int64_t at = std::int64_t{cursor.y} * target.width + cursor.x + pixels;
  cursor.y = static_cast<int>(at / target.width);
  cursor.x = static_cast<int>(at % target.width);
}

}  // namespace

std::size_t gsWriteImage(std::uint32_t* memory, const GS_ImageTarget& target, GS_ImageCursor& cursor,
                         const std::uint8_t* data, std::size_t bytes) {
  const GS_PsmLayout& layout = *target.layout;
  const std::uint32_t bp = target.bp, bw = target.bw;
  const int x0 = target.x, y0 = target.y;
  const int valueBits = layout.valueBits;
  const std::uint32_t valueMask = valueBits == 32 ? 0xFFFFFFFFu : (1u << valueBits) - 1;
  std::uint64_t accumulator = cursor.pending;
  int bits = cursor.pendingBits;
  std::size_t used = 0;
  // Whole elements that start on a byte and fill the buffer's element (32, 16 and 8 bits) go a row at a time while
  // no bits wait: where a row's pixels live is worked out once, and each value is stored as gsWritePixel stores it.
  if (bits == 0 && valueBits == layout.bits && valueBits >= 8) {
    const std::size_t size = static_cast<std::size_t>(valueBits / 8);
    while (cursor.y < target.height && bytes - used >= size) {
      const GS_RowIndex row(layout, bp, bw, y0 + cursor.y);
      const int count = static_cast<int>(std::min<std::size_t>(target.width - cursor.x, (bytes - used) / size));
      if (count <= 0) break;
      const std::uint8_t* from = data + used;
      const int x = x0 + cursor.x;
      if (valueBits == 32) {
        for (int k = 0; k < count; ++k, from += 4) {
          std::memcpy(memory + (row.Index(x + k) & (kLocalMemoryWords - 1)), from, 4);
        }
      } else if (valueBits == 16) {
        auto* halves = reinterpret_cast<std::uint16_t*>(memory);
        for (int k = 0; k < count; ++k, from += 2) {
          std::memcpy(halves + (row.Index(x + k) & (kLocalMemoryBytes / 2 - 1)), from, 2);
        }
      } else {
        auto* bytesOut = reinterpret_cast<std::uint8_t*>(memory);
        for (int k = 0; k < count; ++k) bytesOut[row.Index(x + k) & (kLocalMemoryBytes - 1)] = from[k];
      }
      used += static_cast<std::size_t>(count) * size;
      cursor.x += count;
      if (cursor.x == target.width) {
        cursor.x = 0;
        ++cursor.y;
      }
    }
  }
  while (used < bytes && cursor.y < target.height) {
    accumulator |= static_cast<std::uint64_t>(data[used++]) << bits;
    bits += 8;
    while (bits >= valueBits && cursor.y < target.height) {
      gsWritePixel(memory, layout, bp, bw, x0 + cursor.x, y0 + cursor.y,
                   static_cast<std::uint32_t>(accumulator) & valueMask);
      accumulator >>= valueBits;
      bits -= valueBits;
      if (++cursor.x == target.width) {
        cursor.x = 0;
        ++cursor.y;
      }
    }
  }
  cursor.pending = static_cast<std::uint32_t>(accumulator);
  cursor.pendingBits = bits;
  return used;
}

std::size_t gsAdvanceImage(const GS_ImageTarget& target, GS_ImageCursor& cursor, const std::uint8_t* data,
                           std::size_t bytes) {
  const std::int64_t left = PixelsLeft(target, cursor);
  if (left <= 0 || bytes == 0) return 0;
  const std::uint64_t valueBits = static_cast<std::uint64_t>(target.layout->valueBits);
  const std::uint64_t carried = static_cast<std::uint64_t>(cursor.pendingBits);
  // The data is read a byte at a time, each byte's whole pixels written, until it ends or the rectangle is full.
  const std::uint64_t fits = (carried + 8 * std::uint64_t{bytes}) / valueBits;
  const std::uint64_t pixels = std::min<std::uint64_t>(fits, static_cast<std::uint64_t>(left));
  std::size_t used = bytes;
  if (pixels == static_cast<std::uint64_t>(left)) {
    const std::uint64_t needed = pixels * valueBits;
    used = static_cast<std::size_t>(needed > carried ? (needed - carried + 7) / 8 : 0);
  }
  // The bits read and not yet written, those of the stream (the carried bits, then the data's) from the first one
  // past the pixels written: at most 32 of them are kept, as the writer keeps them.
  const std::uint64_t end = carried + 8 * std::uint64_t{used};
  std::uint64_t at = pixels * valueBits;
  std::uint64_t kept = 0;
  int got = 0;
  if (at < carried) {
    kept = std::uint64_t{cursor.pending} >> at;
    got = static_cast<int>(carried - at);
    at = carried;
  }
  while (at < end && got < 32) {
    const std::uint64_t bit = at - carried;
    const int shift = static_cast<int>(bit % 8);
    kept |= static_cast<std::uint64_t>(data[bit / 8] >> shift) << got;
    got += 8 - shift;
    at += static_cast<std::uint64_t>(8 - shift);
  }
  const int pendingBits = static_cast<int>(end - pixels * valueBits);
  cursor.pending =
      static_cast<std::uint32_t>(pendingBits >= 32 ? kept : kept & ((std::uint64_t{1} << pendingBits) - 1));
  cursor.pendingBits = pendingBits;
  Step(target, cursor, static_cast<std::int64_t>(pixels));
  return used;
}

void GS_ImageUploads::Record::Write(void* context, int) {
  const Record& record = *static_cast<const Record*>(context);
  GS_ImageCursor cursor = record.from;
  gsWriteImage(record.memory, record.target, cursor, record.data, record.bytes);
}

GS_ImageUploads::GS_ImageUploads() = default;

GS_ImageUploads& GS_ImageUploads::Instance() {
  // In static storage, never destroyed (a queued upload may still be written while statics are destroyed at exit),
  // and taking nothing from the game's heap.
  alignas(GS_ImageUploads) static unsigned char storage[sizeof(GS_ImageUploads)];
  static GS_ImageUploads* uploads = new (storage) GS_ImageUploads;
  return *uploads;
}

void GS_ImageUploads::Reserve() {
  if (copies_ != nullptr) return;
  // Host memory of their own, mapped once when the first upload is queued and kept: the game's heap is the game's,
  // and a program that draws on one thread never queues one.
  void* copies = mmap(nullptr, kCopyBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (copies == MAP_FAILED) platform::ee::Fail("gs: no host memory for %zu bytes of image data copies", kCopyBytes);
  copies_ = static_cast<std::uint8_t*>(copies);
}

bool GS_ImageUploads::Deferred(std::size_t bytes) const {
  return bytes >= kMinDeferredBytes && bytes <= kCopyBytes / 4 && GS_BandWorkers::Instance().Threads() > 1;
}

void GS_ImageUploads::Free(std::size_t start, std::size_t bytes) {
  GS_BandWorkers& workers = GS_BandWorkers::Instance();
  for (int k = 0; k < kRecords; ++k) {
    const Record& record = records_[k];
    if (record.job == 0 || workers.Done(record.job)) continue;
    if (record.start < start + bytes && start < record.start + record.bytes) workers.WaitFor(record.job);
  }
}

std::size_t GS_ImageUploads::Queue(std::uint32_t* memory, const GS_ImageTarget& target, GS_ImageCursor& cursor,
                                   const std::uint8_t* data, std::size_t bytes, std::uint32_t first,
                                   std::uint32_t last) {
  const GS_ImageCursor from = cursor;
  const std::size_t used = gsAdvanceImage(target, cursor, data, bytes);
  if (used == 0) return 0;
  Reserve();
  if (head_ + used > kCopyBytes) head_ = 0;
  Free(head_, used);
  GS_BandWorkers& workers = GS_BandWorkers::Instance();
  // Jobs end in order, and every upload starts one: the upload kRecords before this one ended by the time the one
  // kMaxQueued before it was started, so its record is free.
  Record& record = records_[count_++ % kRecords];
  if (record.job != 0) workers.WaitFor(record.job);
  std::memcpy(copies_ + head_, data, used);
  record.memory = memory;
  record.target = target;
  record.from = from;
  record.data = copies_ + head_;
  record.start = head_;
  record.bytes = used;
  head_ += (used + 63) / 64 * 64;
  // The primitives before the data go to the drawing threads first, so that the job comes after them. It waits only
  // for the last job that touches its blocks, and may be written beside the drawing after that one.
  gsHandDrawing();
  record.job = workers.StartBeside(&Record::Write, &record, GS_MemoryHazards::Latest(first, last, true));
  GS_MemoryHazards::Touch touch;
  touch.Write(first, last);
  GS_MemoryHazards::Note(record.job, touch);
  return used;
}

}  // namespace platform::gs
