/*
 * Moves pixels between the host and GS local memory, and from one rectangle of local memory to
 * another. gsStartTransfer copies the transfer registers into gs.transfer, and the later steps
 * work from that copy. A local-to-host or local-to-local transfer does its memory work inside that
 * call, while host-to-local data arrives afterwards through one or more gsTransferData calls that
 * resume where the last one stopped. What a local-to-host transfer read waits in readBack until
 * gsReadTransfer hands it out. Each rectangle passes Checked before its pixels are touched, and
 * drawing that overlaps it is settled first or the upload is queued behind it.
 */
#include "platform/gs/GS_Transfer.h"

#include "platform/ee/EE_Process.h"
#include "platform/gs/GS_ImageUploads.h"
#include "platform/gs/GS_Rasteriser.h"
#include "platform/gs/GS_Registers.h"
#include "platform/gs/GS_State.h"
#include "platform/gs/GS_Swizzle.h"

#include <algorithm>
#include <cstring>

namespace platform::gs {

namespace {

// These are compared directly with the XDIR field. kNoTransfer also marks a transfer that has
// finished or was empty.
constexpr int kHostToLocal = 0, kLocalToHost = 1, kLocalToLocal = 2, kNoTransfer = 3;

struct Rectangle {
  const GS_PsmLayout* layout;
  std::uint32_t bp, bw;
  int x, y, width, height;
};

// Turns raw register fields into a rectangle the pixel loops can walk without further bounds
// checks. Width and height must be at least 1, because the last pixel is taken as x + width - 1;
// gsStartTransfer returns early on empty sizes.
Rectangle Checked(const char* side, std::uint32_t psm, std::uint32_t bp, std::uint32_t bw, int x, int y, int width,
                  int height) {
  const GS_PsmLayout* layout = gsLayout(psm);
  if (layout == nullptr) platform::ee::Fail("gs: %s transfer format 0x%02X is not a GS format", side, psm);
  if (bw == 0) platform::ee::Fail("gs: %s transfer buffer width is 0 (BP %u)", side, bp);
  // The end is exclusive: x 2000 with width 48 passes, width 49 fails.
  if (x + width > 2048 || y + height > 2048) {
    platform::ee::Fail("gs: %s transfer rectangle (%d,%d) %dx%d leaves the 2048x2048 space", side, x, y, width, height);
  }
  if (gsLastBlock(*layout, bp, bw, x, y, x + width - 1, y + height - 1) >= kBlockCount) {
    platform::ee::Fail("gs: %s transfer rectangle (%d,%d) %dx%d at BP %u BW %u PSM 0x%02X runs past 4 MiB", side, x, y,
                       width, height, bp, bw, psm);
  }
  return {layout, bp, bw, x, y, width, height};
}

struct TransferSetup {
  GS_BITBLTBUF buf;
  GS_TRXPOS pos;
  int width, height;
};

TransferSetup Setup(const GS_TransferState& t) {
  const GS_TRXREG reg = gsFields<GS_TRXREG>(t.trxreg);
  return {gsFields<GS_BITBLTBUF>(t.bitbltbuf), gsFields<GS_TRXPOS>(t.trxpos), static_cast<int>(reg.RRW),
          static_cast<int>(reg.RRH)};
}

Rectangle Destination(const TransferSetup& s) {
  return Checked("destination", static_cast<std::uint32_t>(s.buf.DPSM), static_cast<std::uint32_t>(s.buf.DBP),
                 static_cast<std::uint32_t>(s.buf.DBW), static_cast<int>(s.pos.DSAX), static_cast<int>(s.pos.DSAY),
                 s.width, s.height);
}

Rectangle Source(const TransferSetup& s) {
  return Checked("source", static_cast<std::uint32_t>(s.buf.SPSM), static_cast<std::uint32_t>(s.buf.SBP),
                 static_cast<std::uint32_t>(s.buf.SBW), static_cast<int>(s.pos.SSAX), static_cast<int>(s.pos.SSAY),
                 s.width, s.height);
}

// Lets the caller read the blocks of a transfer's rectangle (Checked kept it inside memory), with `write` write them
// too, while the worker threads go on with drawing that touches none of them.
void Settle(const Rectangle& r, bool write) {
  gsSettleBlocks(gsFirstBlock(*r.layout, r.bp, r.bw, r.x, r.y),
                 gsLastBlock(*r.layout, r.bp, r.bw, r.x, r.y, r.x + r.width - 1, r.y + r.height - 1), write);
}

// Packs the pixels row by row into readBack, lowest bits first, replacing what an earlier transfer
// left there. With 4-bit values, a 3x1 rectangle gives 12 bits: one full byte, then a byte holding
// the last 4 bits, then zeros up to 16 bytes.
void ReadToHost(GS_State& gs, const Rectangle& source) {
  GS_TransferState& t = gs.transfer;
  t.readBack.clear();
  t.readPosition = 0;
  std::uint64_t accumulator = 0;
  int bits = 0;
  const int valueBits = source.layout->valueBits;
  for (int y = 0; y < source.height; ++y) {
    for (int x = 0; x < source.width; ++x) {
      const std::uint64_t value =
          gsReadPixel(gs.memory.data(), *source.layout, source.bp, source.bw, source.x + x, source.y + y);
      // Fewer than 8 bits are left over from the previous pixel, so a 32-bit value still fits in
      // the 64-bit accumulator.
      accumulator |= value << bits;
      bits += valueBits;
      while (bits >= 8) {
        t.readBack.push_back(static_cast<std::uint8_t>(accumulator));
        accumulator >>= 8;
        bits -= 8;
      }
    }
  }
  if (bits > 0) t.readBack.push_back(static_cast<std::uint8_t>(accumulator));
  t.readBack.resize((t.readBack.size() + 15) / 16 * 16, 0);  // the FIFO hands out whole quadwords
}

// Reads the whole source before writing anything, so overlapping rectangles copy the original
// pixels and not ones just written. Both rectangles have the same size, which keeps the index in
// step.
void CopyLocal(GS_State& gs, const Rectangle& source, const Rectangle& destination) {
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(source.width) * source.height);
  for (int y = 0; y < source.height; ++y) {
    for (int x = 0; x < source.width; ++x) {
      pixels.push_back(gsReadPixel(gs.memory.data(), *source.layout, source.bp, source.bw, source.x + x, source.y + y));
    }
  }
  std::size_t i = 0;
  for (int y = 0; y < destination.height; ++y) {
    for (int x = 0; x < destination.width; ++x) {
      gsWritePixel(gs.memory.data(), *destination.layout, destination.bp, destination.bw, destination.x + x,
                   destination.y + y, pixels[i++]);
    }
  }
}

}  // namespace

