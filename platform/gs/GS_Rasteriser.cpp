#include "platform/gs/GS_Rasteriser.h"

#include "platform/ee/EE_Process.h"
#include "platform/gs/GS_BandWorkers.h"
#include "platform/gs/GS_Census.h"
#include "platform/gs/GS_MemoryHazards.h"
#include "platform/gs/GS_PixelPipeline.h"
#include "platform/gs/GS_SpriteBatch.h"
#include "platform/gs/GS_SpriteFastPath.h"
#include "platform/gs/GS_SpriteRows.h"
#include "platform/gs/GS_State.h"
#include "platform/gs/GS_Swizzle.h"
#include "platform/gs/GS_Testing.h"
#include "platform/gs/GS_Texture.h"
#include "platform/gs/GS_TriangleDrawer.h"

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <deque>
#include <iterator>
#include <optional>
#include <vector>

namespace platform::gs {

namespace {

using namespace raster;

// Triangles wait in a batch, drawn together in stripes of rows on the worker threads once the batch covers
// enough pixels to be worth handing over; a batch is drawn when it is this big, or before anything else
// touches local memory.
constexpr std::int64_t kMinBatchPixelsToShare = 4096;
constexpr std::int64_t kMaxBatchPixels = 1 << 20;
constexpr std::size_t kMaxBatchTriangles = 2048;
constexpr std::size_t kMinBatchTrianglesToHand = 256;
// A triangle that can be drawn as a rectangle is, when no triangle waits or when it covers this many pixels.
constexpr std::int64_t kMinRectanglePixelsToFlush = 4096;

bool g_drawing = true;

// Texture coordinates of a vertex in 1/16 texels: UV as given, or S/Q and T/Q scaled by the texture size.
void TexelCoordinates(const GS_Vertex& v, bool fst, const GS_Sampler& sampler, double& u, double& w) {
  if (fst) {
    u = v.u;
    w = v.v;
  } else {
    const double q = v.q != 0 ? v.q : 1e-30;
    u = v.s / q * sampler.Width() * 16.0;
    w = v.t / q * sampler.Height() * 16.0;
  }
}

// A point's pixel, or false when the scissor leaves none; `f` is what it draws.
bool PointPixel(Pipeline& pipeline, const GS_PRIM& prim, const GS_Vertex& v, int& x, int& y, Fragment& f) {
  x = (v.x + 8) >> 4;
  y = (v.y + 8) >> 4;
  int x1 = x, y1 = y;
  if (!pipeline.Clip(x, y, x1, y1)) return false;
  if (GS_Census::On()) GS_Census::Count(pipeline.CensusOf("point", "pixels", x, y, x1, y1), 1);
  f = Fragment{v.r, v.g, v.b, v.a, v.f, static_cast<double>(v.z), v.u, v.v, v.q};
  if (prim.TME && !prim.FST) {
    double u, w;
    TexelCoordinates(v, false, pipeline.Sampler(), u, w);
    f.u = TexelFloor(u);
    f.v = TexelFloor(w);
  }
  return true;
}

void DrawSprite(Pipeline& pipeline, const GS_PRIM& prim, const GS_Vertex& a, const GS_Vertex& b) {
  int x0 = static_cast<int>(CeilDiv(std::min(a.x, b.x), 16));
  int x1 = static_cast<int>(CeilDiv(std::max(a.x, b.x), 16)) - 1;
  int y0 = static_cast<int>(CeilDiv(std::min(a.y, b.y), 16));
  int y1 = static_cast<int>(CeilDiv(std::max(a.y, b.y), 16)) - 1;
  if (!pipeline.Clip(x0, y0, x1, y1) || pipeline.DrawsNothing(true, b.a)) return;
  Fragment f{b.r, b.g, b.b, b.a, b.f, static_cast<double>(b.z), 0, 0, b.q};
  double ua = 0, va = 0, ub = 0, vb = 0, du = 0, dv = 0;
  if (prim.TME) {
    TexelCoordinates(a, prim.FST, pipeline.Sampler(), ua, va);
    TexelCoordinates(b, prim.FST, pipeline.Sampler(), ub, vb);
    du = b.x != a.x ? (ub - ua) / (b.x - a.x) : 0;
    dv = b.y != a.y ? (vb - va) / (b.y - a.y) : 0;
  }
  pipeline.FixQ(b.q);
  const Sprite sprite{ua, va, du, dv, static_cast<double>(a.x), static_cast<double>(a.y)};
  if (!g_fastPixelPaths) {
    GS_BandWorkers::Instance().Wait();
    sprite.Walk(pipeline, f, x0, y0, x1, y1, prim.TME,
                [&pipeline](int x, int y, const Fragment& fragment) { pipeline.Pixel(x, y, fragment); });
    return;
  }
  if (gsDrawSeparable(
          pipeline.State(), prim,
          {.x0 = x0, .y0 = y0, .x1 = x1, .y1 = y1, .r = f.r, .g = f.g, .b = f.b, .a = f.a, .z = f.z, .q = b.q},
          [&](int x) { return TexelFloor(sprite.ua + sprite.du * (16.0 * x - sprite.ax)); },
          [&](int y) { return TexelFloor(sprite.va + sprite.dv * (16.0 * y - sprite.ay)); }))
    return;
  pipeline.PrepareFastPixels();
  if (GS_Census::On()) {
    GS_Census::Count(pipeline.CensusOf("sprite", "pixels", x0, y0, x1, y1),
                     static_cast<std::int64_t>(x1 - x0 + 1) * (y1 - y0 + 1));
  }
  PickRows<Sprite>(prim, pipeline)(pipeline, sprite, f, x0, y0, x1, y1);
}

// True when row y falls to stripe `stripe` of `stripes` (StripeRows).
[[gnu::always_inline]] inline bool InStripe(int y, int stripe, int stripes) {
  return stripes == 1 || (y >> kStripeRowsShift) % stripes == stripe;
}

// A line from a to b as its pixels are walked: along its longer axis, the pixel centres 16i from the first vertex
// (inclusive) to the last (exclusive), in either direction, each on the nearest row or column.
class LineWalk {
 public:
  LineWalk(const GS_Vertex& a, const GS_Vertex& b) : a_(a), b_(b) {
    const std::int64_t dx = b.x - a.x, dy = b.y - a.y;
    majorX_ = std::llabs(dx) >= std::llabs(dy);
    major0_ = majorX_ ? a.x : a.y;
    dMajor_ = majorX_ ? dx : dy;
    minor0_ = majorX_ ? a.y : a.x;
    dMinor_ = majorX_ ? dy : dx;
    if (dMajor_ > 0) {
      first_ = CeilDiv(major0_, 16);
      last_ = CeilDiv(major0_ + dMajor_, 16) - 1;
    } else {
      first_ = FloorDiv(major0_ + dMajor_, 16) + 1;
      last_ = FloorDiv(major0_, 16);
    }
  }

