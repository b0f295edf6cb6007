/*
 * Builds exact-count transfers and a size query on the virtual Read, Write and Seek, and
 * implements those over a block of memory. The memory stream's Seek accepts positions outside the
 * data, so Read and Write check the position themselves.
 */
#include "Stream.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Rtl {

std::int64_t TStream::Size() {
  // The size is found by moving to the end, so the old position is kept and put back.
  const std::int64_t position = Seek(0, TSeekOrigin::soCurrent);
  const std::int64_t size = Seek(0, TSeekOrigin::soEnd);
  Seek(position, TSeekOrigin::soBeginning);
  return size;
}

void TStream::ReadBuffer(void* buffer, int count) {
  int total = 0;
  while (total < count) {
    // A short read is continued: if 4 of 10 bytes came, the next call asks for 6 at offset 4.
    const int got = Read(static_cast<std::uint8_t*>(buffer) + total, count - total);
    // No progress must end the loop, or it would spin forever at the end of the data.
    if (got <= 0) throw EReadError(L"Stream read error");
    total += got;
  }
}

void TStream::WriteBuffer(const void* buffer, int count) {
  int total = 0;
  while (total < count) {
    const int written = Write(static_cast<const std::uint8_t*>(buffer) + total, count - total);
    if (written <= 0) throw EWriteError(L"Stream write error");
    total += written;
  }
}

int TMemoryStream::Read(void* buffer, int count) {
  const std::int64_t size = Size();
  if (count <= 0 || FPosition < 0 || FPosition >= size) return 0;
  const int got = static_cast<int>(std::min<std::int64_t>(count, size - FPosition));
  std::memcpy(buffer, FData.data() + FPosition, static_cast<std::size_t>(got));
  FPosition += got;
  return got;
}

int TMemoryStream::Write(const void* buffer, int count) {
  if (count <= 0 || FPosition < 0) return 0;
  const std::int64_t end = FPosition + count;
  // Writing 3 bytes at position 10 of a 4-byte stream grows it to 13.
  if (end > Size()) SetSize(end);
  std::memcpy(FData.data() + FPosition, buffer, static_cast<std::size_t>(count));
  FPosition = end;
  return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  switch (origin) {
    case TSeekOrigin::soBeginning: FPosition = offset; break;
    case TSeekOrigin::soCurrent: FPosition += offset; break;
    case TSeekOrigin::soEnd: FPosition = Size() + offset; break;
  }
  return FPosition;
}

void TMemoryStream::SetSize(std::int64_t size) {
  if (size < 0 || static_cast<std::uint64_t>(size) > std::numeric_limits<std::size_t>::max()) RaiseRangeError();
  FData.resize(static_cast<std::size_t>(size));
  // Shrinking pulls the position back to the new end.
  if (FPosition > size) FPosition = size;
}

void TMemoryStream::Clear() noexcept {
  FData.clear();
  FPosition = 0;
}

}  // namespace Rtl
