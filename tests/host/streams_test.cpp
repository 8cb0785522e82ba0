// Streams over memory: the line rules of TextInputStream (every kind of line end, a CR LF split
// across refills, long lines, EOF), ReadAll, TextOutputStream's delimiter, BinaryStream's byte
// orders, P-strings and short reads, the encoded values of InputStream with its bounded string
// reads, and the memory mechanisms' edges.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/file_classes.h"
#include "files/streams/input_stream.h"
#include "files/streams/memory_mechanisms.h"
#include "files/streams/streams.h"
#include "library/strings/string_routines.h"
#include "objects/accessors.h"
#include "tests/host/string_values.h"

using velt_test::Text;
using velt_test::take;

namespace {

// Checks the text and binary streams against bytes held in memory, so that no file on disk is
// needed. Readers run through a FilePtr over the bytes kept in data; writers fill a FileHandle
// that memory points to, and block() copies out what has arrived. Tests call block() before they
// close or unlock the writing stream. data and memory are shared: a new reader or writer replaces
// them, so one stream is finished before the next of its kind is made.
struct Streams : ::testing::Test {
  void SetUp() override {
    CreateApplicationClass();
    CreateFileClasses();
  }
  /* A text input stream over a copy of bytes. */
  TextInputStreamObject* reader(const std::string& bytes) {
    // Open is given a pointer into this copy, which outlives the caller's temporary string and
    // stays put until the next reader() or binaryReader().
    data = bytes;
    auto* view = new velt::FilePtr;
    view->Open(data.data(), int32_t(data.size()));
    return static_cast<TextInputStreamObject*>(newTextInputStream(view));
  }
  /* Every line until EOF. */
  std::vector<std::string> lines(const std::string& bytes) {
    TextInputStreamObject* in = reader(bytes);
    std::vector<std::string> out;
    // EOF is asked before each read, so empty text gives no line at all. The guard of 100 turns a
    // stream that stops advancing into a failed comparison instead of an endless loop.
    for (int guard = 0; !TextInputStreamEOF(in, 0) && guard < 100; ++guard) out.push_back(take(TextInputStreamReadLine(in)));
    RuntimeUnlockObject(in);
    return out;
  }
  /* A binary stream writing into memory; block() shows what it holds. */
  BinaryStreamObject* writer(bool littleEndian = false) {
    memory = new velt::FileHandle;
    auto* s = static_cast<BinaryStreamObject*>(newBinaryStream(memory));
    s->m_littleEndian = littleEndian;
    return s;
  }
  std::string block() const {
    velt::Handle h = memory->GetHandle();
    return h ? std::string(*h, size_t(memory->GetLength())) : std::string();
  }
  BinaryStreamObject* binaryReader(const std::string& bytes, bool littleEndian = false) {
    data = bytes;
    auto* view = new velt::FilePtr;
    view->Open(data.data(), int32_t(data.size()));
    auto* s = static_cast<BinaryStreamObject*>(newBinaryStream(view));
    s->m_littleEndian = littleEndian;
    return s;
  }

  std::string data;
  velt::FileHandle* memory = nullptr;
};

} // namespace

TEST_F(Streams, LineEndings) {
  std::string longLine(3000, 'x');
  // The CR is the last of the first 1,024 bytes and the LF opens the next block. If the CR were
  // forgotten in between, an empty line would appear before b.
  std::string split = std::string(1023, 'a') + "\r\n" + "b";  // CR is byte 1,024, LF byte 1,025
  std::string splitLone = std::string(1023, 'a') + "\r" + "b";
  // A line end closes the line before it and opens none by itself: "\r" holds one empty line, and
  // the last CR LF of the third case adds no fourth line.
  struct Case { std::string bytes; std::vector<std::string> lines; } cases[] = {
      {"a\r\nb", {"a", "b"}},
      {"a\n\rb", {"a", "", "b"}},  // LF CR ends two lines
      {"a\rb\nc\r\n", {"a", "b", "c"}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"\r", {""}},
      {"", {}},
      {longLine, {longLine}},
      {split, {std::string(1023, 'a'), "b"}},
      {splitLone, {std::string(1023, 'a'), "b"}},
      {std::string(1024, 'c') + "\n", {std::string(1024, 'c')}},
      {std::string(1023, 'd') + "\r", {std::string(1023, 'd')}},  // the CR is the last byte: nothing follows
  };
  for (const Case& c : cases) EXPECT_EQ(lines(c.bytes), c.lines) << c.bytes.substr(0, 20);
}

