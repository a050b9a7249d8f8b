#include "files/PK_Serialiser.h"

#include "files/PK_SerialiserFormat.h"
#include "files/PK_TextInputStream.h"
#include "foundation/support/QOR_FatalError.h"

#include <cctype>
#include <cstring>

bool g_pkSetStreamBadOnPeekError = true;

namespace {

using namespace pkSerialiserFormat;

constexpr int kBlockNameStackBuffer = 128;

char pkSerialiser_Escape(char c) {
  switch (c) {
    case 'v':
      return '\v';
    case 'r':
      return '\r';
    case 'f':
      return '\f';
    case 'b':
      return '\b';
    case 'a':
      return '\a';
    case 't':
      return '\t';
    case 'n':
      return '\n';
    default:
      return c;
  }
}

// Upper-case hexadecimal digits only: anything below "A" counts as a decimal digit.
int pkSerialiser_HexDigit(char c) {
  return c < 'A' ? c - '0' : c - 'A' + 10;
}

}  // namespace

pkSerialiser::pkSerialiser(pkStream& stream)
    : pkStreamDecorator(stream),
      m_indent(0),
      m_labelWidth(kDefaultLabelWidth),
      m_text(dynamic_cast<pkTextInputStream*>(&stream)) {
  if (!Binary()) return;
  if (!m_stream->Good()) qorFatalBadData(m_stream->FileName().c_str(), 0, "binary stream not readable");
  char magic[sizeof kMagic] = {};
  m_stream->SerialiseData(magic, sizeof magic);
  if (!m_stream->Good() || std::memcmp(magic, kMagic, sizeof magic) != 0) {
    qorFatalBadData(m_stream->FileName().c_str(), 0, "no \"PAKL\" signature");
  }
}

pkSerialiser::~pkSerialiser() = default;

pkSerialiser& pkSerialiser::Serialise(char& value) {
  pkStreamDecorator::Serialise(value);
  return *this;
}

pkSerialiser& pkSerialiser::Serialise(signed char& value) {
  pkStreamDecorator::Serialise(value);
  return *this;
}

pkSerialiser& pkSerialiser::Serialise(unsigned char& value) {
  pkStreamDecorator::Serialise(value);
  return *this;
}

pkSerialiser& pkSerialiser::Serialise(short& value) {
  pkStreamDecorator::Serialise(value);
  return *this;
}

pkSerialiser& pkSerialiser::Serialise(unsigned short& value) {
  pkStreamDecorator::Serialise(value);
  return *this;
}

pkSerialiser& pkSerialiser::Serialise(int& value) {
  pkStreamDecorator::Serialise(value);
  return *this;
}

pkSerialiser& pkSerialiser::Serialise(unsigned int& value) {
  pkStreamDecorator::Serialise(value);
  return *this;
}

pkSerialiser& pkSerialiser::Serialise(long& value) {
  pkStreamDecorator::Serialise(value);
  return *this;
}

pkSerialiser& pkSerialiser::Serialise(unsigned long& value) {
  pkStreamDecorator::Serialise(value);
  return *this;
}

pkSerialiser& pkSerialiser::Serialise(float& value) {
  pkStreamDecorator::Serialise(value);
  return *this;
}

pkSerialiser& pkSerialiser::Serialise(double& value) {
  pkStreamDecorator::Serialise(value);
  return *this;
}

pkSerialiser& pkSerialiser::Serialise(bool& value) {
  pkStreamDecorator::Serialise(value);
  return *this;
}

pkSerialiser& pkSerialiser::Serialise(void* buffer, int size) {
  pkStreamDecorator::Serialise(buffer, size);
  return *this;
}

// One character; false when this read fails. A bad stream still reads and stays bad.
inline bool pkSerialiser::Get(char& c) {
  if (m_text) return m_text->GetByte(c);
  const bool wasGood = m_stream->Good();
  if (!wasGood) m_stream->SetGood(true);
  m_stream->SerialiseData(&c, 1);
  const bool read = m_stream->Good();
  if (!wasGood) m_stream->SetGood(false);
  return read;
}

inline int pkSerialiser::Position() {
  return m_text ? m_text->Position() : m_stream->Tell();
}

inline void pkSerialiser::SetPosition(int position) {
  if (m_text) {
    m_text->SetPosition(position);
  } else {
    m_stream->Seek(position);
  }
}

