// Reads the block-structured data files of the whole engine from a binary or a text stream: named,
// nestable blocks of labelled values, quoted strings, words, hexadecimal data and comments. A class reads
// both forms of its file with the same calls; the binary form begins with "PAKL" and gives every block its
// size, the text form is tab-indented with a line "{" and a line "}" around each block's content.
#pragma once
#include "files/PK_SerialiserFormat.h"
#include "files/PK_StreamDecorator.h"

#include <vector>

class pkTextInputStream;

// When set, peeking at something that is not a block header makes the stream bad.
extern bool g_pkSetStreamBadOnPeekError;

class pkSerialiser : public pkStreamDecorator {
 public:
  // A binary stream must be good and begin with "PAKL", or the program stops with a fatal error.
  explicit pkSerialiser(pkStream& stream);
  ~pkSerialiser() override;

  // Values come from the wrapped stream; these return the serialiser, so that block calls can follow.
  pkSerialiser& Serialise(char& value) override;
  pkSerialiser& Serialise(signed char& value) override;
  pkSerialiser& Serialise(unsigned char& value) override;
  pkSerialiser& Serialise(short& value) override;
  pkSerialiser& Serialise(unsigned short& value) override;
  pkSerialiser& Serialise(int& value) override;
  pkSerialiser& Serialise(unsigned int& value) override;
  pkSerialiser& Serialise(long& value) override;
  pkSerialiser& Serialise(unsigned long& value) override;
  pkSerialiser& Serialise(float& value) override;
  pkSerialiser& Serialise(double& value) override;
  pkSerialiser& Serialise(bool& value) override;
  pkSerialiser& Serialise(void* buffer, int size) override;

  // An empty or null name reads no header. `instance` (may be null) receives the instance name.
  virtual pkSerialiser& BeginBlock(const qorString& name, qorString* instance);
  // The name is not checked. In text, anything but "}" after the block's content is a fatal error.
  virtual pkSerialiser& EndBlock(const qorString& name);
  virtual pkSerialiser& BeginBlock(const char* name, qorString* instance);
  virtual pkSerialiser& EndBlock(const char* name);
  // The type of the block header that comes next ("" before a "}"); nothing is consumed.
  virtual qorString PeekBlockType();
  virtual bool PeekBlockTypeMatch(const char* name);
  virtual pkSerialiser& PeekBlockInfo(qorString& type, qorString& instance);
  virtual pkSerialiser& SkipBlock();
  // Leaves the innermost block from anywhere inside it.
  virtual pkSerialiser& ExitBlock();
  virtual pkSerialiser& SeekBlockEnd();
  // True at the end of the innermost block's content, and once the stream is bad, so that a reader's loop
  // over a block ends on damaged data.
  virtual bool BlockEnded();
  virtual pkSerialiser& TextFormatting(const char* text);
  virtual pkSerialiser& TextLabel(const char* label);
  virtual pkSerialiser& TextNewLine();
  virtual pkSerialiser& SetLabelWidth(int width);
  virtual pkSerialiser& BinaryData(void* buffer, int size);
  virtual pkSerialiser& StringData(qorString& string);
  virtual pkSerialiser& Word(qorString& word);
  virtual pkSerialiser& Comment(const char* text);
  virtual pkSerialiser& Indent(int delta);
  virtual pkSerialiser& SkipComments();

  void TraceState() {}

  int GetIndent() const { return m_indent; }
  int GetLabelWidth() const { return m_labelWidth; }

  struct info {
    int blockEnd;  // binary: the position where the block's content ends
  };

  static constexpr const char* c_defaultComment = "DEFAULT COMMENT";
  static constexpr const char* c_emptyString = "";

  // Longest text string and word; binary strings and words may be a few bytes longer.
  static constexpr int kMaximumTextString = 1023;
  static constexpr int kMaximumTextWord = 127;
  static constexpr int kMaximumBinaryString = 1031;
  static constexpr int kMaximumBinaryWord = 135;
  static constexpr int kDefaultLabelWidth = pkSerialiserFormat::kDefaultLabelWidth;

 private:
  bool Get(char& c);
  // StringData from the text stream's read-ahead; false, with nothing read, when the string is not all there.
  bool HeldStringData(qorString& string);
  // Text from a text input stream: passes over the read-ahead up to the first `stop` and that one too, as Get
  // calls up to it would, and gives true. With none held, passes over all that is held and gives false: the
  // search goes on byte by byte.
  bool SkipHeldThrough(char stop);
  // The wrapped stream's position, without a call per byte when it is a text input stream.
  int Position();
  void SetPosition(int position);
  // Skips whitespace; the first other character stays unread. False at the end of the stream.
  bool SkipWhitespace();
  // After a block's "}": a following line of nothing but tabs, up to its line end.
  void SkipIndentOnlyLine();
  // Text: characters up to the next double quote or newline; true when a quote comes first. Nothing is
  // consumed.
  bool InstanceFollows();
  void ReadInstance(qorString* instance);
  void ReadBinaryString(qorString& string, int limit);

  int m_indent;
  int m_labelWidth;
  std::vector<info> m_blocks;
  pkTextInputStream* m_text;  // the wrapped stream when it is one: bytes come from its read-ahead
};
