// The serialiser's two file forms as the file layer reads them: the binary form's signature, block header
// and size field, and the marks and line lengths of the text form. Shared by the serialiser, the test
// writers, the tools and the benchmarks.
#pragma once

namespace pkSerialiserFormat {

// A binary file starts with these four bytes.
constexpr char kMagic[4] = {'P', 'A', 'K', 'L'};
constexpr int kMagicSize = 4;
// A block starts with "~" and its type name, in both forms.
constexpr char kBlockHeaderMark = '~';
// Binary: after the type name, its 0 byte and the instance flag, a 32-bit little-endian size that counts
// itself: a block's content ends at (offset of the size field + size).
constexpr int kBlockSizeFieldBytes = 4;
// Text: a block's content lies between these, each on its own line.
constexpr char kBlockOpen = '{';
constexpr char kBlockClose = '}';
// Text: binary data is written as lines of this many bytes in upper-case hexadecimal.
constexpr int kBinaryDataBytesPerLine = 32;
// Text: labels are padded with spaces to this width.
constexpr int kDefaultLabelWidth = 16;

}  // namespace pkSerialiserFormat
