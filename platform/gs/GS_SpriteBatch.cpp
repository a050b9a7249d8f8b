#include "platform/gs/GS_SpriteBatch.h"

#include "platform/gs/GS_BandWorkers.h"

#include <algorithm>

namespace platform::gs {

namespace {

// A queue this big is drawn at once: memory stays small and the threads get work early.
constexpr std::int64_t kMaxQueuedPixels = 1 << 20;
constexpr std::size_t kMaxQueuedRects = 1024;
// A queue with fewer pixels is drawn whole, rectangle by rectangle: sharing it out would cost more than it saves.
// A bigger one goes stripe by stripe even on one thread, so one thread and several draw in the same order.
constexpr std::int64_t kMinQueuedPixelsToShare = 8192;
// Drawn rectangles kept to be filled again: a pass's worth of columns.
constexpr std::size_t kKeptRects = 256;

bool AccessesApart(const GS_BatchAccess& a, const GS_BatchAccess& b) {
  return a.last < b.first || b.last < a.first;
}

bool AccessesShareRows(const GS_BatchAccess& a, const GS_BatchAccess& b) {
  return a.rowLocal && b.rowLocal && a.layout == b.layout && a.bp == b.bp && a.bw == b.bw;
}

}  // namespace

GS_SpriteBatch& GS_SpriteBatch::Instance() {
  static GS_SpriteBatch batch;
  return batch;
}

bool GS_SpriteBatch::Fits(const GS_BatchItem& item) const {
  for (const auto& queued : items_) {
    for (const GS_BatchAccess& a : queued->accesses) {
      for (const GS_BatchAccess& b : item.accesses) {
        if ((a.write || b.write) && !AccessesApart(a, b) && !AccessesShareRows(a, b)) return false;
      }
    }
  }
  return true;
}

void GS_SpriteBatch::Add(std::unique_ptr<GS_BatchItem> item) {
  if (items_.empty()) {
    y0_ = item->y0;
    y1_ = item->y1;
  }
  y0_ = std::min(y0_, item->y0);
  y1_ = std::max(y1_, item->y1);
  pixels_ += item->pixels;
  items_.push_back(std::move(item));
  if (pixels_ >= kMaxQueuedPixels || items_.size() >= kMaxQueuedRects) Hand();
}

GS_SpriteBatch::~GS_SpriteBatch() {
  GS_BandWorkers::Instance().Wait();
}

void GS_SpriteBatch::Keep(std::vector<std::unique_ptr<GS_BatchItem>>& items) {
  for (auto& item : items) {
    if (drawn_.size() < kKeptRects) drawn_.push_back(std::move(item));
  }
  items.clear();
}

void GS_SpriteBatch::Finish() {
  GS_BandWorkers::Instance().Wait();
  Keep(drawing_);
}

void GS_SpriteBatch::Hand() {
  if (items_.empty()) return;
  Finish();
  if (pixels_ < kMinQueuedPixelsToShare) {
    for (const auto& item : items_) item->DrawRows(item->y0, item->y1);
    Keep(items_);
  } else {
    drawing_.swap(items_);
    drawingFirstStripe_ = StripeOf(y0_);
    GS_BandWorkers::Instance().Start(
        StripeOf(y1_) - drawingFirstStripe_ + 1,
        [](void* context, int band) {
          const GS_SpriteBatch& batch = *static_cast<const GS_SpriteBatch*>(context);
          const int top = (batch.drawingFirstStripe_ + band) * kStripeRows;
          for (const auto& item : batch.drawing_) {
            const int first = std::max(item->y0, top), last = std::min(item->y1, top + kStripeRows - 1);
            if (first <= last) item->DrawRows(first, last);
          }
        },
        this);
  }
  pixels_ = 0;
}

void GS_SpriteBatch::Flush() {
  Hand();
  Finish();
}

std::unique_ptr<GS_BatchItem> GS_SpriteBatch::TakeDrawn() {
  if (drawn_.empty()) return nullptr;
  std::unique_ptr<GS_BatchItem> item = std::move(drawn_.back());
  drawn_.pop_back();
  return item;
}

}  // namespace platform::gs