  // False for a line of no length, which draws nothing.
  bool Drawn() const { return dMajor_ != 0; }
  // The pixel rectangle its pixels lie in, before the scissor.
  void Bounds(int& x0, int& y0, int& x1, int& y1) const {
    auto across = [](std::int64_t p, std::int64_t q, int& lo, int& hi) {
      lo = static_cast<int>(std::min(FloorDiv(p + 8, 16), FloorDiv(q + 8, 16)));
      hi = static_cast<int>(std::max(FloorDiv(p + 8, 16), FloorDiv(q + 8, 16)));
    };
    if (majorX_) {
      x0 = static_cast<int>(first_);
      x1 = static_cast<int>(last_);
      across(a_.y, b_.y, y0, y1);
    } else {
      across(a_.x, b_.x, x0, x1);
      y0 = static_cast<int>(first_);
      y1 = static_cast<int>(last_);
    }
  }
  std::int64_t Centres() const { return last_ - first_ + 1; }

  // Draws its pixels inside (x0, y0)-(x1, y1) whose rows fall to stripe `stripe` of `stripes`.
  void Draw(Pipeline& pipeline, const GS_PRIM& prim, int x0, int y0, int x1, int y1, int stripe, int stripes) const {
    const GS_Vertex& a = a_;
    const GS_Vertex& b = b_;
    double ua = 0, va = 0, ub = 0, vb = 0;
    if (prim.TME) {
      TexelCoordinates(a, prim.FST, pipeline.Sampler(), ua, va);
      TexelCoordinates(b, prim.FST, pipeline.Sampler(), ub, vb);
    }
    const std::int64_t sign = dMajor_ > 0 ? 1 : -1;
    for (std::int64_t i = first_; i <= last_; ++i) {
      // Minor coordinate of this centre, exactly: minor0 + (16i - major0) × dMinor / dMajor; its pixel is the
      // one whose square holds it.
      const std::int64_t numerator = (minor0_ * dMajor_ + (16 * i - major0_) * dMinor_) * sign;
      const std::int64_t j = FloorDiv(numerator + 8 * dMajor_ * sign, 16 * dMajor_ * sign);
      const int x = static_cast<int>(majorX_ ? i : j), y = static_cast<int>(majorX_ ? j : i);
      if (x < x0 || x > x1 || y < y0 || y > y1 || !InStripe(y, stripe, stripes)) continue;
      const double t = static_cast<double>(16 * i - major0_) / static_cast<double>(dMajor_);
      Fragment f{b.r, b.g, b.b, b.a, b.f, a.z + t * (static_cast<double>(b.z) - a.z), 0, 0, b.q};
      if (prim.IIP) {
        f.r = Channel(a.r + t * (b.r - a.r));
        f.g = Channel(a.g + t * (b.g - a.g));
        f.b = Channel(a.b + t * (b.b - a.b));
        f.a = Channel(a.a + t * (b.a - a.a));
        f.f = Channel(a.f + t * (b.f - a.f));
      }
      if (prim.TME) {
        if (prim.FST) {
          f.u = TexelFloor(ua + t * (ub - ua));
          f.v = TexelFloor(va + t * (vb - va));
        } else {
          const double s = a.s + t * (b.s - a.s), tt = a.t + t * (b.t - a.t);
          f.q = static_cast<float>(a.q + t * (b.q - a.q));
          const double q = f.q != 0 ? f.q : 1e-30;
          f.u = TexelFloor(s / q * pipeline.Sampler().Width() * 16.0);
          f.v = TexelFloor(tt / q * pipeline.Sampler().Height() * 16.0);
        }
      }
      pipeline.Pixel(x, y, f);
    }
  }

 private:
  GS_Vertex a_, b_;
  bool majorX_ = true;
  std::int64_t major0_ = 0, dMajor_ = 0, minor0_ = 0, dMinor_ = 0, first_ = 0, last_ = 0;
};

// A triangle as kicked, before set-up: its vertices counter-clockwise on the screen (`area` is twice its area, in
// 1/256 pixel), what PRIM asks of it, and the texture's size in 1/16 texels.
struct TriangleSource {
  GS_Vertex v[3];
  std::int64_t area = 0;
  double width16 = 0, height16 = 0;
  bool iip = false, fog = false, tme = false, fst = false;
};

[[gnu::always_inline]] inline bool Flat(const Plane& plane) {
  return plane.di == 0 && plane.dj == 0;
}

// The plane of a value over a triangle from its values at the vertices.
class PlaneMaker {
 public:
  explicit PlaneMaker(const TriangleSource& source)
      : ax_(source.v[0].x),
        ay_(source.v[0].y),
        e1x_(source.v[1].x - ax_),
        e1y_(source.v[1].y - ay_),
        e2x_(source.v[2].x - ax_),
        e2y_(source.v[2].y - ay_),
        det_(static_cast<double>(source.area)) {}

