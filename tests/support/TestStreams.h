// In-memory streams holding given bytes, for the readers under test.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "runtime/streams/Stream.h"

namespace OrnTest {

// A memory stream with the bytes, positioned at position.
inline std::unique_ptr<Rtl::TMemoryStream> StreamOf(std::string_view bytes, std::int64_t position = 0) {
  auto stream = std::make_unique<Rtl::TMemoryStream>();
  if (!bytes.empty()) stream->WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
  stream->SetPosition(position);
  return stream;
}

}  // namespace OrnTest
