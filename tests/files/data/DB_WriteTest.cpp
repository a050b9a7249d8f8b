// The writing side of the data elements, through a serialiser that writes the binary form into memory.
#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/data/DB_Data.h"
#include "files/data/DB_DataFactory.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_Dictionary.h"
#include "files/data/DB_Object.h"
#include "files/data/DB_SplineData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Appends every value as its little-endian bytes. It starts as an input stream so that the serialiser's
// constructor reads (and writes) the "PAKL" magic.
class MemoryOutputStream : public pkStream {
 public:
  MemoryOutputStream() : pkStream(true, true) {}
  // From here on SerialiseData appends the caller's own bytes. Until this call it first overwrites
  // them with the magic.
  void StartWriting() { m_input = false; }
  const std::string& Bytes() const { return m_out; }

  bool Eof() const override { return false; }
  bool Good() const override { return true; }
  void SetGood(bool) override {}
  pkStream& Serialise(char& v) override { return SerialiseData(&v, sizeof v); }
  pkStream& Serialise(signed char& v) override { return SerialiseData(&v, sizeof v); }
  pkStream& Serialise(unsigned char& v) override { return SerialiseData(&v, sizeof v); }
  pkStream& Serialise(short& v) override { return SerialiseData(&v, sizeof v); }
  pkStream& Serialise(unsigned short& v) override { return SerialiseData(&v, sizeof v); }
  pkStream& Serialise(int& v) override { return SerialiseData(&v, sizeof v); }
  pkStream& Serialise(unsigned int& v) override { return SerialiseData(&v, sizeof v); }
  pkStream& Serialise(long& v) override { return SerialiseData(&v, sizeof v); }
  pkStream& Serialise(unsigned long& v) override { return SerialiseData(&v, sizeof v); }
  pkStream& Serialise(float& v) override { return SerialiseData(&v, sizeof v); }
  pkStream& Serialise(double& v) override { return SerialiseData(&v, sizeof v); }
  // A bool takes exactly one byte, 0 or 1, whatever its size in memory. The copy also means that v
  // itself is never changed here.
  pkStream& Serialise(bool& v) override {
    char byte = v ? 1 : 0;
    return SerialiseData(&byte, 1);
  }
  pkStream& Serialise(void* buffer, int size) override { return SerialiseData(buffer, size); }
  // Seeking is refused, so a size that is known only later is filled in through Patch.
  bool Seek(int) override { return false; }
  int Tell() override { return static_cast<int>(m_out.size()); }
  // In input mode the buffer is filled with the magic and then appended as well. The one read thus
  // both satisfies the serialiser's constructor and puts "PAKL" at offset 0 of the output, which
  // is why the tests look for data from offset 4.
  pkStream& SerialiseData(void* buffer, int size) override {
    if (m_input) {
      static const char magic[4] = {'P', 'A', 'K', 'L'};
      for (int i = 0; i < size; ++i) static_cast<char*>(buffer)[i] = i < 4 ? magic[i] : 0;
    }
    m_out.append(static_cast<const char*>(buffer), static_cast<std::size_t>(size));
    return *this;
  }
  // Overwrites four bytes already in the output without changing its length, so at least four
  // bytes must exist from this offset on.
  void Patch(std::size_t at, std::int32_t value) { std::memcpy(&m_out[at], &value, sizeof value); }

 private:
  std::string m_out;
};