  [[gnu::always_inline]] Plane operator()(double a0, double a1, double a2) const {
    const double dx = ((a1 - a0) * e2y_ - (a2 - a0) * e1y_) / det_;
    const double dy = ((a2 - a0) * e1x_ - (a1 - a0) * e2x_) / det_;
    return Plane{a0 - dx * ax_ - dy * ay_, dx * 16, dy * 16};
  }
  bool Flat(double a0, double a1, double a2) const { return gs::Flat((*this)(a0, a1, a2)); }
  // No slope across rows (`alongRows`: along them).
  bool FlatAlong(double a0, double a1, double a2, bool alongRows) const {
    const Plane plane = (*this)(a0, a1, a2);
    return (alongRows ? plane.di : plane.dj) == 0;
  }

 private:
  double ax_, ay_, e1x_, e1y_, e2x_, e2y_, det_;
};

// Edges and attribute planes from the vertices as kicked (counter-clockwise, `area` twice the area in 1/256
// pixel): what the pixels of a triangle need, found by the thread that draws them. With the fast paths on,
// values with no slope are folded into `frag`, which carries them to every pixel.
void SetUp(const TriangleSource& source, bool fast, Triangle& tri, Fragment& frag) {
  const GS_Vertex* p[3] = {&source.v[0], &source.v[1], &source.v[2]};
  for (int k = 0; k < 3; ++k) {
    const GS_Vertex& s = *p[k];
    const GS_Vertex& e = *p[(k + 1) % 3];
    const std::int64_t ex = e.x - s.x, ey = e.y - s.y;
    const bool topLeft = ey < 0 || (ey == 0 && ex > 0);
    tri.edges[k] = {-ey * 16, ex * 16, ey * s.x - ex * s.y, topLeft ? 0 : 1};
  }
  const PlaneMaker plane(source);
  auto attribute = [&](auto member) { return plane(member(*p[0]), member(*p[1]), member(*p[2])); };
  tri.z = attribute([](const GS_Vertex& v) { return static_cast<double>(v.z); });
  tri.iip = source.iip;
  tri.fog = source.fog;
  if (source.iip) {
    tri.r = attribute([](const GS_Vertex& v) { return static_cast<double>(v.r); });
    tri.g = attribute([](const GS_Vertex& v) { return static_cast<double>(v.g); });
    tri.b = attribute([](const GS_Vertex& v) { return static_cast<double>(v.b); });
    tri.a = attribute([](const GS_Vertex& v) { return static_cast<double>(v.a); });
    if (source.fog) tri.f = attribute([](const GS_Vertex& v) { return static_cast<double>(v.f); });
  }
  tri.tme = source.tme;
  tri.fst = source.fst;
  if (source.tme) {
    if (source.fst) {
      tri.s = attribute([](const GS_Vertex& v) { return static_cast<double>(v.u); });
      tri.t = attribute([](const GS_Vertex& v) { return static_cast<double>(v.v); });
    } else {
      tri.s = attribute([](const GS_Vertex& v) { return static_cast<double>(v.s); });
      tri.t = attribute([](const GS_Vertex& v) { return static_cast<double>(v.t); });
      tri.q = attribute([](const GS_Vertex& v) { return static_cast<double>(v.q); });
      tri.constantQ = fast && Flat(tri.q);
      if (tri.constantQ) tri.inverseQ = tri.q.base != 0 ? 1.0 / tri.q.base : 1e30;
    }
    tri.width16 = source.width16;
    tri.height16 = source.height16;
  }
  if (!fast) return;
  if (Flat(tri.z)) {
    tri.constantZ = true;
    frag.z = tri.z.base;
  }
  if (tri.iip && Flat(tri.r) && Flat(tri.g) && Flat(tri.b) && Flat(tri.a) && (!tri.fog || Flat(tri.f))) {
    tri.iip = false;
    frag.r = Channel(tri.r.base);
    frag.g = Channel(tri.g.base);
    frag.b = Channel(tri.b.base);
    frag.a = Channel(tri.a.base);
    if (tri.fog) frag.f = Channel(tri.f.base);
  }
}

// Sets the triangle up, settles the level of detail its pixels read the texture at (once for all of them when
// Q allows) and draws its rows of stripe `stripe` of `stripes`.
void SettleLevel(Pipeline& pipeline, const TriangleSource& source, const Triangle& tri, const Fragment& frag) {
  pipeline.RenewMode();
  if (source.tme) {
    if (source.fst) {
      pipeline.FixQ(frag.q);
    } else if (tri.constantQ) {
      pipeline.FixQ(static_cast<float>(tri.q.base));
    } else {
      const GS_Vertex* v = source.v;
      pipeline.FixQBetween(std::min({v[0].q, v[1].q, v[2].q}), std::max({v[0].q, v[1].q, v[2].q}));
    }
  }
  pipeline.PrepareFastPixels();
}

void DrawSource(Pipeline& pipeline, const TriangleSource& source, const Fragment& frag, int x0, int y0, int x1, int y1,
                int stripe, int stripes) {
  Triangle tri;
  Fragment local = frag;
  SetUp(source, true, tri, local);
  SettleLevel(pipeline, source, tri, frag);
  PickRows<TriangleDrawer>(pipeline.Prim(), pipeline)(pipeline, tri, local, x0, y0, x1, y1, stripe, stripes);
}

// Triangles whose pixels wait to be drawn, in the order they came, all into the same buffers. They are drawn
// together in stripes of rows on the worker threads: each stripe takes every triangle in order, so each pixel
// sees the same writes in the same order as when one thread draws them one after the other. A triangle joins
// only while no pixel of the batch reads what another writes (texture against frame and depth); anything that
// reads or writes local memory otherwise draws the batch first (gsFlushDrawing).
class alignas(64) TriangleBatch {
 public:
  // Takes the triangle, or returns false when it must be drawn at once (its own pixels depend on one another, or
  // its rows share memory).
  bool Add(const Pipeline& pipeline, const TriangleSource& source, const Fragment& frag, int x0, int y0, int x1, int y1,
           const TexelBounds& texels) {
    return Add(pipeline, Shape::kTriangle, source, frag, x0, y0, x1, y1, texels);
  }
  // Takes a line from source.v[0] to source.v[1] whose pixels lie in (x0, y0)-(x1, y1), or returns false as Add does.
  bool AddLine(const Pipeline& pipeline, const GS_Vertex& a, const GS_Vertex& b, int x0, int y0, int x1, int y1,
               const TexelBounds& texels) {
    TriangleSource source;
    source.v[0] = a;
    source.v[1] = b;
    return Add(pipeline, Shape::kLine, source, Fragment{}, x0, y0, x1, y1, texels);
  }
  // Takes a point drawing `frag` at (x, y), or returns false as Add does.
  bool AddPoint(const Pipeline& pipeline, const Fragment& frag, int x, int y, const TexelBounds& texels) {
    return Add(pipeline, Shape::kPoint, TriangleSource{}, frag, x, y, x, y, texels);
  }

