// Text decoding of values: whitespace-separated tokens. Numbers go through the C library's conversions
// (base 0: "0x1F" is hexadecimal, "010" octal), bools are "true" or "false". Bytes come through a read-ahead
// of a few kilobytes, refilled by one read of the stream below, so that a token costs no call per byte.
#pragma once
#include "files/PK_InputStream.h"

#include <cstring>
#include <memory>

// The whitespace that separates tokens: space, tab, newline, vertical tab, form feed and carriage return (the C
// library's isspace in the program's locale, without its call).
inline bool pkIsTextSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
// The same characters, for the C library's scans.
inline constexpr char kTextSpaces[] = " \t\n\v\f\r";

class pkTextInputStream : public pkInputStream {
 public:
  pkStream& Serialise(char& value) override;
  pkStream& Serialise(signed char& value) override;
  pkStream& Serialise(unsigned char& value) override;
  pkStream& Serialise(short& value) override;
  pkStream& Serialise(unsigned short& value) override;
  pkStream& Serialise(int& value) override;
  pkStream& Serialise(unsigned int& value) override;
  pkStream& Serialise(long& value) override;
  pkStream& Serialise(unsigned long& value) override;
  pkStream& Serialise(float& value) override;
  pkStream& Serialise(double& value) override;
  pkStream& Serialise(bool& value) override;
  pkStream& Serialise(void* buffer, int size) override;

  // Positions are those of the stream below, read-ahead or not.
  bool Eof() const final;
  pkStream& SerialiseData(void* buffer, int size) final;
  bool Seek(int position) final;
  int Tell() final;

  // One byte, as SerialiseData(&c, 1) gives it but without its call: false when the read fails. A stream that
  // is bad already still reads and stays bad.
  bool GetByte(char& c) {
    if (m_aheadNext < m_aheadFill) {
      c = m_ahead[m_aheadNext++];
      return true;
    }
    return GetByteRefilling(c);
  }
  // The next token, when the whitespace before it, the token itself (at most `maximum` characters) and the
  // whitespace character that ends it all lie in the read-ahead: `length` characters at `token`, nothing
  // consumed. False otherwise; the byte-by-byte reads then take over.
  bool PeekHeldToken(const char*& token, int& length, int maximum) const {
    if (m_aheadNext >= m_aheadFill) return false;
    const char* const start = HeldTokenStart();
    const char* const end = m_ahead.get() + m_aheadFill;
    const char* const limit = end - start > maximum ? start + maximum + 1 : end;
    const char* const after = HeldTokenEnd(start, limit);
    if (after == limit) return false;
    token = start;
    length = static_cast<int>(after - start);
    return true;
  }
  // Passes over a token PeekHeldToken gave and the character that ends it, but a newline when `keepNewLine`.
  void SkipHeldToken(const char* token, int length, bool keepNewLine) {
    const char* after = token + length;
    m_aheadNext = static_cast<int>(after - m_ahead.get()) + (keepNewLine && *after == '\n' ? 0 : 1);
  }
  // The bytes held in the read-ahead from the reading position on (none when there is no read-ahead), and a
  // pass over `count` of them, so that a reader can scan a stretch of text in one go.
  const char* HeldBytes() const { return m_ahead.get() + m_aheadNext; }
  int HeldCount() const { return m_aheadFill - m_aheadNext; }
  void SkipHeld(int count) { m_aheadNext += count; }
  // Tell and Seek without their calls while the position lies in the read-ahead.
  int Position() { return m_aheadFill > 0 ? m_aheadStart + m_aheadNext : Tell(); }
  void SetPosition(int position) {
    if (m_aheadFill > 0 && position >= m_aheadStart && position - m_aheadStart <= m_aheadFill) {
      m_aheadNext = position - m_aheadStart;
    } else {
      Seek(position);
    }
  }

  // A number token holds at most this many characters.
  static constexpr int kMaximumTokenLength = 127;
  static constexpr int kReadAheadBytes = 8192;

 protected:
  pkTextInputStream() : pkInputStream(false) {}

  // The stream below: bytes as the text reader delivers them (line ends translated), at positions of the
  // underlying data. ReadRaw makes the stream bad when it comes up short.
  virtual bool EofRaw() const = 0;
  virtual void ReadRaw(void* buffer, int size) = 0;
  virtual bool SeekRaw(int position) = 0;
  virtual int TellRaw() = 0;
  // For a stream that starts over on other data.
  void ResetReadAhead() {
    m_aheadFill = m_aheadNext = m_slowUntil = 0;
    m_slowPiece = kReadAheadBytes;
  }

 private:
  bool GetByteRefilling(char& c);
  // Forgets the read-ahead, leaving the stream below at the read-ahead's logical position.
  void DropReadAhead();

  // The read-ahead ends with a 0 byte, so the C library's scans stop at its end at the latest; a 0 byte of
  // the data is part of a token like any other character but whitespace. Both need a read-ahead.
  // Where the next token starts, past the whitespace before it (the read-ahead's end when it is all whitespace).
  const char* HeldTokenStart() const {
    const char* const next = m_ahead.get() + m_aheadNext;
    return next + std::strspn(next, kTextSpaces);
  }
  // The whitespace that ends the token at `start`, or `limit` when there is none before it.
  const char* HeldTokenEnd(const char* start, const char* limit) const {
    const char* p = start;
    for (;;) {
      p += std::strcspn(p, kTextSpaces);
      if (p >= limit) return limit;
      if (*p != 0) return p;
      ++p;
    }
  }

  // Reads a whitespace-delimited token of at most `capacity` - 1 characters into `token`, 0-terminated. A
  // newline that ends it stays unread when `keepNewLine` is set. False (stream bad) when it is longer.
  bool ReadToken(char* token, int capacity, bool keepNewLine);
  std::int32_t ReadSigned();
  std::uint32_t ReadUnsigned();

  // m_ahead[0] lies at position m_aheadStart; m_aheadFill bytes are held (0: no read-ahead, the stream below
  // is where reading goes on), followed by a 0 byte, and m_aheadNext is the next to deliver. Translated line ends make
  // a chunk's positions uneven: up to m_slowUntil such data is read in pieces of m_slowPiece bytes at most, halved
  // while a piece comes out translated and doubled while it comes out whole. The buffer is no larger than the
  // longest chunk read so far (and its 0 byte), so that a small file does not cost a full read-ahead.
  std::unique_ptr<char[]> m_ahead;
  int m_aheadCapacity = 0;
  int m_aheadStart = 0;
  int m_aheadFill = 0;
  int m_aheadNext = 0;
  int m_slowUntil = 0;
  int m_slowPiece = kReadAheadBytes;
};
