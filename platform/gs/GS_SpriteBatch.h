// Rectangles of the short pixel way that wait to be drawn together, in stripes of rows on the worker threads, so
// that a pass of many narrow columns is shared out like one big rectangle.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::gs {

struct GS_PsmLayout;

// One buffer a waiting rectangle reads or writes: memory blocks first … last, seen through `layout` at block `bp`,
// `bw` × 64 pixels wide. `rowLocal`: what pixel row y touches lies in buffer rows of y's own stripe; `rowFine`: in
// those of y's own quarter of it. `columnLocal`: what pixel column x touches, in any row, lies in buffer columns of
// x's own column group.
struct GS_BatchAccess {
  const GS_PsmLayout* layout = nullptr;
  std::uint32_t bp = 0, bw = 0;
  std::uint32_t first = 0, last = 0;
  bool write = false;
  bool rowLocal = false;
  bool columnLocal = false;
  bool rowFine = false;
};

// A rectangle ready to draw, a part of it at a time: the pixels of rows yFirst … yLast in columns xFirst … xLast,
// row by row from the top, each row from the left, as a single thread draws the whole.
class GS_BatchItem {
 public:
  virtual ~GS_BatchItem() = default;
  virtual void Draw(int yFirst, int yLast, int xFirst, int xLast) const = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::int64_t pixels = 0;
  // No pixel reads what another pixel of the rectangle writes: its rows may be drawn in any order.
  bool rowsApart = true;
  std::vector<GS_BatchAccess> accesses;
};

// The waiting rectangles, in the order they came, drawn one of two ways, each part a job on the worker threads:
// - in stripes of kStripeRows frame rows (stripe k: rows 16k … 16k + 15 of every rectangle, each rectangle in
//   turn);
// - in column groups of kGroupColumns frame columns (group k: columns 32k … 32k + 31 of every rectangle, each
//   rectangle in turn, top to bottom).
//
// The rule that keeps the picture the one a single thread draws: every word of memory that two parts of the queue
// touch, one of them writing it, must be touched by both from the same stripe (or column group), where their order
// is the queue's. For two accesses of which either writes, that holds when they lie in other blocks, or when:
// - stripes: both are row-local through the same buffer (layout, base, width): a copy that reads rows another
//   rectangle wrote may join when the source rows each of its rows reads lie in that row's stripe;
// - column groups: both are column-local through the same layout and width, at bases a whole number of page rows
//   apart (the same columns, rows shifted), and every write is column-local. A rectangle that reads what it writes
//   itself (a pass whose row y reads rows y - 1 or y + 1 of its own buffer) draws each column group top to bottom
//   as one thread does, so it may go in column groups when its pixels read only texels of their own column group.
// A queue drawn in stripes that has too few of them to keep every thread busy is drawn in quarter stripes instead
// when the rule holds for those too (a blur on a small buffer, whose rows read only their own rows).
// A queue is drawn in stripes when the rule holds for stripes, else in column groups. A rectangle that keeps the
// rule neither way with the waiting ones starts a new queue, drawn after them.
// A third way, coarser, is kept for passes that read a buffer through another layout of the same memory (a pass
// that writes a 16-bit frame's green into the alpha of its other 16-bit view): page rows, each part the rows of
// whole page rows of every buffer, drawn top to bottom by one thread. The rule holds for page rows when every
// access that meets a write is row-local through the same base and width, in layouts of the same page size: a
// page row of one layout is then the same memory as that page row of the other. A queue goes in page rows only
// when it may go no other way, and so takes only rectangles that may go no other way either.
// A rectangle whose own pixels keep the rule no way at all waits in a queue of its own kind, drawn whole by one
// drawing thread, rectangle by rectangle, as a single thread draws them: the caller goes on meanwhile.
// What the ways are is found from the addresses the rectangles read and write, never from who drew them.
class alignas(64) GS_SpriteBatch {
 public:
  static constexpr int kStripeShift = 4;
  static constexpr int kStripeRows = 1 << kStripeShift;
  static int StripeOf(int y) { return y >> kStripeShift; }
  // Quarter stripes: four rows, two columns of every frame format, so none shares a line of the cache with another.
  static constexpr int kFineShift = 2;
  static constexpr int kFineRows = 1 << kFineShift;
  static int FineStripeOf(int y) { return y >> kFineShift; }
  // 32 columns: whole blocks of every frame format, so no two groups share a line of the cache.
  static constexpr int kGroupShift = 5;
  static constexpr int kGroupColumns = 1 << kGroupShift;
  static int GroupOf(int x) { return x >> kGroupShift; }