bool pkSerialiser::SkipHeldThrough(char stop) {
  const int count = m_text != nullptr ? m_text->HeldCount() : 0;
  if (count <= 0) return false;
  const char* held = m_text->HeldBytes();
  if (const void* found = std::memchr(held, stop, static_cast<std::size_t>(count))) {
    m_text->SkipHeld(static_cast<int>(static_cast<const char*>(found) - held) + 1);
    return true;
  }
  m_text->SkipHeld(count);
  return false;
}

bool pkSerialiser::SkipWhitespace() {
  for (;;) {
    int before = Position();
    char c;
    if (!Get(c)) return false;
    if (!pkIsTextSpace(c)) {
      SetPosition(before);
      return true;
    }
  }
}

bool pkSerialiser::InstanceFollows() {
  if (const int count = m_text != nullptr ? m_text->HeldCount() : 0; count > 0) {
    const char* held = m_text->HeldBytes();
    const void* quote = std::memchr(held, '"', static_cast<std::size_t>(count));
    const void* newline = std::memchr(held, '\n', static_cast<std::size_t>(count));
    if (quote != nullptr || newline != nullptr) return quote != nullptr && (newline == nullptr || quote < newline);
  }
  int start = Position();
  char c = 0;
  while (Get(c) && c != '"' && c != '\n') {
  }
  SetPosition(start);
  return c == '"';
}

void pkSerialiser::ReadInstance(qorString* instance) {
  qorString scratch;
  qorString& target = instance ? *instance : scratch;
  bool named;
  if (Binary()) {
    char flag = 0;
    m_stream->SerialiseData(&flag, 1);
    named = flag != 0;
  } else {
    named = InstanceFollows();
  }
  if (named) {
    StringData(target);
  } else {
    target.clear();
  }
}

pkSerialiser& pkSerialiser::BeginBlock(const qorString& name, qorString* instance) {
  return BeginBlock(name.c_str(), instance);
}

pkSerialiser& pkSerialiser::BeginBlock(const char* name, qorString* instance) {
  if (name != nullptr && name[0] != 0) {
    SkipComments();
    const std::size_t length = std::strlen(name);
    if (Binary()) {
      // "~", the name, its 0 byte, then the instance flag.
      char stackBuffer[kBlockNameStackBuffer];
      qorString heapBuffer;
      char* header = stackBuffer;
      if (length + 3 > sizeof stackBuffer) {
        heapBuffer.resize(length + 3);
        header = heapBuffer.data();
      }
      header[length + 2] = 0;
      m_stream->SerialiseData(header, static_cast<int>(length + 3));
      if (header[0] != kBlockHeaderMark || std::memcmp(header + 1, name, length) != 0 || header[length + 1] != 0) {
        m_stream->SetGood(false);
      }
      qorString scratch;
      qorString& target = instance ? *instance : scratch;
      if (header[length + 2] != 0) {
        StringData(target);
      } else {
        target.clear();
      }
    } else {
      char word[kWordBufferSize];
      m_stream->Serialise(word, 0);
      if (word[0] != kBlockHeaderMark || std::strcmp(word + 1, name) != 0) m_stream->SetGood(false);
      ReadInstance(instance);
    }
  }

  int blockEnd = 0;
  Indent(1);
  if (!Binary()) {
    char c;
    if (!SkipHeldThrough('{')) {
      while (Get(c) && c != '{') {
      }
    }
    TextFormatting("\n");
  } else {
    int size = 0;
    m_stream->Serialise(size);
    int afterSize = Position();
    long end = static_cast<long>(afterSize) - kBlockSizeFieldBytes + size;
    // A block lies after its size field and inside the block that holds it (and the stream): a size that
    // says otherwise would send the reader backwards or out of the data.
    long limit = m_blocks.empty() ? static_cast<long>(m_stream->Size()) : static_cast<long>(m_blocks.back().blockEnd);
    if (limit < 0) limit = 0x7FFFFFFF;
    if (end < afterSize || end > limit) {
      m_stream->SetGood(false);
      end = end < afterSize ? afterSize : limit;
    }
    blockEnd = static_cast<int>(end);
  }
  m_stream->SetPrecision(-1, -1);
  m_labelWidth = kDefaultLabelWidth;
  m_blocks.push_back(info{blockEnd});
  return *this;
}

