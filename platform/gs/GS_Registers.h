// The GS register map: numbers of the general registers, addresses of the privileged ones, and every
// register's fields by their hardware names (`TEX0.TBW`, `PRIM.IIP`) as bit-field records over the value.
#pragma once
#include <cstdint>
#include <cstring>

namespace platform::gs {

// General registers (A+D addresses, REGLIST descriptors).
enum : std::uint32_t {
  // Where a register exists once per drawing context, the _2 number is the _1 number plus 1, so
  // adding PRIM's CTXT bit to the _1 number picks the right one: SCISSOR_1 0x40 with CTXT 1 gives
  // 0x41.
  PRIM = 0x00,
  RGBAQ = 0x01,
  ST = 0x02,
  UV = 0x03,
  XYZF2 = 0x04,
  XYZ2 = 0x05,
  TEX0_1 = 0x06,
  TEX0_2 = 0x07,
  CLAMP_1 = 0x08,
  CLAMP_2 = 0x09,
  FOG = 0x0A,
  XYZF3 = 0x0C,
  XYZ3 = 0x0D,
  TEX1_1 = 0x14,
  TEX1_2 = 0x15,
  TEX2_1 = 0x16,
  TEX2_2 = 0x17,
  XYOFFSET_1 = 0x18,
  XYOFFSET_2 = 0x19,
  PRMODECONT = 0x1A,
  PRMODE = 0x1B,
  TEXCLUT = 0x1C,
  SCANMSK = 0x22,
  MIPTBP1_1 = 0x34,
  MIPTBP1_2 = 0x35,
  MIPTBP2_1 = 0x36,
  MIPTBP2_2 = 0x37,
  TEXA = 0x3B,
  FOGCOL = 0x3D,
  TEXFLUSH = 0x3F,
  SCISSOR_1 = 0x40,
  SCISSOR_2 = 0x41,
  ALPHA_1 = 0x42,
  ALPHA_2 = 0x43,
  DIMX = 0x44,
  DTHE = 0x45,
  COLCLAMP = 0x46,
  TEST_1 = 0x47,
  TEST_2 = 0x48,
  PABE = 0x49,
  FBA_1 = 0x4A,
  FBA_2 = 0x4B,
  FRAME_1 = 0x4C,
  FRAME_2 = 0x4D,
  ZBUF_1 = 0x4E,
  ZBUF_2 = 0x4F,
  BITBLTBUF = 0x50,
  TRXPOS = 0x51,
  TRXREG = 0x52,
  TRXDIR = 0x53,
  HWREG = 0x54,
  SIGNAL = 0x60,
  FINISH = 0x61,
  LABEL = 0x62,
  // One past LABEL, the highest number. The numbering has gaps such as 0x0B, so a number below
  // this need not name a register.
  kGeneralRegisterCount = 0x63,
};

// Privileged registers, by EE address.
enum : std::uint32_t {
  PMODE_ADDRESS = 0x12000000,
  SMODE1_ADDRESS = 0x12000010,
  SMODE2_ADDRESS = 0x12000020,
  SRFSH_ADDRESS = 0x12000030,
  SYNCH1_ADDRESS = 0x12000040,
  SYNCH2_ADDRESS = 0x12000050,
  SYNCV_ADDRESS = 0x12000060,
  DISPFB1_ADDRESS = 0x12000070,
  DISPLAY1_ADDRESS = 0x12000080,
  DISPFB2_ADDRESS = 0x12000090,
  DISPLAY2_ADDRESS = 0x120000A0,
  EXTBUF_ADDRESS = 0x120000B0,
  EXTDATA_ADDRESS = 0x120000C0,
  EXTWRITE_ADDRESS = 0x120000D0,
  BGCOLOR_ADDRESS = 0x120000E0,
  CSR_ADDRESS = 0x12001000,
  IMR_ADDRESS = 0x12001010,
  BUSDIR_ADDRESS = 0x12001040,
  SIGLBLID_ADDRESS = 0x12001080,
};

// Primitive kinds (PRIM.PRIM).
enum : std::uint32_t {
  // The field is three bits wide, so a value of 7 can also arrive and has no name here.
  kPoint = 0,
  kLine = 1,
  kLineStrip = 2,
  kTriangle = 3,
  kTriangleStrip = 4,
  kTriangleFan = 5,
  kSprite = 6,
};

// A register value seen through its record, and back.
template <typename Fields>
inline Fields gsFields(std::uint64_t value) {
  // Catches a record whose widths add up to more than 64 bits, since it would grow past 8 bytes. A
  // sum that falls short still passes.
  static_assert(sizeof(Fields) == 8);
  Fields fields;
  // Fields fill from the lowest bit up, so the order of declaration is the layout: a GS_PRIM value
  // of 0x0B gives PRIM 3 and IIP 1.
  std::memcpy(&fields, &value, 8);
  return fields;
}
template <typename Fields>
inline std::uint64_t gsValue(const Fields& fields) {
  static_assert(sizeof(Fields) == 8);
  std::uint64_t value;
  // Copies the unnamed gaps too, and their bits are not guaranteed in a record whose fields were
  // set one by one.
  std::memcpy(&value, &fields, 8);
  return value;
}

// ---- general registers ----
struct GS_PRIM {
  std::uint64_t PRIM : 3, IIP : 1, TME : 1, FGE : 1, ABE : 1, AA1 : 1, FST : 1, CTXT : 1, FIX : 1, : 53;
};
struct GS_RGBAQ {
  // Reading Q yields an integer, so its bits must be copied into a float: 0x3F800000 is 1.0.
  std::uint64_t R : 8, G : 8, B : 8, A : 8, Q : 32;  // Q: single-precision bits
};
struct GS_ST {
  std::uint64_t S : 32, T : 32;  // single-precision bits
};
struct GS_UV {
  std::uint64_t U : 14, : 2, V : 14, : 34;  // 10.4 fixed point texels
};
struct GS_XYZF {
  std::uint64_t X : 16, Y : 16, Z : 24, F : 8;  // X, Y: 12.4 fixed point
};
struct GS_XYZ {
  std::uint64_t X : 16, Y : 16, Z : 32;
};
struct GS_TEX0 {
  // TH spans bits 30 to 33, across the middle of the register, which works because the fields
  // share a 64-bit base type. TW and TH are powers of two: 8 means 256 texels.
  std::uint64_t TBP0 : 14, TBW : 6, PSM : 6, TW : 4, TH : 4, TCC : 1, TFX : 2, CBP : 14, CPSM : 4, CSM : 1, CSA : 5,
      CLD : 3;
};
struct GS_CLAMP {
  std::uint64_t WMS : 2, WMT : 2, MINU : 10, MAXU : 10, MINV : 10, MAXV : 10, : 20;
};
struct GS_FOG {
  std::uint64_t : 56, F : 8;
};
struct GS_TEX1 {
  // K is signed with 4 fraction bits but is declared unsigned, so it needs sign extension from 12
  // bits: 0xFF0 is -1.0.
  std::uint64_t LCM : 1, : 1, MXL : 3, MMAG : 1, MMIN : 3, MTBA : 1, : 9, L : 2, : 11, K : 12, : 20;
};
struct GS_XYOFFSET {
  // Same 12.4 format as vertex X and Y, from which it is subtracted: X 0x8000 less OFX 0x7000 is
  // 0x1000, pixel 256.
  std::uint64_t OFX : 16, : 16, OFY : 16, : 16;
};
struct GS_PRMODECONT {
  std::uint64_t AC : 1, : 63;
};
struct GS_TEXCLUT {
  std::uint64_t CBW : 6, COU : 6, COV : 10, : 42;
};
struct GS_SCANMSK {
  std::uint64_t MSK : 2, : 62;
};
struct GS_MIPTBP {
  std::uint64_t TBP1 : 14, TBW1 : 6, TBP2 : 14, TBW2 : 6, TBP3 : 14, TBW3 : 6, : 4;
};
struct GS_TEXA {
  std::uint64_t TA0 : 8, : 7, AEM : 1, : 16, TA1 : 8, : 24;
};
struct GS_FOGCOL {
  std::uint64_t FCR : 8, FCG : 8, FCB : 8, : 40;
};
struct GS_SCISSOR {
  // Both bounds are inclusive: 0 and 639 keep 640 columns.
  std::uint64_t SCAX0 : 11, : 5, SCAX1 : 11, : 5, SCAY0 : 11, : 5, SCAY1 : 11, : 5;
};
struct GS_ALPHA {
  std::uint64_t A : 2, B : 2, C : 2, D : 2, : 24, FIX : 8, : 24;
};
struct GS_COLCLAMP {
  std::uint64_t CLAMP : 1, : 63;
};
struct GS_TEST {
  std::uint64_t ATE : 1, ATST : 3, AREF : 8, AFAIL : 2, DATE : 1, DATM : 1, ZTE : 1, ZTST : 2, : 45;
};
struct GS_PABE {
  std::uint64_t PABE : 1, : 63;
};
struct GS_FBA {
  std::uint64_t FBA : 1, : 63;
};
struct GS_FRAME {
  std::uint64_t FBP : 9, : 7, FBW : 6, : 2, PSM : 6, : 2, FBMSK : 32;
};
struct GS_ZBUF {
  // PSM holds only the low 4 bits of the depth format's number.
  std::uint64_t ZBP : 9, : 15, PSM : 4, : 4, ZMSK : 1, : 31;
};
struct GS_BITBLTBUF {
  std::uint64_t SBP : 14, : 2, SBW : 6, : 2, SPSM : 6, : 2, DBP : 14, : 2, DBW : 6, : 2, DPSM : 6, : 2;
};
struct GS_TRXPOS {
  std::uint64_t SSAX : 11, : 5, SSAY : 11, : 5, DSAX : 11, : 5, DSAY : 11, DIR : 2, : 3;
};
struct GS_TRXREG {
  std::uint64_t RRW : 12, : 20, RRH : 12, : 20;
};
struct GS_TRXDIR {
  std::uint64_t XDIR : 2, : 62;
};
struct GS_SIGNAL {
  std::uint64_t ID : 32, IDMSK : 32;
};

// ---- privileged registers ----
struct GS_PMODE {
  std::uint64_t EN1 : 1, EN2 : 1, CRTMD : 3, MMOD : 1, AMOD : 1, SLBG : 1, ALP : 8, : 48;
};
struct GS_SMODE2 {
  std::uint64_t INT : 1, FFMD : 1, DPMS : 2, : 60;
};
struct GS_DISPFB {
  // FBW follows FBP directly and PSM has 5 bits, unlike GS_FRAME, so values of the two cannot be
  // swapped.
  std::uint64_t FBP : 9, FBW : 6, PSM : 5, : 12, DBX : 11, DBY : 11, : 10;
};
struct GS_DISPLAY {
  // MAGH, MAGV, DW and DH hold one less than they mean: DW 2559 with MAGH 3 is 2560 / 4 = 640
  // pixels.
  std::uint64_t DX : 12, DY : 11, MAGH : 4, MAGV : 2, : 3, DW : 12, DH : 11, : 9;
};
struct GS_BGCOLOR {
  std::uint64_t R : 8, G : 8, B : 8, : 40;
};
struct GS_CSR {
  // Writing 1 to an event bit, SIGNAL to EDWINT, clears it, so writing back a value just read
  // clears whatever was pending.
  std::uint64_t SIGNAL : 1, FINISH : 1, HSINT : 1, VSINT : 1, EDWINT : 1, : 3, FLUSH : 1, RESET : 1, : 2, NFIELD : 1,
      FIELD : 1, FIFO : 2, REV : 8, ID : 8, : 32;
};
struct GS_SIGLBLID {
  std::uint64_t SIGID : 32, LBLID : 32;
};

}  // namespace platform::gs
