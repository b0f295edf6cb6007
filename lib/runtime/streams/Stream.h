// The class library's byte streams: the abstract stream with its exact-count
// helpers, the stream errors, and a stream held in memory.
#pragma once

#include <cstdint>

#include "runtime/Types.h"
#include "runtime/errors/Exceptions.h"

namespace Rtl {

RTL_EXCEPTION_CLASS(EStreamError, Exception);
RTL_EXCEPTION_CLASS(EFileStreamError, EStreamError);
RTL_EXCEPTION_CLASS(EFCreateError, EFileStreamError);
RTL_EXCEPTION_CLASS(EFOpenError, EFileStreamError);
RTL_EXCEPTION_CLASS(EFilerError, EStreamError);
RTL_EXCEPTION_CLASS(EReadError, EFilerError);
RTL_EXCEPTION_CLASS(EWriteError, EFilerError);

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
 public:
  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;
  virtual ~TStream() = default;

  // Reads up to count bytes; answers how many came (0 at the end).
  virtual int Read(void* buffer, int count) = 0;
  // Writes up to count bytes; answers how many were taken.
  virtual int Write(const void* buffer, int count) = 0;
  // Moves the position; answers the new position.
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;

  std::int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(std::int64_t position) { Seek(position, TSeekOrigin::soBeginning); }
  virtual std::int64_t Size();
  virtual void SetSize(std::int64_t size) = 0;

  // Exactly count bytes, or EReadError "Stream read error".
  void ReadBuffer(void* buffer, int count);
  // Exactly count bytes, or EWriteError "Stream write error".
  void WriteBuffer(const void* buffer, int count);
};

// A stream in a growable block of memory.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;

  int Read(void* buffer, int count) override;
  int Write(const void* buffer, int count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() override { return static_cast<std::int64_t>(FData.size()); }
  void SetSize(std::int64_t size) override;

  const std::uint8_t* Memory() const noexcept { return FData.data(); }
  void Clear() noexcept;

 private:
  Bytes FData;
  std::int64_t FPosition = 0;
};

}  // namespace Rtl