pkSerialiser& pkSerialiser::EndBlock(const qorString&) {
  return EndBlock(c_emptyString);
}

pkSerialiser& pkSerialiser::EndBlock(const char*) {
  Indent(-1);
  if (!Binary()) {
    SkipComments();
    char c = 0;
    if (!SkipWhitespace() || !Get(c) || c != '}') {
      qorFatalBadData(m_stream->FileName().c_str(), m_stream->Tell(), "block not closed by \"}\"");
    }
  }
  if (m_blocks.empty()) {
    m_stream->SetGood(false);
    return *this;
  }
  const int blockEnd = m_blocks.back().blockEnd;
  m_blocks.pop_back();
  if (Binary()) {
    if (Position() != blockEnd) m_stream->SetGood(false);
    return *this;
  }
  // The indentation of the next line, when it is all tabs; the end of the file after the last "}" is fine.
  SkipComments();
  if (m_stream->Good()) {
    int start = Position();
    for (int i = 0; i < m_indent; ++i) {
      char c;
      if (!Get(c) || c != '\t') {
        m_stream->SetGood(true);
        SetPosition(start);
        break;
      }
    }
  }
  SkipIndentOnlyLine();
  return *this;
}

// The writer ends a block's closing line with the next line's indentation ("}", a line end, the tabs). When
// the next thing it wrote was a line end of the enclosing block's, that line holds nothing but the tabs: it is
// passed over up to its own line end, which is then the line end the enclosing block's reader expects, as
// after a "}" followed by an empty line. A line with anything else on it is left as it is.
void pkSerialiser::SkipIndentOnlyLine() {
  if (!m_stream->Good()) return;
  const int start = Position();
  char c = 0;
  int end = -1;
  if (Get(c) && c == '\n') {
    int tabs = 0;
    for (;;) {
      const int at = Position();
      if (!Get(c)) break;
      if (c == '\t') {
        ++tabs;
        continue;
      }
      if (c == '\n' && tabs > 0) end = at;
      break;
    }
  }
  m_stream->SetGood(true);
  SetPosition(end >= 0 ? end : start);
}

qorString pkSerialiser::PeekBlockType() {
  SkipComments();
  int start = Position();
  char word[kWordBufferSize];
  m_stream->Serialise(word, 0);
  if (word[0] != kBlockHeaderMark && g_pkSetStreamBadOnPeekError) m_stream->SetGood(false);
  SetPosition(start);
  return word[0] ? qorString(word + 1) : qorString();
}

bool pkSerialiser::PeekBlockTypeMatch(const char* name) {
  return PeekBlockType() == (name ? name : "");
}

pkSerialiser& pkSerialiser::PeekBlockInfo(qorString& type, qorString& instance) {
  SkipComments();
  int start = Position();
  char word[kWordBufferSize];
  m_stream->Serialise(word, 0);
  if (word[0] != kBlockHeaderMark && g_pkSetStreamBadOnPeekError) {
    m_stream->SetGood(false);
    SetPosition(start);
    return *this;
  }
  type = word[0] ? qorString(word + 1) : qorString();
  ReadInstance(&instance);
  SetPosition(start);
  return *this;
}

pkSerialiser& pkSerialiser::SkipBlock() {
  qorString type = PeekBlockType();
  BeginBlock(type, nullptr);
  return ExitBlock();
}

pkSerialiser& pkSerialiser::ExitBlock() {
  SeekBlockEnd();
  return EndBlock(Binary() ? c_defaultComment : c_emptyString);
}

pkSerialiser& pkSerialiser::SeekBlockEnd() {
  if (Binary()) {
    if (!m_blocks.empty()) SetPosition(m_blocks.back().blockEnd);
    return *this;
  }
  // Line by line to the first line indented like the block's closing "}".
  char c;
  int newline;
  for (;;) {
    int at = Position();
    if (!Get(c)) return *this;
    if (c == '\n') {
      newline = at;
      break;
    }
  }
  for (;;) {
    int tabs = 0;
    int at;
    for (;;) {
      at = Position();
      if (!Get(c)) return *this;
      if (c != '\t') break;
      ++tabs;
    }
    if (m_indent <= 0 || tabs == m_indent - 1) {
      SetPosition(newline);
      return *this;
    }
    while (c != '\n') {
      at = Position();
      if (!Get(c)) return *this;
    }
    newline = at;
  }
}

