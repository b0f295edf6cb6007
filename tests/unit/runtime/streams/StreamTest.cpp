// The memory stream and the buffer reads of every stream.
#include <gtest/gtest.h>

#include <string>

#include "runtime/errors/Exceptions.h"
#include "runtime/streams/Stream.h"
#include "support/TestRaised.h"

namespace {

using Rtl::TSeekOrigin;

TEST(MemoryStream, ReadsWritesAndSeeks) {
  Rtl::TMemoryStream stream;
  stream.WriteBuffer("hello world", 11);
  EXPECT_EQ(stream.Size(), 11);
  EXPECT_EQ(stream.Position(), 11);
  // Five back from the end of 11 is position 6, so a read of 8 gets just the 5 bytes of "world".
  stream.Seek(-5, TSeekOrigin::soEnd);
  char buffer[8] = {};
  EXPECT_EQ(stream.Read(buffer, 8), 5);
  EXPECT_EQ(std::string(buffer, 5), "world");
  // At the end a plain Read returns 0 and does not raise.
  EXPECT_EQ(stream.Read(buffer, 8), 0);
  stream.SetPosition(6);
  // Overwrites one byte in place and leaves the position at 7.
  stream.WriteBuffer("W", 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.Memory()), 11), "hello World");
  stream.SetSize(5);
  // Position 7 lay beyond the new size of 5 and was pulled back to it.
  EXPECT_EQ(stream.Position(), 5);
}

TEST(StreamBuffers, ShortReadRaisesStreamReadError) {
  Rtl::TMemoryStream stream;
  stream.WriteBuffer("abc", 3);
  stream.SetPosition(0);
  char buffer[4];
  const OrnTest::Raised<Rtl::EReadError> raised([&] { stream.ReadBuffer(buffer, 4); });
  EXPECT_EQ(raised.Message(), L"Stream read error");
}

}  // namespace
