// Streams over operating-system handles: the handle stream (does not own its
// handle) and the class library's file stream (owns the file it opened).
#pragma once

#include <cstdint>

#include "Stream.h"
#include "runtime/Types.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/WinApi.h"

namespace Rtl {

// Open modes: bits 0-1 access, bits 4-7 sharing. A high byte of 0xFF asks
// the file stream for a new file; its low byte then holds the create mode.
inline constexpr std::uint16_t fmOpenRead = 0x0000;
inline constexpr std::uint16_t fmOpenWrite = 0x0001;
inline constexpr std::uint16_t fmOpenReadWrite = 0x0002;
inline constexpr std::uint16_t fmShareCompat = 0x0000;
inline constexpr std::uint16_t fmShareExclusive = 0x0010;
inline constexpr std::uint16_t fmShareDenyWrite = 0x0020;
inline constexpr std::uint16_t fmShareDenyRead = 0x0030;
inline constexpr std::uint16_t fmShareDenyNone = 0x0040;
inline constexpr std::uint16_t fmCreate = 0xFF00;
// Create-mode bit: fail when the file exists already.
inline constexpr std::uint16_t fmCreateNew = 0x0004;

// CreateFileW's access and sharing for an open mode; false for a mode whose
// access is 3 or whose sharing is above fmShareDenyNone.
bool OpenModeToAccess(std::uint16_t mode, DWORD& access, DWORD& share) noexcept;

// Opens an existing file by the path as given, with the access and sharing of
// the open mode. An invalid handle on failure (see GetLastError); an invalid
// mode calls nothing and sets ERROR_INVALID_PARAMETER.
UniqueHandle FileOpen(const String& path, std::uint16_t mode);

// Creates a file for reading and writing, or truncates an existing one, with
// the sharing of the create mode; with fmCreateNew an existing file fails.
// An invalid handle on failure (see GetLastError); sharing above
// fmShareDenyNone calls nothing and sets ERROR_INVALID_PARAMETER.
UniqueHandle FileCreate(const String& path, std::uint16_t createMode);

// How the file streams open their file: with fmCreate (high byte 0xFF) the
// low byte is the create mode (0xFF meaning share nothing), otherwise the
// whole is the open mode. Failures raise EFCreateError or EFOpenError with
// the full path and the system's text for the error.
UniqueHandle OpenOrCreateFile(const String& path, std::uint16_t mode);

// The full path (GetFullPathNameW); the path as given when it cannot be expanded.
String ExpandFileName(const String& path);

// Reads, writes and seeks a handle it does not own. A failed ReadFile or
// WriteFile raises EOSError with the system's code (a broken pipe reads as
// the end of the data).
class THandleStream : public TStream {
 public:
  explicit THandleStream(HANDLE handle) noexcept : FHandle(handle) {}

  int Read(void* buffer, int count) override;
  int Write(const void* buffer, int count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  void SetSize(std::int64_t size) override;

  HANDLE Handle() const noexcept { return FHandle; }

 private:
  HANDLE FHandle;
};

// Opens (or, with fmCreate, creates) a file by the path as given and closes
// it when destroyed. Failures raise EFOpenError "Cannot open file \"%s\". %s"
// or EFCreateError "Cannot create file \"%s\". %s" with the full path and the
// system's text for the error.
class TFileStream : public THandleStream {
 public:
  TFileStream(const String& fileName, std::uint16_t mode) : TFileStream(fileName, mode, 0) {}
  TFileStream(const String& fileName, std::uint16_t mode, std::uint32_t rights);

  const String& FileName() const noexcept { return FFileName; }

 protected:
  // For streams that open their file their own way: takes the open handle.
  TFileStream(UniqueHandle handle, String fileName) noexcept;

 private:
  UniqueHandle FOwnedHandle;
  String FFileName;
};

// The two messages of the file stream, filled with a path and an error code.
EFOpenError MakeFileOpenError(const String& fullPath, DWORD errorCode);
EFCreateError MakeFileCreateError(const String& fullPath, DWORD errorCode);

}  // namespace Rtl
