// Host-to-local image data written into local memory: at once by the caller, or queued for the drawing threads
// behind the drawing handed to them before it. A texture loaded over blocks that primitives still to be drawn read
// then goes in after them, in their order, instead of the caller waiting for them to be drawn.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::gs {

struct GS_PsmLayout;

// The rectangle a transfer writes: `width` × `height` pixels at (x, y) of the buffer at block `bp`, `bw` × 64 wide.
struct GS_ImageTarget {
  const GS_PsmLayout* layout = nullptr;
  std::uint32_t bp = 0, bw = 0;
  int x = 0, y = 0, width = 0, height = 0;
};

// Where the next pixel of a transfer's data goes (relative to its rectangle), and the low `pendingBits` bits of a
// pixel that the data so far began.
struct GS_ImageCursor {
  int x = 0, y = 0;
  std::uint32_t pending = 0;
  int pendingBits = 0;
  bool operator==(const GS_ImageCursor&) const = default;
};

// Writes the pixels that `bytes` of data make, from the cursor on, packed lowest bits first, and moves the cursor past
// them; data past the rectangle's last pixel is left. Returns the bytes used.
std::size_t gsWriteImage(std::uint32_t* memory, const GS_ImageTarget& target, GS_ImageCursor& cursor,
                         const std::uint8_t* data, std::size_t bytes);
// Moves the cursor as gsWriteImage does and returns the same count, writing nothing.
std::size_t gsAdvanceImage(const GS_ImageTarget& target, GS_ImageCursor& cursor, const std::uint8_t* data,
                           std::size_t bytes);

class GS_ImageUploads {
 public:
  static GS_ImageUploads& Instance();

  // True when `bytes` of image data go to the drawing threads rather than being written by the caller: there are
  // helpers, and the data is large enough to be worth a job and fits the copies kept.
  bool Deferred(std::size_t bytes) const;

  // Copies the data that gsWriteImage would use and queues its writing, behind every job started before (the
  // waiting primitives are handed over first), noted as writing blocks first … last; moves the cursor past it and
  // returns the bytes used. Anything that reads or writes those blocks later waits for it as for drawing.
  std::size_t Queue(std::uint32_t* memory, const GS_ImageTarget& target, GS_ImageCursor& cursor,
                    const std::uint8_t* data, std::size_t bytes, std::uint32_t first, std::uint32_t last);

  // Data of fewer bytes than this is written by the caller (a HWREG double word, a CLUT of 16 colours).
  static constexpr std::size_t kMinDeferredBytes = 16;
  // The bytes of copies kept at once; data of more than a quarter of them is written by the caller.
  static constexpr std::size_t kCopyBytes = std::size_t{4} << 20;
  // Uploads in flight at once, at least the jobs that may wait: a record is reused only once its job is done.
  static constexpr int kRecords = 64;

 private:
  GS_ImageUploads();
  // An upload queued: its copy of the data, where it goes, and the job that writes it.
  struct Record {
    std::uint32_t* memory = nullptr;
    GS_ImageTarget target;
    GS_ImageCursor from;
    const std::uint8_t* data = nullptr;
    std::size_t start = 0, bytes = 0;
    std::uint64_t job = 0;
    static void Write(void* context, int band);
  };
  // Maps the copies' memory, the first time.
  void Reserve();
  // Waits for every upload whose copy lies in bytes start … start + bytes - 1 of the copies.
  void Free(std::size_t start, std::size_t bytes);
  std::uint8_t* copies_ = nullptr;
  Record records_[kRecords];
  std::size_t head_ = 0;  // where the next copy goes
  std::uint64_t count_ = 0;
};

}  // namespace platform::gs
