// Reading an exact number of bytes from a stream.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/OrnClasses/ReadBytes.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/streams/Stream.h"
#include "support/TestRaised.h"

namespace {

using Rtl::Bytes;

TEST(ReadBytes, ReadsExactlyCountBytes) {
  auto stream = std::make_unique<Rtl::TMemoryStream>();
  stream->WriteBuffer("abcdef", 6);
  stream->SetPosition(0);
  // The buffer is larger than the first count, so the count alone decides how much is read.
  Bytes buffer(8, 0);
  Orn::ReadBytes(*stream, buffer, 4);
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 4), "abcd");
  // Zero and negative counts are no error and leave the position at 4.
  Orn::ReadBytes(*stream, buffer, 0);
  Orn::ReadBytes(*stream, buffer, -3);
  EXPECT_EQ(stream->Position(), 4);
  // Nine bytes exceed the buffer of eight and also the two left in the stream; the buffer is what
  // gets reported.
  EXPECT_EQ(OrnTest::Raised<>([&] { Orn::ReadBytes(*stream, buffer, 9); }).ClassAndMessage(),
            L"Exception: Internal Error: Insufficient buffer.");
  // Two bytes are left, and a short read raises.
  EXPECT_EQ(OrnTest::RaisedMessage<Rtl::EReadError>([&] { Orn::ReadBytes(*stream, buffer, 3); }),
            L"Stream read error");
}

}  // namespace