// Writes the binary form: block headers with patched sizes, strings and words as length and bytes.
class WritingSerialiser : public pkSerialiser {
 public:
  // The base constructor has to run while the stream is still in input mode, as it wants the
  // magic. Only then do the stream and the serialiser, which each have an input flag of their own,
  // change over to writing.
  explicit WritingSerialiser(MemoryOutputStream& out) : pkSerialiser(out), m_out(out) {
    out.StartWriting();
    m_input = false;
  }
  // A header is "~", the name, a zero byte, a byte telling whether an instance follows, the
  // instance string if there is one, and a four-byte size. A block "A" without instance starts 7E
  // 41 00 00, then the size.
  pkSerialiser& BeginBlock(const char* name, qorString* instance) override {
    std::string header = std::string("~") + name;
    header.push_back('\0');
    header.push_back(instance != nullptr ? 1 : 0);
    m_out.SerialiseData(header.data(), static_cast<int>(header.size()));
    if (instance != nullptr) StringData(*instance);
    // The offset is noted before the placeholder is written, so it points at the size field
    // itself. Keeping the offsets on a stack lets blocks nest.
    m_sizes.push_back(m_out.Bytes().size());
    int size = 0;
    m_out.Serialise(size);
    return *this;
  }
  pkSerialiser& BeginBlock(const qorString& name, qorString* instance) override {
    return BeginBlock(name.c_str(), instance);
  }
  // Closes the innermost open block and ignores the name. There must be an open block, since
  // back() on an empty vector is undefined.
  pkSerialiser& EndBlock(const char*) override {
    std::size_t at = m_sizes.back();
    m_sizes.pop_back();
    // The size is measured from the start of the size field and so includes its four bytes: an
    // empty block gets 4, one with ten bytes of content gets 14.
    m_out.Patch(at, static_cast<std::int32_t>(m_out.Bytes().size() - at));
    return *this;
  }
  pkSerialiser& EndBlock(const qorString& name) override { return EndBlock(name.c_str()); }
  // Four bytes of length, then the characters without a terminator. An empty string is just four
  // zero bytes.
  pkSerialiser& StringData(qorString& text) override {
    int length = static_cast<int>(text.size());
    m_out.Serialise(length);
    m_out.SerialiseData(text.data(), length);
    return *this;
  }
  pkSerialiser& Word(qorString& word) override { return StringData(word); }
  // Labels and line breaks leave no trace in the binary form, so an element may call them without
  // shifting any offset.
  pkSerialiser& TextLabel(const char*) override { return *this; }
  pkSerialiser& TextNewLine() override { return *this; }

 private:
  MemoryOutputStream& m_out;
  std::vector<std::size_t> m_sizes;
};

// Writes with the element, then reads the bytes back into a fresh element of the same type.
template <class Write>
std::string WriteBytes(Write write) {
  // The stream is declared outside the inner scope because the serialiser holds a reference to it.
  // The serialiser is gone before the bytes are copied out.
  MemoryOutputStream out;
  {
    WritingSerialiser serialiser(out);
    write(serialiser);
  }
  return out.Bytes();
}

// Copies instead of casting the pointer, because offsets such as 5 and 13 are not aligned for the
// types read there. The caller makes sure that the bytes exist.
template <class T>
T At(const std::string& bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

}  // namespace

TEST(DataWrite, SplineKeysGoOutInTimeOrder) {
  dbObject a, b, c;
  a.SetId(10);
  b.SetId(11);
  c.SetId(12);
  std::unique_ptr<dbData> data(dbDataFactory<dbData>::Make("Spline"));
  auto& spline = static_cast<dbSplineData&>(*data);
  // The keys are added out of order, with the time 2.0 twice and one key without an object, so
  // that sorting, ties and the null case all show in a single output.
  spline.AddData(2.0f, &a);
  spline.AddData(1.0f, &b);
  spline.AddData(2.0f, &c);
  spline.AddData(0.5f, nullptr);
  spline.SetText("curve");
  std::string bytes = WriteBytes([&](pkSerialiser& s) { spline.SerialiseDatabaseData(s); });
  // "PAKL", marker byte 0, count, then (time, id) per key.
  ASSERT_GE(bytes.size(), 9u + 4 * 6u);
  // The magic takes bytes 0 to 3, the marker byte 4 and the count bytes 5 to 8. Keys start at 9
  // and take six bytes each, so key 3 has its time at 27 and its id at 31.
  EXPECT_EQ(bytes[4], 0);
  EXPECT_EQ(At<int>(bytes, 5), 4);
  const float times[] = {0.5f, 1.0f, 2.0f, 2.0f};
  const std::uint16_t ids[] = {0, 11, 10, 12};  // equal times keep their order; no object writes 0
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(At<float>(bytes, 9 + 6 * i), times[i]) << i;
    EXPECT_EQ(At<std::uint16_t>(bytes, 13 + 6 * i), ids[i]) << i;
  }

  // What was written reads back, keys in the written order.
  pkBinaryMemoryInputStream in(bytes.data(), static_cast<int>(bytes.size()));
  // The constructor consumes the magic, which leaves the reader at the marker byte where the
  // element's data begins.
  pkSerialiser reader(in);
  std::unique_ptr<dbData> copy(dbDataFactory<dbData>::Make("Spline"));
  copy->SerialiseDatabaseData(reader);
  EXPECT_TRUE(reader.Good());
  auto& read = static_cast<dbSplineData&>(*copy);
  // The text comes after the keys, so it can only read back right if the keys were consumed to the
  // exact byte.
  EXPECT_EQ(read.GetText(), "curve");
  EXPECT_EQ(read.GetKey(3).id, 12);
  EXPECT_EQ(read.GetKey(1).time, 1.0f);
}