bool pkSerialiser::BlockEnded() {
  // The end of the data ends every block, so that a reader's loop stops on a file cut short.
  if (Binary()) {
    if (m_blocks.empty() || m_stream->Eof()) return m_stream->Eof();
    return Position() >= m_blocks.back().blockEnd;
  }
  const char* held;
  int heldLength;
  if (m_text && m_text->PeekHeldToken(held, heldLength, kWordBufferSize - 1)) {
    // As the word would read: it ends at a 0 byte.
    return held[0] == 0 || (held[0] == '}' && (heldLength == 1 || held[1] == 0));
  }
  const bool wasGood = m_stream->Good();
  int start = Position();
  char word[kWordBufferSize];
  m_stream->Serialise(word, 0);
  SetPosition(start);
  // Only a "}" matters here: a word too long for the buffer is simply not one.
  if (wasGood && std::strlen(word) == kWordBufferSize - 1) m_stream->SetGood(true);
  return word[0] == 0 || std::strcmp(word, "}") == 0;
}

pkSerialiser& pkSerialiser::TextFormatting(const char* text) {
  if (Binary() || text == nullptr) return *this;
  for (const char* p = text; *p; ++p) {
    char c;
    Get(c);
    if (*p != '\n') continue;
    for (int i = 0; i < m_indent; ++i) {
      int before = Position();
      if (!Get(c)) break;
      if (!pkIsTextSpace(c)) {
        SetPosition(before);
        break;
      }
    }
  }
  return *this;
}

pkSerialiser& pkSerialiser::TextLabel(const char* label) {
  if (Binary() || label == nullptr) return *this;
  SkipWhitespace();
  const int length = static_cast<int>(std::strlen(label));
  for (int i = 0; i < length; ++i) {
    char c;
    Get(c);
  }
  const int padding = length < m_labelWidth ? m_labelWidth - length : 1;
  if (!Input()) {
    for (int i = 0; i < padding; ++i) TextFormatting(" ");
    return *this;
  }
  // Hand-written files pad a label with fewer spaces or with tabs: reading skips at most the padding, and only
  // blanks, so the value after a short gap is not eaten.
  for (int i = 0; i < padding; ++i) {
    const int before = Position();
    char c;
    if (!Get(c)) break;
    if (c != ' ' && c != '\t') {
      SetPosition(before);
      break;
    }
  }
  return *this;
}

pkSerialiser& pkSerialiser::TextNewLine() {
  return TextFormatting("\n");
}

pkSerialiser& pkSerialiser::SetLabelWidth(int width) {
  if (width >= 0) m_labelWidth = width;
  return *this;
}

pkSerialiser& pkSerialiser::BinaryData(void* buffer, int size) {
  if (size < 0) {
    m_stream->SetGood(false);
    return *this;
  }
  if (Binary()) {
    m_stream->SerialiseData(buffer, size);
    return *this;
  }
  // Lines of 32 bytes, two upper-case hexadecimal digits each; one line even for no bytes.
  auto* bytes = static_cast<unsigned char*>(buffer);
  const int lines = (size - 1) / kBinaryDataBytesPerLine + 1;
  int done = 0;
  for (int line = 0; line < lines; ++line) {
    TextFormatting("\n");
    const int inLine = size - done < kBinaryDataBytesPerLine ? size - done : kBinaryDataBytesPerLine;
    for (int i = 0; i < inLine; ++i) {
      char high = 0, low = 0;
      // A count larger than the text holds stops at the end of the text rather than reading it dry byte
      // by byte (a damaged 16-bit quadword count asks for a megabyte).
      if (!Get(high) || !Get(low)) return *this;
      bytes[done++] = static_cast<unsigned char>(pkSerialiser_HexDigit(high) << 4 | pkSerialiser_HexDigit(low));
    }
  }
  return TextFormatting("\n");
}

void pkSerialiser::ReadBinaryString(qorString& string, int limit) {
  int length = 0;
  m_stream->Serialise(length);
  if (!m_stream->Good()) return;
  int size = m_stream->Size();
  if (length < 0 || length > limit || (size >= 0 && length > size - Position())) {
    m_stream->SetGood(false);
    return;
  }
  qorString bytes(static_cast<std::size_t>(length), '\0');
  m_stream->SerialiseData(bytes.data(), length);
  if (!m_stream->Good()) return;
  bytes.resize(std::char_traits<char>::length(bytes.c_str()));
  string = bytes;
}