  bool Empty() const { return items_.empty(); }

  // True when the waiting triangles may touch blocks first … last (with `write`: read them; else write them), or
  // with `clut`, read the CLUT buffer itself.
  bool Touches(std::uint32_t first, std::uint32_t last, bool write, bool clut) const {
    if (items_.empty()) return false;
    const Blocks blocks{first, last};
    if (footprint_.frame.Meets(blocks)) return true;
    if (footprint_.depth.Meets(blocks) && (write || footprint_.depthWritten)) return true;
    if (write && (!footprint_.readsKnown || footprint_.texture.Meets(blocks))) return true;
    return clut && std::any_of(pipelines_.begin(), pipelines_.end(),
                               [](const Pipeline& pipeline) { return pipeline.ReadsClutBuffer(); });
  }

  // Draws every triangle waiting, and returns when they and every job before them are drawn.
  void Flush() {
    Hand();
    GS_BandWorkers::Instance().Wait();
  }

  // Hands the batch to the worker threads, drawn after everything handed to them before, and starts a new one:
  // setting up the next triangles goes on beside the drawing of these, as it touches no pixel.
  void Hand() {
    if (items_.empty()) return;
    GS_BandWorkers& workers = GS_BandWorkers::Instance();
    Drawing& drawing = drawing_[next_];
    next_ = (next_ + 1) % kInFlight;
    // The batch handed over kInFlight batches ago must be drawn before its place is filled again.
    if (!drawing.items.empty()) workers.WaitFor(drawing.job);
    // A small batch is drawn by one thread in one stripe: each triangle is set up once.
    drawing.stripes = pixels_ < kMinBatchPixelsToShare || workers.Threads() == 1
                          ? 1
                          : std::min(workers.Threads() * kBandsPerThread, StripeRunsBetween(y0_, y1_));
    drawing.y0 = y0_;
    drawing.items.swap(items_);
    drawing.pipelines.swap(pipelines_);
    // A deque's elements stay where they are as it grows and when it is swapped: the pipelines' copies stay good.
    drawing.cluts.swap(cluts_);
    items_.clear();
    pipelines_.clear();
    cluts_.clear();
    drawing.job = workers.Start(
        drawing.stripes,
        [](void* context, int stripe) {
          const Drawing& d = *static_cast<const Drawing*>(context);
          DrawItems(d.items, d.pipelines, stripe, d.stripes);
        },
        &drawing,
        [](const void* context, int stripe) {
          // The rows of its first run, in the stripes rectangle queues name their parts by.
          const Drawing& d = *static_cast<const Drawing*>(context);
          return (FirstRunOfStripe(d.y0, stripe, d.stripes) << kStripeRowsShift) >> GS_SpriteBatch::kStripeShift;
        });
    // Transfers and CLUT loads wait only for the batches that touch what they touch.
    GS_MemoryHazards::Touch touch;
    touch.Write(footprint_.frame.first, footprint_.frame.last);
    footprint_.depthWritten ? touch.Write(footprint_.depth.first, footprint_.depth.last)
                            : touch.Read(footprint_.depth.first, footprint_.depth.last);
    if (footprint_.readsKnown) {
      touch.Read(footprint_.texture.first, footprint_.texture.last);
    } else {
      touch.Read(0, kBlockCount - 1);
    }
    for (const Pipeline& pipeline : drawing.pipelines) {
      touch.readsClut = touch.readsClut || pipeline.ReadsClutBuffer();
    }
    GS_MemoryHazards::Note(drawing.job, touch);
  }

 private:
  // What an item draws: a triangle set up by each thread that draws rows of it, a line walked by each, or a point.
  enum class Shape : std::uint8_t { kTriangle, kLine, kPoint };