TEST(DataWrite, LinksWriteTheirTargetsId) {
  dbObject target;
  target.SetId(300);
  std::unique_ptr<dbData> none(dbDataFactory<dbData>::Make("Link"));
  none->SetDataLink(nullptr);
  EXPECT_EQ(WriteBytes([&](pkSerialiser& s) { none->SerialiseDatabaseData(s); }), std::string("PAKL\x01", 5))
      << "a link without target is only the default marker";

  std::unique_ptr<dbData> linked(dbDataFactory<dbData>::Make("Link"));
  linked->SetDataLink(&target);
  std::string bytes = WriteBytes([&](pkSerialiser& s) { linked->SerialiseDatabaseData(s); });
  // Four bytes of magic, one marker and a two-byte id make 7. The id 300 does not fit in one byte,
  // so a shortened id would be noticed.
  ASSERT_EQ(bytes.size(), 7u);
  EXPECT_EQ(At<std::uint16_t>(bytes, 5), 300);

  // Not default but without a target (its id found no object): written as 0.
  linked->SetDataLink(&target);
  // The database has no object 300, so resolving drops the target. The link still counts as not
  // default and keeps the seven-byte form instead of shrinking to five.
  dbDatabase empty;
  linked->Resolve(empty);
  bytes = WriteBytes([&](pkSerialiser& s) { linked->SerialiseDatabaseData(s); });
  ASSERT_EQ(bytes.size(), 7u);
  EXPECT_EQ(At<std::uint16_t>(bytes, 5), 0);
}

TEST(DataWrite, DictionaryTypeRoundTrip) {
  dbObject base;
  base.SetTypeName("Base");
  dbObject type;
  type.SetTypeName("Unit");
  dbData* health = dbDataFactory<dbData>::Make("Integer");
  health->SetLabel("Health");
  health->SetDataLong(-42);
  type.AddData(health);
  dbData* names = dbDataFactory<dbData>::Make("StringArray");
  names->SetLabel("Names");
  // Gives the list one entry before writing, so that the count of 0 after reading shows the entry
  // was left out and not merely absent from the start.
  names->InsertDataStringN(0, "dropped");
  type.AddData(names);
  type.SetParent(&base);
  std::string bytes = WriteBytes([&](pkSerialiser& s) { type.SerialiseDictionaryData(s, nullptr); });
  type.SetParent(nullptr);

  pkBinaryMemoryInputStream in(bytes.data(), static_cast<int>(bytes.size()));
  pkSerialiser reader(in);
  dbObject read;
  // Without a dictionary the parent name "Base" cannot be looked up. It still has to be consumed,
  // or the elements after it would be misread.
  read.SerialiseDictionaryData(reader, nullptr);
  EXPECT_TRUE(reader.Good());
  EXPECT_EQ(read.GetTypeName(), "Unit");
  EXPECT_EQ(read.GetParent(), nullptr) << "no dictionary defines Base";
  ASSERT_EQ(read.GetNumDataElements(), 2);
  EXPECT_EQ(read.GetData("Health")->GetDataLong(), -42);
  EXPECT_EQ(read.GetData("Names")->GetDataCountN(), 0) << "a dictionary holds no default list";
}

TEST(DataWrite, EmptyFilesOfTheProgram) {
  dbDatabase database;
  std::string written = WriteBytes([&](pkSerialiser& s) {
    // Both parts go into one stream and are read back in the same order. The second reads
    // correctly only if the first stops exactly at its end.
    database.SerialiseDictionaryInformation(s);
    database.SerialiseData(s, false);
  });
  pkBinaryMemoryInputStream in(written.data(), static_cast<int>(written.size()));
  pkSerialiser reader(in);
  dbDatabase read;
  EXPECT_TRUE(read.SerialiseDictionaryInformation(reader));
  EXPECT_TRUE(read.SerialiseData(reader, false));
  EXPECT_EQ(read.GetNumObjects(), 0);
  // Offset 4 is the first value after the magic. It is 3507 here and 3523 for the dictionary
  // written below, so the two outputs differ from their first number on.
  EXPECT_EQ(At<unsigned>(written, 4), 3507u);

  dbDictionary dictionary;
  written = WriteBytes([&](pkSerialiser& s) { dictionary.SerialiseData(s); });
  EXPECT_EQ(At<unsigned>(written, 4), 3523u);
}
