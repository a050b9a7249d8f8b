// The zip archive format: record signatures, record sizes and the offsets of the fields within each record.
// The one description of the format below both readers of archives, the file layer's (files/, through
// PK_ZipFormat.h) and the IOP sound driver's, and shared by the test writers, the tools and the benchmarks.
#pragma once
#include <cstdint>

namespace platform::iop::zip {

constexpr std::uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014B50;
constexpr std::uint32_t kEndOfDirectorySignature = 0x06054B50;
constexpr int kSignatureSize = 4;
constexpr int kLocalHeaderSize = 30;
constexpr int kCentralHeaderSize = 46;
constexpr int kEndOfDirectorySize = 22;
// The longest archive comment (its length is a 16-bit field): the end record lies within this many bytes
// plus its own size of the archive's end.
constexpr int kMaxCommentLength = 0xFFFF;

constexpr int kMethodStored = 0;
constexpr int kMethodDeflated = 8;
constexpr unsigned kFlagDataDescriptor = 0x0008;
// CRC-32, compressed and uncompressed size, without a signature.
constexpr int kDataDescriptorSize = 12;
// "Version needed to extract" and "version made by" of the archives we write: 2.0, for deflate.
constexpr int kVersion = 20;

// Local file header fields.
constexpr int kLocalVersion = 4;
constexpr int kLocalFlags = 6;
constexpr int kLocalMethod = 8;
constexpr int kLocalTime = 10;
constexpr int kLocalDate = 12;
constexpr int kLocalCrc = 14;
constexpr int kLocalCompressedSize = 18;
constexpr int kLocalUncompressedSize = 22;
constexpr int kLocalNameLength = 26;
constexpr int kLocalExtraLength = 28;

// Central directory header fields.
constexpr int kCentralVersionMadeBy = 4;
constexpr int kCentralVersion = 6;
constexpr int kCentralFlags = 8;
constexpr int kCentralMethod = 10;
constexpr int kCentralTime = 12;
constexpr int kCentralDate = 14;
constexpr int kCentralCrc = 16;
constexpr int kCentralCompressedSize = 20;
constexpr int kCentralUncompressedSize = 24;
constexpr int kCentralNameLength = 28;
constexpr int kCentralExtraLength = 30;
constexpr int kCentralCommentLength = 32;
constexpr int kCentralDiskStart = 34;
constexpr int kCentralInternalAttributes = 36;
constexpr int kCentralExternalAttributes = 38;
constexpr int kCentralLocalHeaderOffset = 42;

// End of central directory record fields.
constexpr int kEndDiskNumber = 4;
constexpr int kEndDirectoryDisk = 6;
constexpr int kEndDiskEntries = 8;
constexpr int kEndTotalEntries = 10;
constexpr int kEndDirectorySize = 12;
constexpr int kEndDirectoryOffset = 16;
constexpr int kEndCommentLength = 20;

}  // namespace platform::iop::zip