  bool Add(const Pipeline& pipeline, Shape shape, const TriangleSource& source, const Fragment& frag, int x0, int y0,
           int x1, int y1, const TexelBounds& texels) {
    const Footprint footprint = pipeline.FootprintOf(x0, y0, texels);
    if (!footprint.Independent() || !pipeline.InsideWidth(x1)) return false;
    const Target target = pipeline.TargetOf();
    if (!items_.empty()) {
      Footprint joined = footprint_;
      joined.Add(footprint);
      if (!(target == target_) || !joined.Independent()) Hand();
    }
    if (items_.empty()) {
      target_ = target;
      footprint_ = Footprint{};
      pixels_ = 0;
      y0_ = y0;
      y1_ = y1;
    }
    footprint_.Add(footprint);
    y0_ = std::min(y0_, y0);
    y1_ = std::max(y1_, y1);
    // Triangles under one state share one copy of the pipeline. Those that look texels up in the CLUT read a copy of
    // it the batch keeps, made again after each load: a CLUT load then waits for no drawing.
    const bool readsClut = pipeline.ReadsClut();
    const bool newClut = readsClut && (cluts_.empty() || clutLoads_ != pipeline.State().clutLoads);
    if (newClut) {
      GS_ClutCopy& copy = cluts_.emplace_back();
      std::copy(std::begin(pipeline.State().clut), std::end(pipeline.State().clut), copy.clut);
      std::copy(std::begin(pipeline.State().clutColours), std::end(pipeline.State().clutColours), copy.colours);
      clutLoads_ = pipeline.State().clutLoads;
    }
    if (pipelines_.empty() || !pipelines_.back().DrawsAs(pipeline) || newClut) {
      pipelines_.push_back(pipeline);
      if (readsClut) pipelines_.back().ReadClutFrom(cluts_.back());
    }
    items_.push_back({static_cast<std::uint32_t>(pipelines_.size() - 1), shape, source, frag, x0, y0, x1, y1});
    // A line's pixels are one a column or row of its longer axis, not its rectangle.
    pixels_ += shape == Shape::kLine ? std::max(x1 - x0, y1 - y0) + 1
                                     : static_cast<std::int64_t>(x1 - x0 + 1) * (y1 - y0 + 1);
    // The worker threads get the batch when it is large, or as soon as they are done with the one before, so
    // that few triangles are left to draw when drawing must be finished.
    if (pixels_ >= kMaxBatchPixels || items_.size() >= kMaxBatchTriangles ||
        (items_.size() >= kMinBatchTrianglesToHand && !GS_BandWorkers::Instance().Busy()))
      Hand();
    return true;
  }

  struct Item {
    std::uint32_t pipeline;  // in the batch's pipelines
    Shape shape;
    TriangleSource source;   // the vertices: set up by each thread that draws rows of it
    Fragment frag;
    int x0, y0, x1, y1;
  };
  // Draws stripe `stripe` of `stripes` of the items, through a copy of each state's pipeline of this thread's own.
  static void DrawItems(const std::vector<Item>& items, const std::vector<Pipeline>& pipelines, int stripe,
                        int stripes) {
    std::optional<Pipeline> local;
    std::uint32_t current = ~0u;
    for (const Item& item : items) {
      if (!StripeHasRows(item.y0, item.y1, stripe, stripes)) continue;
      if (item.pipeline != current) {
        local.reset();
        local.emplace(pipelines[item.pipeline]);
        // A batch's pixels read nothing another writes.
        local->SetIndependent(true);
        current = item.pipeline;
      }
      switch (item.shape) {
        case Shape::kTriangle:
          DrawSource(*local, item.source, item.frag, item.x0, item.y0, item.x1, item.y1, stripe, stripes);
          break;
        case Shape::kLine:
          // Lines and points choose their texture's level pixel by pixel, as made from the registers.
          local->RenewMode();
          LineWalk(item.source.v[0], item.source.v[1])
              .Draw(*local, local->Prim(), item.x0, item.y0, item.x1, item.y1, stripe, stripes);
          break;
        case Shape::kPoint:
          local->RenewMode();
          local->Pixel(item.x0, item.y0, item.frag);
          break;
      }
    }
  }
  // A batch handed to the worker threads.
  struct alignas(64) Drawing {
    std::vector<Item> items;
    std::vector<Pipeline> pipelines;
    std::deque<GS_ClutCopy> cluts;  // the CLUT copies the pipelines read
    int stripes = 1, y0 = 0;
    std::uint64_t job = 0;
  };
  // Batches handed over at once: the caller fills the next while the worker threads draw these.
  static constexpr int kInFlight = 8;