pkSerialiser& pkSerialiser::StringData(qorString& string) {
  if (Binary()) {
    ReadBinaryString(string, kMaximumBinaryString);
    return *this;
  }
  if (m_text && HeldStringData(string)) return *this;
  char c;
  if (!SkipHeldThrough('"')) {
    do {
      if (!Get(c)) {
        string.clear();
        return *this;
      }
    } while (c != '"');
  }

  char collected[kMaximumTextString];
  int length = 0;
  for (;;) {
    if (!Get(c)) break;
    if (c == '"') break;
    if (c == '\\') {
      if (!Get(c) || c == '"') break;
      c = pkSerialiser_Escape(c);
    }
    if (length == kMaximumTextString) {
      m_stream->SetGood(false);
      return *this;
    }
    collected[length++] = c;
  }
  // Text, as in the binary form: nothing after a 0 byte belongs to the string.
  string.assign(collected, strnlen(collected, static_cast<std::size_t>(length)));
  return *this;
}

bool pkSerialiser::HeldStringData(qorString& string) {
  // The common string, whole in the read-ahead and without escapes, read in one go; anything else is read
  // byte by byte.
  const char* held = m_text->HeldBytes();
  const int count = m_text->HeldCount();
  if (count <= 0) return false;
  const char* end = held + count;
  const char* open = static_cast<const char*>(std::memchr(held, '"', static_cast<std::size_t>(count)));
  if (open == nullptr) return false;
  const char* text = open + 1;
  const char* close = static_cast<const char*>(std::memchr(text, '"', static_cast<std::size_t>(end - text)));
  if (close == nullptr || close - text > kMaximumTextString ||
      std::memchr(text, '\\', static_cast<std::size_t>(close - text)) != nullptr) {
    return false;
  }
  string.assign(text, strnlen(text, static_cast<std::size_t>(close - text)));
  m_text->SkipHeld(static_cast<int>(close + 1 - held));
  return true;
}

pkSerialiser& pkSerialiser::Word(qorString& word) {
  if (Binary()) {
    ReadBinaryString(word, kMaximumBinaryWord);
    return *this;
  }
  const char* held;
  int heldLength;
  if (m_text && m_text->PeekHeldToken(held, heldLength, kMaximumTextWord)) {
    word.assign(held, strnlen(held, static_cast<std::size_t>(heldLength)));
    m_text->SkipHeldToken(held, heldLength, true);
    return *this;
  }
  if (!SkipWhitespace()) {
    word.clear();
    return *this;
  }
  char collected[kMaximumTextWord];
  int length = 0;
  for (;;) {
    int before = Position();
    char c;
    if (!Get(c)) break;
    if (pkIsTextSpace(c)) {
      if (c == '\n') SetPosition(before);
      break;
    }
    if (length == kMaximumTextWord) {
      m_stream->SetGood(false);
      return *this;
    }
    collected[length++] = c;
  }
  word.assign(collected, strnlen(collected, static_cast<std::size_t>(length)));
  return *this;
}

pkSerialiser& pkSerialiser::Comment(const char*) {
  return SkipComments();
}

pkSerialiser& pkSerialiser::Indent(int delta) {
  m_indent += delta;
  if (m_indent < 0) {
    m_indent = 0;
    m_stream->SetGood(false);
  }
  return *this;
}

pkSerialiser& pkSerialiser::SkipComments() {
  if (Binary() || !m_stream->Good()) return *this;
  for (;;) {
    int start = Position();
    char c;
    do {
      if (!Get(c)) {
        m_stream->SetGood(true);
        return *this;
      }
    } while (pkIsTextSpace(c));
    if (c != '/') {
      SetPosition(start);
      return *this;
    }
    if (!Get(c)) {
      m_stream->SetGood(true);
      return *this;
    }
    if (c != '/') {
      SetPosition(start);
      return *this;
    }
    do {
      if (!Get(c)) {
        m_stream->SetGood(true);
        return *this;
      }
    } while (c != '\n');
  }
}
