#include "platform/gs/GS_SpriteBatch.h"

#include "platform/gs/GS_BandWorkers.h"
#include "platform/gs/GS_MemoryHazards.h"
#include "platform/gs/GS_Swizzle.h"

#include <algorithm>

namespace platform::gs {

namespace {

// A queue this big is drawn at once: memory stays small and the threads get work early.
constexpr std::int64_t kMaxQueuedPixels = 1 << 20;
constexpr std::size_t kMaxQueuedRects = 1024;
// A queue with fewer pixels is drawn whole, rectangle by rectangle: sharing it out would cost more than it saves.
// A bigger one goes stripe by stripe even on one thread, so one thread and several draw in the same order.
constexpr std::int64_t kMinQueuedPixelsToShare = 8192;
// Parts a queue is shared out in for each thread at least, where the queue allows: the threads that finish first
// take the last ones.
constexpr int kPartsPerThread = 4;
// Quarter stripes a stripe is cut into at most.
constexpr int kMaxCuts = GS_SpriteBatch::kStripeRows / GS_SpriteBatch::kFineRows;
// A queue that may go either way and spans this many column groups goes in column groups: a full-width clear then
// falls into the same parts as the column passes that read its buffer next, and each helper takes the same groups
// from job to job (GS_BandWorkers' homes), so it reads from its own cache what it wrote.
constexpr int kMinGroupsForColumns = 16;
// Drawn rectangles kept to be filled again: a pass's worth of columns.
constexpr std::size_t kKeptRects = 256;

bool AccessesApart(const GS_BatchAccess& a, const GS_BatchAccess& b) {
  return a.last < b.first || b.last < a.first;
}

bool AccessesShareRows(const GS_BatchAccess& a, const GS_BatchAccess& b) {
  return a.rowLocal && b.rowLocal && a.layout == b.layout && a.bp == b.bp && a.bw == b.bw;
}

bool AccessesShareFineRows(const GS_BatchAccess& a, const GS_BatchAccess& b) {
  return a.rowFine && b.rowFine && a.layout == b.layout && a.bp == b.bp && a.bw == b.bw;
}

// Bases a whole number of page rows apart give every pixel column the same memory, a number of rows further down.
bool AccessesShareColumns(const GS_BatchAccess& a, const GS_BatchAccess& b) {
  if (!a.columnLocal || !b.columnLocal || a.layout != b.layout || a.bw != b.bw) return false;
  const GS_PsmLayout& layout = *a.layout;
  const std::uint32_t pageRow = ((a.bw * 64 + layout.pageWidth - 1) >> layout.pageWidthShift) * 32;
  const std::uint32_t apart = a.bp > b.bp ? a.bp - b.bp : b.bp - a.bp;
  return pageRow != 0 && apart % pageRow == 0;
}

// Both row-local through the same base and width, in layouts whose pages are alike: page row n of one is the memory
// of page row n of the other.
bool AccessesSharePageRows(const GS_BatchAccess& a, const GS_BatchAccess& b) {
  return a.rowLocal && b.rowLocal && a.bp == b.bp && a.bw == b.bw && a.layout->pageWidth == b.layout->pageWidth &&
         a.layout->pageHeight == b.layout->pageHeight;
}

bool PairKeepsPageRows(const GS_BatchAccess& a, const GS_BatchAccess& b) {
  return !(a.write || b.write) || AccessesApart(a, b) || AccessesSharePageRows(a, b);
}

// The ways two accesses let the parts that make them be drawn.
unsigned PairWays(const GS_BatchAccess& a, const GS_BatchAccess& b) {
  if (!(a.write || b.write) || AccessesApart(a, b)) return GS_SpriteBatch::kEitherWay;
  return (AccessesShareRows(a, b) ? GS_SpriteBatch::kStripes : 0u) |
         (AccessesShareColumns(a, b) ? GS_SpriteBatch::kColumns : 0u);
}

}  // namespace

GS_SpriteBatch& GS_SpriteBatch::Instance() {
  // Lives as long as the process: statics destroyed at exit may still draw, and the worker threads may still be
  // drawing its rectangles.
  static GS_SpriteBatch& batch = *new GS_SpriteBatch;
  return batch;
}

unsigned GS_SpriteBatch::WaysAlone(const GS_BatchItem& item) {
  // Stripes share a rectangle's rows among threads: its pixels must not read what others write. Column groups draw
  // each group's rows in order, but two groups must not touch the same word.
  unsigned ways = (item.rowsApart ? kStripes : 0u) | kColumns;
  for (std::size_t i = 0; i < item.accesses.size() && (ways & kColumns); ++i) {
    const GS_BatchAccess& a = item.accesses[i];
    if (a.write && !a.columnLocal) ways &= ~kColumns;
    for (std::size_t j = i + 1; j < item.accesses.size(); ++j) ways &= PairWays(a, item.accesses[j]) | kStripes;
  }
  return ways;
}

unsigned GS_SpriteBatch::Ways(const GS_BatchItem& item) const {
  unsigned ways = WaysAlone(item) & ways_;
  for (const GS_BatchAccess& a : touched_) {
    for (const GS_BatchAccess& b : item.accesses) {
      ways &= PairWays(a, b);
      if (ways == kNoWay) return kNoWay;
    }
  }
  return ways;
}

bool GS_SpriteBatch::PageRowsAlone(const GS_BatchItem& item) {
  for (std::size_t i = 0; i < item.accesses.size(); ++i) {
    const GS_BatchAccess& a = item.accesses[i];
    // Each page row of what the rectangle writes is written from its own part alone.
    if (a.write && !a.rowLocal) return false;
    for (std::size_t j = i + 1; j < item.accesses.size(); ++j) {
      if (!PairKeepsPageRows(a, item.accesses[j])) return false;
    }
  }
  return true;
}

bool GS_SpriteBatch::PageRowsAfter(const GS_BatchItem& item) const {
  if (!PageRowsAlone(item) || (!items_.empty() && !pageRows_)) return false;
  for (const GS_BatchAccess& a : touched_) {
    for (const GS_BatchAccess& b : item.accesses) {
      if (!PairKeepsPageRows(a, b)) return false;
    }
  }
  return true;
}

bool GS_SpriteBatch::Fits(const GS_BatchItem& item) const {
  if (Ways(item) != kNoWay) return true;
  // A queue that may still go in stripes or column groups is not made to go in page rows.
  return (items_.empty() || ways_ == kNoWay) && PageRowsAfter(item);
}

bool GS_SpriteBatch::FineAfter(const GS_BatchItem& item) const {
  // Like stripes, quarter stripes share a rectangle's rows among threads.
  if (!item.rowsApart || (!items_.empty() && !fine_)) return false;
  for (const GS_BatchAccess& a : touched_) {
    for (const GS_BatchAccess& b : item.accesses) {
      if ((a.write || b.write) && !AccessesApart(a, b) && !AccessesShareFineRows(a, b)) return false;
    }
  }
  return true;
}

void GS_SpriteBatch::AddWhole(std::unique_ptr<GS_BatchItem> item) {
  if (!items_.empty() && !whole_) Hand();
  whole_ = true;
  Add(std::move(item));
}

void GS_SpriteBatch::Add(std::unique_ptr<GS_BatchItem> item) {
  if (items_.empty()) {
    ways_ = kEitherWay;
    x0_ = item->x0;
    x1_ = item->x1;
    y0_ = item->y0;
    y1_ = item->y1;
  }
  ways_ = Ways(*item);
  fine_ = FineAfter(*item);
  pageRows_ = PageRowsAfter(*item);
  // A queue drawn whole: no other rectangle joins it (Fits holds for none), and it goes to one thread.
  if (whole_) {
    ways_ = kNoWay;
    fine_ = false;
    pageRows_ = false;
  }
  // Two accesses alike but for blocks that meet touch what one access over both touches: the ways stay the same.
  for (const GS_BatchAccess& b : item->accesses) {
    auto alike = [&b](const GS_BatchAccess& a) {
      return a.layout == b.layout && a.bp == b.bp && a.bw == b.bw && a.write == b.write && a.rowLocal == b.rowLocal &&
             a.rowFine == b.rowFine && a.columnLocal == b.columnLocal && a.first <= b.last + 1 && b.first <= a.last + 1;
    };
    const auto same = std::find_if(touched_.begin(), touched_.end(), alike);
    if (same == touched_.end()) {
      touched_.push_back(b);
    } else {
      same->first = std::min(same->first, b.first);
      same->last = std::max(same->last, b.last);
    }
  }
  x0_ = std::min(x0_, item->x0);
  x1_ = std::max(x1_, item->x1);
  y0_ = std::min(y0_, item->y0);
  y1_ = std::max(y1_, item->y1);
  pixels_ += item->pixels;
  items_.push_back(std::move(item));
  if (pixels_ >= kMaxQueuedPixels || items_.size() >= kMaxQueuedRects) Hand();
}

void GS_SpriteBatch::Keep(std::vector<std::unique_ptr<GS_BatchItem>>& items) {
  for (auto& item : items) {
    if (drawn_.size() < kKeptRects) drawn_.push_back(std::move(item));
  }
  items.clear();
}

void GS_SpriteBatch::Collect(bool all) {
  GS_BandWorkers& workers = GS_BandWorkers::Instance();
  if (all) workers.Wait();
  for (Drawing& drawing : drawing_) {
    if (!drawing.items.empty() && workers.Done(drawing.job)) Keep(drawing.items);
  }
}

int GS_SpriteBatch::Drawing::Home(int part) const {
  return runs > 1 ? first + part / runs : first + part / cuts;
}

void GS_SpriteBatch::Drawing::DrawPart(int part) const {
  if (runs > 1) {
    const int run = part % runs;
    const int top = (first + part / runs) * kStripeRows;
    const int left = (group + groups * run / runs) * kGroupColumns;
    const int right = (group + groups * (run + 1) / runs) * kGroupColumns - 1;
    for (const auto& item : items) {
      const int yFirst = std::max(item->y0, top), yLast = std::min(item->y1, top + kStripeRows - 1);
      const int x0 = std::max(item->x0, left), x1 = std::min(item->x1, right);
      if (yFirst <= yLast && x0 <= x1) item->Draw(yFirst, yLast, x0, x1);
    }
    return;
  }
  if (columns) {
    const int left = (first + part) * kGroupColumns;
    for (const auto& item : items) {
      const int xFirst = std::max(item->x0, left), xLast = std::min(item->x1, left + kGroupColumns - 1);
      if (xFirst <= xLast) item->Draw(item->y0, item->y1, xFirst, xLast);
    }
    return;
  }
  const int rows = (1 << stripeShift) / cuts;
  const int top = (first + part / cuts) * (1 << stripeShift) + part % cuts * rows;
  for (const auto& item : items) {
    const int yFirst = std::max(item->y0, top), yLast = std::min(item->y1, top + rows - 1);
    if (yFirst <= yLast) item->Draw(yFirst, yLast, item->x0, item->x1);
  }
}

void GS_SpriteBatch::Hand() {
  if (items_.empty()) return;
  GS_BandWorkers& workers = GS_BandWorkers::Instance();
  Drawing& drawing = drawing_[next_];
  next_ = (next_ + 1) % kInFlight;
  // The queue handed over kInFlight queues ago must be drawn before its place is filled again.
  if (!drawing.items.empty()) {
    workers.WaitFor(drawing.job);
    Keep(drawing.items);
  }
  drawing.items.swap(items_);
  drawing.runs = 1;
  drawing.cuts = 1;
  drawing.stripeShift = kStripeShift;
  drawing.group = GroupOf(x0_);
  drawing.groups = GroupOf(x1_) - drawing.group + 1;
  if (whole_ || pixels_ < kMinQueuedPixelsToShare) {
    // Small, or rectangles that may only be drawn whole: drawn whole by one thread, rectangle by rectangle.
    drawing.job = workers.Start(
        1,
        [](void* context, int) {
          for (const auto& item : static_cast<const Drawing*>(context)->items)
            item->Draw(item->y0, item->y1, item->x0, item->x1);
        },
        &drawing);
  } else if (ways_ == kNoWay) {
    // Page rows, the only way left (Fits let no rectangle in otherwise): parts as tall as the tallest page of
    // anything the queue touches, whole page rows of every buffer.
    drawing.columns = false;
    for (const GS_BatchAccess& access : touched_) {
      drawing.stripeShift = std::max(drawing.stripeShift, access.layout->pageHeightShift);
    }
    drawing.first = y0_ >> drawing.stripeShift;
    const int parts = (y1_ >> drawing.stripeShift) - drawing.first + 1;
    drawing.job = workers.Start(
        parts, [](void* context, int part) { static_cast<const Drawing*>(context)->DrawPart(part); }, &drawing,
        [](const void* context, int part) { return static_cast<const Drawing*>(context)->Home(part); });
  } else {
    drawing.columns = !(ways_ & kStripes) || ((ways_ & kColumns) && drawing.groups >= kMinGroupsForColumns);
    drawing.first = drawing.columns ? GroupOf(x0_) : StripeOf(y0_);
    int parts = (drawing.columns ? GroupOf(x1_) : StripeOf(y1_)) - drawing.first + 1;
    // A queue that may go either way is drawn in tiles, a stripe's rows in a run of column groups each: every word
    // two tiles could share is touched from one stripe and one column group, so from one tile. More parts than
    // stripes keep every thread busy to the end.
    const int threads = workers.Threads();
    if (!drawing.columns && ways_ == kEitherWay && threads > 1 && parts < threads * kPartsPerThread) {
      drawing.runs = std::min(drawing.groups, (threads * kPartsPerThread + parts - 1) / parts);
      parts *= drawing.runs;
    }
    // Too few stripes for the threads, and rows that read only rows of their own quarter: quarters, or halves.
    if (!drawing.columns && drawing.runs == 1 && fine_ && threads > 1 && parts < threads * kPartsPerThread) {
      while (drawing.cuts < kMaxCuts && parts * drawing.cuts < threads * kPartsPerThread) drawing.cuts *= 2;
      parts *= drawing.cuts;
    }
    drawing.job = workers.Start(
        parts, [](void* context, int part) { static_cast<const Drawing*>(context)->DrawPart(part); }, &drawing,
        [](const void* context, int part) { return static_cast<const Drawing*>(context)->Home(part); });
  }
  // Transfers and CLUT loads wait only for the queues that touch what they touch (no rectangle reads the CLUT).
  GS_MemoryHazards::Touch touch;
  for (const GS_BatchAccess& access : touched_) {
    access.write ? touch.Write(access.first, access.last) : touch.Read(access.first, access.last);
  }
  GS_MemoryHazards::Note(drawing.job, touch);
  pixels_ = 0;
  ways_ = kEitherWay;
  fine_ = true;
  pageRows_ = true;
  whole_ = false;
  touched_.clear();
}

bool GS_SpriteBatch::Touches(std::uint32_t first, std::uint32_t last, bool write) const {
  return std::any_of(touched_.begin(), touched_.end(),
                     [&](const GS_BatchAccess& a) { return (write || a.write) && a.first <= last && first <= a.last; });
}

void GS_SpriteBatch::Flush() {
  Hand();
  Collect(true);
}

std::unique_ptr<GS_BatchItem> GS_SpriteBatch::TakeDrawn() {
  if (drawn_.empty()) Collect(false);
  if (drawn_.empty()) return nullptr;
  std::unique_ptr<GS_BatchItem> item = std::move(drawn_.back());
  drawn_.pop_back();
  return item;
}

}  // namespace platform::gs