TEST_F(Streams, ReadAllAndClose) {
  TextInputStreamObject* in = reader("one\r\ntwo\r\n" + std::string(5000, 'z'));
  EXPECT_EQ(take(TextInputStreamReadLine(in)), "one");
  // ReadLine may have fetched more than its line, so ReadAll has to hand out those bytes as well:
  // 5 for "two" with its line end, then 5,000 z's.
  EXPECT_EQ(take(TextInputStreamReadAll(in)), "two\r\n" + std::string(5000, 'z'));
  EXPECT_TRUE(TextInputStreamEOF(in, 0));
  EXPECT_EQ(take(TextInputStreamReadLine(in)), "");
  TextInputStreamClose(in);
  EXPECT_FALSE(TextInputStreamEOF(in, 0));  // a closed text stream is not at its end
  EXPECT_EQ(take(TextInputStreamReadAll(in)), "");
  TextInputStreamClose(in);  // closing twice does nothing
  RuntimeUnlockObject(in);
}

TEST_F(Streams, WriteLineDelimiter) {
  memory = new velt::FileHandle;
  auto* out = static_cast<TextOutputStreamObject*>(newTextOutputStream(memory));
  TextOutputStreamWriteLine(out, *Text("a"));
  TextOutputStreamWriteLine(out, nullptr);
  stringSetter(out, kDelimiterOffset, *Text("\n"));
  TextOutputStreamWriteLine(out, *Text("b"));
  TextOutputStreamWrite(out, *Text("c"));
  // Null text writes just the delimiter, so the second line is a bare CR LF. The new delimiter
  // holds from the next WriteLine on, and Write adds none after c.
  EXPECT_EQ(block(), "a\r\n\r\nb\nc");
  TextOutputStreamClose(out);
  EXPECT_EQ(out->mLastError, 0);
  TextOutputStreamWriteLine(out, *Text("after close"));  // nothing happens
  RuntimeUnlockObject(out);
}

TEST_F(Streams, BinaryByteOrders) {
  BinaryStreamObject* big = writer();
  BinaryStreamWriteShort(big, 258);
  BinaryStreamWriteLong(big, 0x01020304);
  BinaryStreamWriteByte(big, 0x1FF);
  EXPECT_EQ(block(), std::string("\x01\x02\x01\x02\x03\x04\xFF", 7));
  RuntimeUnlockObject(big);
  BinaryStreamObject* little = writer(true);
  BinaryStreamWriteShort(little, 258);
  BinaryStreamWriteLong(little, 0x01020304);
  EXPECT_EQ(block(), std::string("\x02\x01\x04\x03\x02\x01", 6));
  RuntimeUnlockObject(little);

  BinaryStreamObject* in = binaryReader(std::string("\xFF\xFE\xFE\xFF\x80\x00\x00\x00", 8));
  EXPECT_EQ(BinaryStreamReadShort(in), -2);
  // FF FE with the high byte first and FE FF with the low byte first are both 0xFFFE, which is -2
  // in 16 signed bits. The order can change in the middle of a stream.
  in->m_littleEndian = 1;
  EXPECT_EQ(BinaryStreamReadShort(in), -2);
  EXPECT_EQ(BinaryStreamReadLong(in), 0x80);
  EXPECT_TRUE(BinaryStreamEOF(in, 0));
  RuntimeUnlockObject(in);
}

TEST_F(Streams, BinaryFloatsRoundTrip) {
  for (bool littleEndian : {false, true}) {
    BinaryStreamObject* out = writer(littleEndian);
    BinaryStreamWriteFloat(out, 1.5);
    BinaryStreamWriteDouble(out, -2.25e100);
    std::string bytes = block();
    RuntimeUnlockObject(out);
    // 1.5 is 0x3FC00000 as a 4-byte float. It has an exact float form, so it can be compared for
    // equality after the round trip.
    EXPECT_EQ(bytes.substr(0, 4), littleEndian ? std::string("\x00\x00\xC0\x3F", 4) : std::string("\x3F\xC0\x00\x00", 4));
    BinaryStreamObject* in = binaryReader(bytes, littleEndian);
    EXPECT_EQ(BinaryStreamReadFloat(in), 1.5);
    EXPECT_EQ(BinaryStreamReadDouble(in), -2.25e100);
    EXPECT_EQ(BinaryStreamReadDouble(in), 0.0);  // nothing left
    RuntimeUnlockObject(in);
  }
}

