// Reading an exact number of bytes from a stream.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/OrnClasses/ReadBytes.h"
#include "runtime/Exceptions.h"
#include "runtime/Stream.h"

namespace {

using Rtl::Bytes;

TEST(ReadBytes, ReadsExactlyCountBytes) {
  auto stream = std::make_unique<Rtl::TMemoryStream>();
  stream->WriteBuffer("abcdef", 6);
  stream->SetPosition(0);
  Bytes buffer(8, 0);
  Orn::ReadBytes(*stream, buffer, 4);
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 4), "abcd");
  Orn::ReadBytes(*stream, buffer, 0);
  Orn::ReadBytes(*stream, buffer, -3);
  EXPECT_EQ(stream->Position(), 4);
  try {
    Orn::ReadBytes(*stream, buffer, 9);
    FAIL() << "no exception";
  } catch (const Rtl::Exception& e) {
    EXPECT_STREQ(e.ClassName(), L"Exception");
    EXPECT_EQ(e.Message(), L"Internal Error: Insufficient buffer.");
  }
  try {
    Orn::ReadBytes(*stream, buffer, 3);
    FAIL() << "no exception";
  } catch (const Rtl::EReadError& e) {
    EXPECT_EQ(e.Message(), L"Stream read error");
  }
}

}  // namespace
