/*
 * Reads the chunk structure of a texture file and answers pixel queries on the result. Read checks
 * the form, keeps the fields of the header chunk and ends at the first texture chunk, whose
 * contents are left to the ReadTexture override. The header has to come first, because ReadTexture
 * works from the sizes and counts it leaves in the members. Failures go through Fault, whose false
 * result is handed straight back to the caller.
 */
#include "graphics/device/GX_QuillmarkTextureFormat.h"

#include "files/PK_Stream.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "graphics/device/GX_QuillmarkTextureFormatLayout.h"

gxxQuillmarkTextureFormat::gxxQuillmarkTextureFormat(pkStream* stream) : m_parser(new IFFParser(stream)) {}

gxxQuillmarkTextureFormat::~gxxQuillmarkTextureFormat() = default;

std::uint32_t gxxQuillmarkTextureFormat::GetFormatCode() const {
  return m_pixelFormat >> gxQtf::kPixelFormatCodeShift;
}

const std::uint8_t* gxxQuillmarkTextureFormat::GetImageDataIndexed() const {
  return reinterpret_cast<const std::uint8_t*>(m_imageData.get());
}

int gxxQuillmarkTextureFormat::GetPixelIndexed(int x, int y) const {
  const std::uint8_t* data = GetImageDataIndexed();
  if (data == nullptr) return 0;
  const int at = x + y * GetWidth();
  // Sixteen palette entries mean two pixels to a byte, the even x in the high half. With width 8,
  // pixel (3, 1) is number 11: byte 5, low half.
  if (m_paletteEntryCount == 16) {
    const std::uint8_t pair = data[at / 2];
    return (x & 1) ? (pair & 0xF) : (pair >> 4);
  }
  return data[at];
}

std::uint32_t gxxQuillmarkTextureFormat::GetPixel(int x, int y) const {
  // The mask keeps the index inside the 256-entry palette.
  if (IsIndexed()) return m_palette[GetPixelIndexed(x, y) & 0xFF];
  return gxxImageFileFormat::GetPixel(x, y);
}

bool gxxQuillmarkTextureFormat::Fault(const char* what) {
  pkStream* stream = m_parser->GetStream();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("Texture file \"%s\": %s (offset %d)\n",
                                                              stream->FileName().c_str(), what, stream->Tell()));
  return false;
}

bool gxxQuillmarkTextureFormat::Read() {
  IFFParser::Form form = m_parser->GetForm();
  if (!m_parser->Good()) return Fault("the form header is cut short");
  if (form.identifier != gxQtf::kForm && form.type != gxQtf::kFormType) {
    // The three form words have already been read, so they are swapped by hand; SetSwap then
    // covers the reads that follow.
    form = {IFFParser::Swap(form.identifier), IFFParser::Swap(form.size), IFFParser::Swap(form.type)};
    if (form.identifier != gxQtf::kForm && form.type != gxQtf::kFormType) return Fault("not a texture form");
    m_parser->SetSwap(true);
  }
  if (form.size < 4) return Fault("the form size is below its type");
  const int fileSize = m_parser->Size();
  // The form size leaves out its own identifier and size fields, 8 bytes: a 108-byte file can hold
  // a form size of at most 100. A negative file size skips the check.
  if (fileSize >= 0 && form.size > static_cast<std::uint32_t>(fileSize) - gxQtf::kChunkHeaderBytes) {
    return Fault("the form size runs past the end of the file");
  }
  // The type word counts toward the form size but has been read already. The check for sizes below
  // 4 keeps this unsigned subtraction from wrapping.
  std::uint32_t remaining = form.size - 4;
  while (remaining != 0) {
    if (remaining < gxQtf::kChunkHeaderBytes) return Fault("a chunk header runs past the form");
    const std::uint32_t identifier = m_parser->ReadUInt32();
    const std::uint32_t size = m_parser->ReadUInt32();
    if (!m_parser->Good()) return Fault("a chunk header is cut short");
    remaining -= gxQtf::kChunkHeaderBytes;
    // Each size is compared before it is subtracted, so remaining cannot wrap and the loop ends at
    // exactly 0. No pad byte is counted after a chunk of odd size.
    if (size > remaining) return Fault("a chunk runs past the form");
    remaining -= size;
    if (identifier == gxQtf::kTexture) {
      if (!m_headerSeen) return Fault("the texture chunk comes before any header");
      m_textureChunkSize = size;
      return ReadTexture();
    }
    if (identifier == gxQtf::kHeader || identifier == gxQtf::kHeader1 || identifier == gxQtf::kHeader2 ||
        identifier == gxQtf::kHeader3) {
      if (size != gxQtf::kHeaderBytes) return Fault("the header chunk is not of 32 bytes");
      std::uint32_t words[gxQtf::kHeaderWords];
      for (std::uint32_t& word : words) word = m_parser->ReadUInt32();
      if (!m_parser->Good()) return Fault("the header chunk is cut short");
      m_pixelFormat = words[gxQtf::kHeaderPixelFormat];
      const std::uint32_t flags = words[gxQtf::kHeaderFlags];
      m_width = words[gxQtf::kHeaderWidth];
      m_height = words[gxQtf::kHeaderHeight];
      // A count of at least 1 matters later: InitTexture shifts by the count less one.
      m_mipMapCount = words[gxQtf::kHeaderMipMaps] == 0 ? 1 : words[gxQtf::kHeaderMipMaps];
      m_paletteCount = identifier == gxQtf::kHeader3 ? words[gxQtf::kHeaderPalettes] : 0;
      m_reserved[0] = words[gxQtf::kHeaderReserved0];
      m_reserved[1] = words[gxQtf::kHeaderReserved1];
      m_opaque = (flags & gxQtf::kFlagOpaque) != 0;
      m_alphaThreshold = false;
      // The threshold flag wins when both are set: flags of 3 give a texture that is not opaque.
      if (flags & gxQtf::kFlagAlphaThreshold) {
        m_opaque = false;
        m_alphaThreshold = true;
      }
      m_headerSeen = true;
      continue;
    }
    // Texture files hold only header and texture chunks; anything else is passed over by its size.
    if (!m_parser->Skip(size)) return Fault("a chunk is cut short");
  }
  return true;
}