TEST_F(Streams, BinaryStringsAndShortReads) {
  BinaryStreamObject* out = writer();
  BinaryStreamWritePString(out, *Text(std::string(300, 'p')));
  BinaryStreamWritePString(out, nullptr);
  BinaryStreamWrite(out, nullptr);
  BinaryStreamWrite(out, *Text("raw"));
  // One length byte holds at most 255, so 300 characters are cut to 255. Null makes a P-string of
  // length 0, a single zero byte, while Write of null adds nothing.
  EXPECT_EQ(block(), "\xFF" + std::string(255, 'p') + std::string(1, '\0') + "raw");
  RuntimeUnlockObject(out);

  BinaryStreamObject* in = binaryReader(std::string("\x05" "abc", 4));
  EXPECT_EQ(take(BinaryStreamReadPString(in)), "");  // 5 announced, 3 arrive (and are consumed)
  EXPECT_EQ(BinaryStreamGetPosition(in, 0), 4);
  EXPECT_EQ(take(BinaryStreamReadPString(in)), "");  // at the end
  RuntimeUnlockObject(in);

  in = binaryReader(std::string("\x00\x00\x07", 3));
  EXPECT_EQ(BinaryStreamReadLong(in), 0);  // 3 bytes left
  BinaryStreamSetPosition(in, 0, 0);
  EXPECT_EQ(take(BinaryStreamRead(in, 0x7FFFFFFF)), std::string("\x00\x00\x07", 3));  // no more than is left
  EXPECT_EQ(take(BinaryStreamRead(in, 5)), "");
  EXPECT_EQ(take(BinaryStreamRead(in, -1)), "");
  BinaryStreamClose(in);
  EXPECT_TRUE(BinaryStreamEOF(in, 0));  // a closed binary stream is at its end
  EXPECT_EQ(BinaryStreamReadByte(in), 0);
  EXPECT_EQ(BinaryStreamGetLength(in, 0), 0);
  RuntimeUnlockObject(in);
}

TEST_F(Streams, EncodedValuesThroughAMechanism) {
  velt::FileHandle memory;
  for (int32_t v : {0, 4, -5, 73, INT32_MIN, INT32_MAX}) memory.WriteEncodedInt(v);
  // 1 + 3 + 1 + 5 = 10 bytes. The literals are split because the hex escape would otherwise take
  // in the letters a, b and c as digits.
  ASSERT_TRUE(memory.WriteData("\x03" "abc" "\x0A" "short", 10));
  memory.SeekFromStart(0);
  velt::InputStream in(&memory);
  for (int32_t v : {0, 4, -5, 73, INT32_MIN, INT32_MAX}) {
    // Starts at 1 so that reading the value 0 shows that the variable was really set.
    int32_t back = 1;
    ASSERT_TRUE(in.ReadEncodedInt(back));
    EXPECT_EQ(back, v);
  }
  std::string text;
  EXPECT_TRUE(in.ReadEncodedString(text));
  EXPECT_EQ(text, "abc");
  int64_t before = memory.GetPosition();
  EXPECT_FALSE(in.ReadEncodedString(text));  // 10 announced, 5 left: refused before reading
  EXPECT_EQ(text, "");
  // The length byte is consumed, the 5 bytes behind it are not.
  EXPECT_EQ(memory.GetPosition(), before + 1);
  std::string bytes(*memory.GetHandle(), 4);
  EXPECT_EQ(bytes, std::string("\x00\x04\x45\x89", 4));  // 0, 4, -5, then 73's first byte
}

TEST_F(Streams, MemoryMechanismEdges) {
  velt::FileHandle memory;
  char b[4];
  uint32_t got = 9;
  EXPECT_FALSE(memory.ReadData(b, 1, &got));  // reading at the end fails
  EXPECT_TRUE(memory.ReadData(b, 0, &got));   // a count of 0 never does
  ASSERT_TRUE(memory.WriteLong(0x04030201));
  EXPECT_TRUE(memory.SeekFromStart(100));
  EXPECT_EQ(memory.GetPosition(), 4);  // clamped to the length
  EXPECT_TRUE(memory.SetLength(2));
  EXPECT_EQ(memory.GetPosition(), 2);
  // A negative offset ends at 0, so ReadShort gets the first two bytes, 01 02, low byte first.
  memory.SeekFromStart(-5);
  int16_t s = 0;
  EXPECT_TRUE(memory.ReadShort(s));
  EXPECT_EQ(s, 0x0201);
  EXPECT_TRUE(memory.IsEOF());
  ASSERT_TRUE(memory.WriteLine("x"));
  EXPECT_EQ(std::string(*memory.GetHandle(), 4), std::string("\x01\x02x\r", 4));
  EXPECT_TRUE(memory.Close());

  velt::FilePtr view;
  view.Open("abc", 3);
  // A partial read succeeds and reports 3 of 4 bytes; the read that failed above had nothing left
  // at all.
  EXPECT_TRUE(view.ReadData(b, 4, &got));
  EXPECT_EQ(got, 3u);
  EXPECT_TRUE(view.IsEOF());
}