  // The worker threads read the batches they draw while the caller fills the next: apart in the cache.
  Drawing drawing_[kInFlight];
  int next_ = 0;
  alignas(64) std::vector<Item> items_;
  std::vector<Pipeline> pipelines_;
  std::deque<GS_ClutCopy> cluts_;
  std::uint64_t clutLoads_ = 0;  // the CLUT loads the last copy followed
  Target target_{};
  Footprint footprint_;
  std::int64_t pixels_ = 0;
  int y0_ = 0, y1_ = 0;
};

TriangleBatch& Batch() {
  // Lives as long as the process: statics destroyed at exit may still draw, and the worker threads may still be
  // drawing a batch.
  static TriangleBatch& batch = *new TriangleBatch;
  return batch;
}

// The texture coordinates a triangle's pixels can have, one texel wider each way for rounding: inside those of
// its vertices, as UV and S and T are interpolated straight and S/Q and T/Q, with Q of one sign, are weighted means
// of the vertices' values. Unknown when Q changes sign or the values are out of range.
TexelBounds TriangleTexels(bool fst, const GS_Sampler& sampler, const GS_Vertex* const* p) {
  constexpr double kLimit = 1e8;
  double u0 = kLimit, v0 = kLimit, u1 = -kLimit, v1 = -kLimit;
  const bool positive = p[0]->q > 0;
  for (int k = 0; k < 3; ++k) {
    if (!fst && (positive ? !(p[k]->q > 0) : !(p[k]->q < 0))) return {};
    double u, v;
    TexelCoordinates(*p[k], fst, sampler, u, v);
    if (!(std::fabs(u) < kLimit && std::fabs(v) < kLimit)) return {};
    u0 = std::min(u0, u);
    v0 = std::min(v0, v);
    u1 = std::max(u1, u);
    v1 = std::max(v1, v);
  }
  return {true, Floor(u0) - 16, Floor(v0) - 16, Floor(u1) + 16, Floor(v1) + 16};
}

// Lines and points wait in the triangle batch with the triangles around them, drawn in the stripes their rows fall
// to; one whose pixels the batch cannot take (they read what they write, or reach past the frame's width) is drawn
// at once, after everything waiting. Both hand the waiting rectangles over first, as triangles do.
void DrawPoint(Pipeline& pipeline, const GS_PRIM& prim, const GS_Vertex& v) {
  int x, y;
  Fragment f;
  if (!PointPixel(pipeline, prim, v, x, y, f)) return;
  if (g_fastPixelPaths) {
    GS_SpriteBatch::Instance().Hand();
    const GS_Vertex* p[3] = {&v, &v, &v};
    const TexelBounds texels =
        prim.TME && pipeline.Level0Only() ? TriangleTexels(prim.FST, pipeline.Sampler(), p) : TexelBounds{};
    if (Batch().AddPoint(pipeline, f, x, y, texels)) return;
  }
  gsFlushDrawing();
  pipeline.Pixel(x, y, f);
}

void DrawLine(Pipeline& pipeline, const GS_PRIM& prim, const GS_Vertex& a, const GS_Vertex& b) {
  const LineWalk line(a, b);
  if (!line.Drawn()) return;
  int x0, y0, x1, y1;
  line.Bounds(x0, y0, x1, y1);
  if (!pipeline.Clip(x0, y0, x1, y1)) return;
  if (GS_Census::On()) GS_Census::Count(pipeline.CensusOf("line", "pixels", x0, y0, x1, y1), line.Centres());
  if (g_fastPixelPaths) {
    GS_SpriteBatch::Instance().Hand();
    const GS_Vertex* p[3] = {&a, &b, &b};
    const TexelBounds texels =
        prim.TME && pipeline.Level0Only() ? TriangleTexels(prim.FST, pipeline.Sampler(), p) : TexelBounds{};
    if (Batch().AddLine(pipeline, a, b, x0, y0, x1, y1, texels)) return;
  }
  gsFlushDrawing();
  line.Draw(pipeline, prim, x0, y0, x1, y1, 0, 1);
}

// gsFastRectKnowsState for the pipeline's state and texture level `q`, remembered for the last pair asked about: the
// triangles of a pass share both.
bool RectanglesKnowState(const Pipeline& pipeline, const GS_PRIM& prim, float q) {
  struct Known {
    std::uint64_t serial = 0;
    std::uint32_t q = 0;
    bool knows = false;
  };
  // Only the thread that drives the synthesiser comes here.
  static Known known;
  const std::uint32_t qBits = std::bit_cast<std::uint32_t>(q);
  if (known.serial == 0 || known.serial != pipeline.Serial() || known.q != qBits) {
    known = {pipeline.Serial(), qBits, gsFastRectKnowsState(pipeline.State(), prim, q)};
  }
  return known.knows;
}

// The census's count of a triangle drawn through the triangle batch: its pixels, and the path its rows take.
void CountTriangle(const Pipeline& pipeline, const TriangleSource& source, const Fragment& frag, int x0, int y0, int x1,
                   int y1, const TexelBounds& texels) {
  Pipeline local = pipeline;
  Triangle tri;
  Fragment flat = frag;
  SetUp(source, true, tri, flat);
  SettleLevel(local, source, tri, frag);
  const auto rows = static_cast<std::size_t>(y1 - y0 + 1);
  std::vector<int> first(rows), last(rows);
  RowSpans(tri).Fill(y0, y1, x0, x1, first.data(), last.data());
  std::int64_t pixels = 0;
  for (std::size_t k = 0; k < rows; ++k) {
    if (!local.RowMasked(y0 + static_cast<int>(k))) pixels += std::max(0, last[k] - first[k] + 1);
  }
  const bool independent = local.FootprintOf(x0, y0, texels).Independent() && local.InsideWidth(x1);
  const GS_Sampler::Kind kind = local.TexelKind();
  const bool picked = local.Level0Only() && kind != GS_Sampler::Kind::k24;
  const char* path = "pixels";
  if (!source.tme) {
    path = independent ? "quads" : "pixels";
  } else if (!picked) {
    path = "pixels, texels of any format";
  } else if (independent && (kind != GS_Sampler::Kind::k32 || local.Sampler().Reads4())) {
    path = local.Sampler().Reads4() ? "quads" : "quads, texels one by one";
  }
  GS_Census::Count(local.CensusOf("triangle", path, x0, y0, x1, y1), pixels);
}

void DrawTriangle(Pipeline& pipeline, const GS_PRIM& prim, const GS_Vertex& v0, const GS_Vertex& v1in,
                  const GS_Vertex& v2in) {
  TriangleSource source;
  source.v[0] = v0;
  source.v[1] = v1in;
  source.v[2] = v2in;
  std::int64_t area = static_cast<std::int64_t>(v1in.x - v0.x) * (v2in.y - v0.y) -
                      static_cast<std::int64_t>(v2in.x - v0.x) * (v1in.y - v0.y);
  if (area == 0) return;
  if (area < 0) {
    std::swap(source.v[1], source.v[2]);
    area = -area;
  }
  source.area = area;
  int x0 = static_cast<int>(CeilDiv(std::min({v0.x, v1in.x, v2in.x}), 16));
  int x1 = static_cast<int>(FloorDiv(std::max({v0.x, v1in.x, v2in.x}), 16));
  int y0 = static_cast<int>(CeilDiv(std::min({v0.y, v1in.y, v2in.y}), 16));
  int y1 = static_cast<int>(FloorDiv(std::max({v0.y, v1in.y, v2in.y}), 16));
  if (!pipeline.Clip(x0, y0, x1, y1) || pipeline.DrawsNothing(!prim.IIP, v2in.a)) return;
  source.iip = prim.IIP;
  source.fog = prim.FGE;
  source.tme = prim.TME;
  source.fst = prim.FST;
  // Flat shading takes the colour of the last vertex kicked.
  Fragment frag{v2in.r, v2in.g, v2in.b, v2in.a, v2in.f, 0, 0, 0, v2in.q};
  if (prim.TME) {
    source.width16 = pipeline.Sampler().Width() * 16.0;
    source.height16 = pipeline.Sampler().Height() * 16.0;
  }

  if (!g_fastPixelPaths) {
    Batch().Flush();
    Triangle tri;
    SetUp(source, false, tri, frag);
    TriangleRows<true, false>(pipeline, tri, frag, x0, y0, x1, y1, 0, 1,
                              [&pipeline](int i, int j, const Fragment& f) { pipeline.Pixel(i, j, f); });
    return;
  }
  const PlaneMaker plane(source);
  const GS_Vertex* p[3] = {&source.v[0], &source.v[1], &source.v[2]};
  // Only a triangle of one colour, one depth and texels along the axes can be drawn as a rectangle: the
  // slopes alone say so, and only then is it set up here.
  auto flatColour = [&] {
    if (!prim.IIP) return true;
    auto flat = [&](auto member) { return plane.Flat(member(*p[0]), member(*p[1]), member(*p[2])); };
    return flat([](const GS_Vertex& v) { return static_cast<double>(v.r); }) &&
           flat([](const GS_Vertex& v) { return static_cast<double>(v.g); }) &&
           flat([](const GS_Vertex& v) { return static_cast<double>(v.b); }) &&
           flat([](const GS_Vertex& v) { return static_cast<double>(v.a); }) &&
           (!prim.FGE || flat([](const GS_Vertex& v) { return static_cast<double>(v.f); }));
  };
  auto axisTexels = [&] {
    if (!prim.TME) return true;
    if (!prim.FST && !plane.Flat(p[0]->q, p[1]->q, p[2]->q)) return false;
    const bool fst = prim.FST;
    auto s = [fst](const GS_Vertex& v) { return fst ? static_cast<double>(v.u) : static_cast<double>(v.s); };
    auto t = [fst](const GS_Vertex& v) { return fst ? static_cast<double>(v.v) : static_cast<double>(v.t); };
    return plane.FlatAlong(s(*p[0]), s(*p[1]), s(*p[2]), false) && plane.FlatAlong(t(*p[0]), t(*p[1]), t(*p[2]), true);
  };
  auto flatDepth = [&] {
    return !pipeline.UsesDepth() ||
           plane.Flat(static_cast<double>(p[0]->z), static_cast<double>(p[1]->z), static_cast<double>(p[2]->z));
  };
  // The rectangle path must know the state, or the triangle would hand the batch over and wait for it only to join
  // the next one (as each strip of a pass cut into columns would).
  auto rectangleState = [&] {
    const float q = prim.FST ? frag.q : static_cast<float>(plane(p[0]->q, p[1]->q, p[2]->q).base);
    return RectanglesKnowState(pipeline, prim, q);
  };
  // A small one among triangles that wait is drawn with them: handing the batch over first costs more.
  const bool separable =
      (Batch().Empty() || static_cast<std::int64_t>(x1 - x0 + 1) * (y1 - y0 + 1) >= kMinRectanglePixelsToFlush) &&
      flatColour() && axisTexels() && flatDepth() && rectangleState();
  // Rectangles may wait in the sprite queue and triangles in the triangle batch: the one that waits is handed to
  // the worker threads first, which draw what they get in order; a triangle drawn at once waits for all of it.
  if (separable) {
    Batch().Hand();
  } else if (!GS_SpriteBatch::Instance().Empty()) {
    GS_SpriteBatch::Instance().Hand();
  }
  if (separable) {
    Triangle tri;
    Fragment flat = frag;
    SetUp(source, true, tri, flat);
    // One Q over the triangle: the level of detail is one.
    if (prim.TME) pipeline.FixQ(prim.FST ? frag.q : static_cast<float>(tri.q.base));
    if (gsDrawSeparable(pipeline.State(), prim,
                        {.x0 = x0,
                         .y0 = y0,
                         .x1 = x1,
                         .y1 = y1,
                         .r = flat.r,
                         .g = flat.g,
                         .b = flat.b,
                         .a = flat.a,
                         .z = flat.z,
                         .q = tri.fst ? flat.q : static_cast<float>(tri.q.base)},
                        [&](int* u, int* v, int* first, int* last) {
                          if (u != nullptr) {
                            for (int i = x0; i <= x1; ++i) *u++ = tri.TexelU(i, y0);
                            tri.TexelVs(x0, y0, y1, v);
                          }
                          RowSpans(tri).Fill(y0, y1, x0, x1, first, last);
                        }))
      return;
  }
  // The level of detail is settled by the thread that draws the triangle; here the texels it reads are bounded
  // when they come from level 0 alone whatever Q is, and otherwise by every level the filters reach.
  const TexelBounds texels =
      prim.TME && pipeline.Level0Only() ? TriangleTexels(prim.FST, pipeline.Sampler(), p) : TexelBounds{};
  if (GS_Census::On()) CountTriangle(pipeline, source, frag, x0, y0, x1, y1, texels);
  if (!Batch().Add(pipeline, source, frag, x0, y0, x1, y1, texels)) {
    Batch().Flush();
    Pipeline local = pipeline;
    local.SetIndependent(false);
    DrawSource(local, source, frag, x0, y0, x1, y1, 0, 1);
  }
}

// The registers a pipeline is made from, by context.
constexpr std::uint32_t kPipelineRegisters[2][16] = {
    {FRAME_1, ZBUF_1, TEST_1, SCISSOR_1, ALPHA_1, FBA_1, TEX0_1, TEX1_1, CLAMP_1, MIPTBP1_1, MIPTBP2_1, PABE, COLCLAMP,
     FOGCOL, SCANMSK, TEXA},
    {FRAME_2, ZBUF_2, TEST_2, SCISSOR_2, ALPHA_2, FBA_2, TEX0_2, TEX1_2, CLAMP_2, MIPTBP1_2, MIPTBP2_2, PABE, COLCLAMP,
     FOGCOL, SCANMSK, TEXA}};

// The pipeline of the last primitive drawn and what it was made from: a run of primitives under one state sets
// it up once.
struct PipelineCache {
  const GS_State* gs = nullptr;
  const std::uint32_t* memory = nullptr;
  std::uint64_t prim = 0;
  std::uint64_t values[16] = {};
  std::optional<Pipeline> pipeline;
  std::uint64_t made = 0;
};

Pipeline& PipelineFor(GS_State& gs, const GS_PRIM& prim) {
  static PipelineCache& cache = *new PipelineCache;
  const std::uint32_t(&registers)[16] = kPipelineRegisters[prim.CTXT ? 1 : 0];
  const std::uint64_t primValue = gsValue(prim);
  bool same =
      cache.pipeline.has_value() && cache.gs == &gs && cache.memory == gs.memory.data() && cache.prim == primValue;
  for (int k = 0; k < 16 && same; ++k) same = cache.values[k] == gs.regs[registers[k]];
  if (same) {
    cache.pipeline->Renew();
    return *cache.pipeline;
  }
  cache.pipeline.reset();
  cache.pipeline.emplace(gs, prim);
  cache.pipeline->SetSerial(++cache.made);
  cache.gs = &gs;
  cache.memory = gs.memory.data();
  cache.prim = primValue;
  for (int k = 0; k < 16; ++k) cache.values[k] = gs.regs[registers[k]];
  return *cache.pipeline;
}

}  // namespace

void gsFlushDrawing() {
  gsFlushFastRects();
  Batch().Flush();
}

void gsHandDrawing() {
  // At most one of the two waits: the one that does was filled last.
  GS_SpriteBatch::Instance().Hand();
  Batch().Hand();
}

namespace {

// True when drawing not yet handed to the worker threads may touch blocks first … last as gsSettleBlocks says, or
// with `clut` read the CLUT buffer: drawing that touches none of it may go on waiting, to be handed over in larger
// jobs.
bool WaitingTouches(std::uint32_t first, std::uint32_t last, bool write, bool clut) {
  return Batch().Touches(first, last, write, clut) || GS_SpriteBatch::Instance().Touches(first, last, write);
}

}  // namespace

void gsSettleBlocks(std::uint32_t first, std::uint32_t last, bool write) {
  if (WaitingTouches(first, last, write, false)) gsHandDrawing();
  GS_MemoryHazards::WaitForBlocks(first, last, write);
}

bool gsDrawingTouches(std::uint32_t first, std::uint32_t last, bool write) {
  return WaitingTouches(first, last, write, false) || GS_MemoryHazards::Pending(first, last, write);
}

void gsSettleClut(std::uint32_t first, std::uint32_t last) {
  if (WaitingTouches(first, last, false, true)) gsHandDrawing();
  GS_MemoryHazards::WaitForBlocks(first, last, false);
  GS_MemoryHazards::WaitForClutReaders();
}

void UseFastPixelPaths(bool enabled) {
  gsFlushDrawing();
  g_fastPixelPaths = enabled;
}

bool gsFastPathsOn() {
  return g_fastPixelPaths;
}

void UseDrawing(bool enabled) {
  gsFlushDrawing();
  g_drawing = enabled;
}

GS_PRIM gsDrawingAttributes(const GS_State& gs) {
  if (gsFields<GS_PRMODECONT>(gs.regs[PRMODECONT]).AC) return gsFields<GS_PRIM>(gs.regs[PRIM]);
  GS_PRIM attributes = gsFields<GS_PRIM>(gs.regs[PRMODE]);
  attributes.PRIM = gsFields<GS_PRIM>(gs.regs[PRIM]).PRIM;
  return attributes;
}

void gsDrawPrimitive(GS_State& gs, const GS_Vertex* v, std::uint32_t kind) {
  if (!g_drawing) return;
  const GS_PRIM prim = gsDrawingAttributes(gs);
  Pipeline& pipeline = PipelineFor(gs, prim);
  // Triangles, lines and points wait in the triangle batch and sprites in the sprite queue, handed to the worker
  // threads in the order they came (a sprite hands the waiting triangles over first).
  if (kind == kSprite) Batch().Hand();
  switch (kind) {
    case kPoint:
      DrawPoint(pipeline, prim, v[0]);
      break;
    case kLine:
    case kLineStrip:
      DrawLine(pipeline, prim, v[0], v[1]);
      break;
    case kTriangle:
    case kTriangleStrip:
    case kTriangleFan:
      DrawTriangle(pipeline, prim, v[0], v[1], v[2]);
      break;
    case kSprite:
      DrawSprite(pipeline, prim, v[0], v[1]);
      break;
    default:
      break;
  }
}

}  // namespace platform::gs