  // The ways a queue may be drawn.
  enum Ways : unsigned { kNoWay = 0, kStripes = 1, kColumns = 2, kEitherWay = 3 };

  static GS_SpriteBatch& Instance();

  // The ways `item` may be drawn by itself, or after the waiting rectangles (kNoWay: not at all).
  static unsigned WaysAlone(const GS_BatchItem& item);
  unsigned Ways(const GS_BatchItem& item) const;
  // True when `item` may be drawn after the waiting rectangles: a way the queue may go holds for it, or the queue
  // may go only in page rows (or waits empty) and they hold for it.
  bool Fits(const GS_BatchItem& item) const;
  // True when the waiting rectangles and `item` after them may be drawn in quarter stripes.
  bool FineAfter(const GS_BatchItem& item) const;
  // True when `item` may be drawn by itself in page rows; when it and the waiting rectangles before it may.
  static bool PageRowsAlone(const GS_BatchItem& item);
  bool PageRowsAfter(const GS_BatchItem& item) const;

  // Queues `item` (the caller has checked Fits, or handed the queue over, and WaysAlone is not kNoWay or
  // PageRowsAlone holds); hands the queue over when it is large.
  void Add(std::unique_ptr<GS_BatchItem> item);
  // Queues `item`, which may be drawn no way but whole by one thread, behind the waiting rectangles when they are
  // of its kind (else they are handed over first); the queue is drawn whole by one drawing thread.
  void AddWhole(std::unique_ptr<GS_BatchItem> item);

  // Hands the waiting rectangles to the worker threads, drawn after everything handed to them before, and returns
  // at once; a new queue begins, which the caller may fill (setting rectangles up touches no pixel).
  void Hand();

  // Draws every waiting rectangle, and returns when all handed over, and every job before them, are drawn. Drawn
  // ones are kept for TakeDrawn.
  void Flush();

  // A rectangle drawn earlier, to fill again and queue (its tables keep their memory); null when none is left.
  std::unique_ptr<GS_BatchItem> TakeDrawn();

  bool Empty() const { return items_.empty(); }
  // True when the waiting rectangles may touch blocks first … last (with `write`: read them; else write them).
  bool Touches(std::uint32_t first, std::uint32_t last, bool write) const;

 private:
  // A queue handed to the worker threads: its rectangles and how they are shared out.
  struct alignas(64) Drawing {
    std::vector<std::unique_ptr<GS_BatchItem>> items;
    int first = 0;
    bool columns = false;
    // Tiles: each stripe in `runs` runs of the `groups` column groups from `group` (1: whole rows).
    int runs = 1, group = 0, groups = 1;
    // Stripes cut into `cuts` parts of whole quarter stripes each (1: whole stripes).
    int cuts = 1;
    // Rows of a stripe: kStripeRows, or those of a page row when the queue goes in page rows.
    int stripeShift = kStripeShift;
    std::uint64_t job = 0;  // its job on the worker threads
    void DrawPart(int part) const;
    // The stripe or column group a part draws (its first stripe, for tiles).
    int Home(int part) const;
  };
  // Queues handed over at once: the caller fills the next while the worker threads draw these.
  static constexpr int kInFlight = 16;

  // Keeps the rectangles of every queue drawn by now for TakeDrawn; with `all`, waits for every queue first.
  void Collect(bool all);
  void Keep(std::vector<std::unique_ptr<GS_BatchItem>>& items);

  // The worker threads read the rectangles they draw while the caller fills the next queue: apart in the cache.
  alignas(64) std::vector<std::unique_ptr<GS_BatchItem>> items_;
  unsigned ways_ = kEitherWay;
  bool fine_ = true;      // the waiting rectangles may be drawn in quarter stripes
  bool pageRows_ = true;  // ... in page rows
  bool whole_ = false;    // the waiting rectangles may only be drawn whole, by one thread (AddWhole)
  // What the waiting rectangles touch: accesses alike in all but their blocks, and whose blocks meet, as one.
  std::vector<GS_BatchAccess> touched_;
  Drawing drawing_[kInFlight];
  int next_ = 0;  // the one the next queue goes to
  alignas(64) std::vector<std::unique_ptr<GS_BatchItem>> drawn_;
  std::int64_t pixels_ = 0;
  int x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
};

}  // namespace platform::gs
