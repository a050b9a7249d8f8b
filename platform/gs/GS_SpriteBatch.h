// Rectangles of the short pixel way that wait to be drawn together, in stripes of rows on the worker threads, so
// that a pass of many narrow columns is shared out like one big rectangle.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::gs {

struct GS_PsmLayout;

// One buffer a waiting rectangle reads or writes: memory blocks first … last, seen through `layout` at block `bp`,
// `bw` × 64 pixels wide. `rowLocal`: what pixel row y touches lies in buffer rows of y's own stripe.
struct GS_BatchAccess {
  const GS_PsmLayout* layout = nullptr;
  std::uint32_t bp = 0, bw = 0;
  std::uint32_t first = 0, last = 0;
  bool write = false;
  bool rowLocal = false;
};

// A rectangle ready to draw, a range of its rows at a time.
class GS_BatchItem {
 public:
  virtual ~GS_BatchItem() = default;
  virtual void DrawRows(int yFirst, int yLast) const = 0;
  int y0 = 0, y1 = 0;
  std::int64_t pixels = 0;
  std::vector<GS_BatchAccess> accesses;
};

// The waiting rectangles, in the order they came. Flush draws them in stripes of kStripeRows frame rows (stripe k:
// rows 16k … 16k + 15 of every rectangle, each rectangle in turn), one stripe a job on the worker threads.
//
// The rule that keeps the picture the one a single thread draws: every word of memory that two rectangles touch,
// one of them writing it, must be touched by both from the same stripe, where their order is the queue's. So a
// rectangle joins only when each of its accesses, against each access of a waiting rectangle where either
// writes, either lies in other blocks, or both are row-local through the same buffer (layout, base, width):
// a copy that reads rows another rectangle wrote joins when the source rows each of its rows reads lie in that
// row's stripe; one that reads a row of another stripe, or any other overlap, draws the waiting ones first.
// A rectangle whose own pixels read what it writes never waits: it is drawn by the caller, after the queue.
class GS_SpriteBatch {
 public:
  static constexpr int kStripeShift = 4;
  static constexpr int kStripeRows = 1 << kStripeShift;
  static int StripeOf(int y) { return y >> kStripeShift; }

  static GS_SpriteBatch& Instance();

  // True when `item` may be drawn after the waiting rectangles stripe by stripe.
  bool Fits(const GS_BatchItem& item) const;

  // Queues `item` (the caller has checked Fits, or handed the queue over); hands the queue over when it is large.
  void Add(std::unique_ptr<GS_BatchItem> item);

  // Starts drawing the waiting rectangles on the worker threads and returns, once the rectangles handed over before
  // are drawn; a new queue begins, which the caller may fill (setting rectangles up touches no pixel).
  void Hand();

  // Draws every waiting rectangle, and returns when all handed over are drawn. Drawn ones are kept for TakeDrawn.
  void Flush();

  // A rectangle drawn earlier, to fill again and queue (its tables keep their memory); null when none is left.
  std::unique_ptr<GS_BatchItem> TakeDrawn();

  bool Empty() const { return items_.empty(); }

  // At the process's end the worker threads may still be drawing: the rectangles outlive them.
  ~GS_SpriteBatch();

 private:
  // Waits for the rectangles handed over and keeps them for TakeDrawn.
  void Finish();
  void Keep(std::vector<std::unique_ptr<GS_BatchItem>>& items);

  std::vector<std::unique_ptr<GS_BatchItem>> items_;
  // The rectangles the worker threads may be drawing, and where their stripes start.
  std::vector<std::unique_ptr<GS_BatchItem>> drawing_;
  int drawingFirstStripe_ = 0;
  std::vector<std::unique_ptr<GS_BatchItem>> drawn_;
  std::int64_t pixels_ = 0;
  int y0_ = 0, y1_ = 0;
};

}  // namespace platform::gs