void gsStartTransfer(GS_State& gs) {
  GS_TransferState& t = gs.transfer;
  // Later register writes do not disturb a transfer in progress, since gsTransferData rebuilds its
  // setup from these copies.
  t.bitbltbuf = gs.regs[BITBLTBUF];
  t.trxpos = gs.regs[TRXPOS];
  t.trxreg = gs.regs[TRXREG];
  t.direction = static_cast<int>(gsFields<GS_TRXDIR>(gs.regs[TRXDIR]).XDIR);
  t.x = t.y = 0;
  t.pending = 0;
  t.pendingBits = 0;
  const TransferSetup setup = Setup(t);
  // An empty rectangle also ends any unfinished upload, and leaves earlier readBack data as it
  // was.
  if (setup.width == 0 || setup.height == 0) {
    t.direction = kNoTransfer;
    return;
  }
  // Pixels still to be drawn come before the transfer, where they touch what it touches.
  switch (t.direction) {
    case kHostToLocal:
      // Checked here; the data waits for the drawing before it as it comes (gsTransferData).
      Destination(setup);
      break;
    case kLocalToHost: {
      const Rectangle source = Source(setup);
      Settle(source, false);
      ReadToHost(gs, source);
      // The transfer is over although its bytes still wait; gsReadTransfer does not look at the
      // direction.
      t.direction = kNoTransfer;
      break;
    }
    case kLocalToLocal: {
      const Rectangle source = Source(setup), destination = Destination(setup);
      Settle(source, false);
      Settle(destination, true);
      CopyLocal(gs, source, destination);
      t.direction = kNoTransfer;
      break;
    }
    default:
      break;
  }
}

void gsTransferData(GS_State& gs, const std::uint8_t* data, std::size_t bytes, std::size_t granule) {
  GS_TransferState& t = gs.transfer;
  if (t.direction != kHostToLocal) {
    platform::ee::Fail("gs: %zu bytes of image data with no host-to-local transfer started", bytes);
  }
  const TransferSetup setup = Setup(t);
  // Primitives drawn since the transfer started come before these pixels.
  const Rectangle r = Destination(setup);
  const GS_ImageTarget target{r.layout, r.bp, r.bw, r.x, r.y, r.width, r.height};
  // A call may end mid-row or mid-pixel, so position and leftover bits are carried from call to
  // call.
  GS_ImageCursor cursor{t.x, t.y, t.pending, t.pendingBits};
  // The block range covers the whole rectangle, not just the part this call fills.
  const std::uint32_t first = gsFirstBlock(*r.layout, r.bp, r.bw, r.x, r.y);
  const std::uint32_t last = gsLastBlock(*r.layout, r.bp, r.bw, r.x, r.y, r.x + r.width - 1, r.y + r.height - 1);
  // Data over blocks that drawing still to be done reads or writes goes behind that drawing, when it may; otherwise
  // the caller writes it, once that drawing is done.
  std::size_t used;
  if (GS_ImageUploads::Instance().Deferred(bytes) && gsDrawingTouches(first, last, true)) {
    used = GS_ImageUploads::Instance().Queue(gs.memory.data(), target, cursor, data, bytes, first, last);
  } else {
    gsSettleBlocks(first, last, true);
    used = gsWriteImage(gs.memory.data(), target, cursor, data, bytes);
  }
  // Both branches must have advanced the cursor by now, even when the pixels themselves are only
  // queued.
  t.x = cursor.x;
  t.y = cursor.y;
  t.pending = cursor.pending;
  t.pendingBits = cursor.pendingBits;
  if (t.y >= setup.height) {
    t.direction = kNoTransfer;
    // With 20 bytes used and a granule of 16, up to 32 bytes are accepted; 33 fail with 1 byte too
    // many.
    const std::size_t padded = (used + granule - 1) / granule * granule;
    if (bytes > padded) {
      platform::ee::Fail("gs: %zu bytes of image data past the end of a %dx%d transfer", bytes - padded, setup.width,
                         setup.height);
    }
  }
}

std::size_t gsReadTransfer(GS_State& gs, std::uint8_t* out, std::size_t bytes) {
  GS_TransferState& t = gs.transfer;
  // readPosition never passes the size, so the subtraction cannot wrap. Once everything is handed
  // out the result is 0.
  const std::size_t count = std::min(bytes, t.readBack.size() - t.readPosition);
  if (count > 0) std::memcpy(out, t.readBack.data() + t.readPosition, count);
  t.readPosition += count;
  return count;
}

}  // namespace platform::gs
