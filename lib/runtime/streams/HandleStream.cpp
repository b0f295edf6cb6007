/*
 * Translates the class library's file modes into CreateFileW arguments and wraps the resulting
 * handles in streams. A file stream first gets its handle from OpenOrCreateFile, which throws on
 * failure, and then hands it to the handle stream part for reading, writing and seeking. Failed
 * system calls have their error code read at once, before other work can replace it.
 */
#include "HandleStream.h"

#include "runtime/text/Format.h"
#include "runtime/win32/Win32Text.h"

namespace Rtl {

namespace {

// Indexed by the sharing bits moved down by four: fmShareDenyWrite, 0x0020, gives 2 and so
// FILE_SHARE_READ. Entries 0 and 1 both share nothing.
constexpr DWORD kShareModes[] = {0, 0, FILE_SHARE_READ, FILE_SHARE_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE};

bool ShareModeOf(std::uint16_t mode, DWORD& share) noexcept {
  const unsigned index = (mode & 0xF0u) >> 4;
  // 0x0050 gives 5, one past the table, and is refused.
  if (index >= std::size(kShareModes)) return false;
  share = kShareModes[index];
  return true;
}

// A mode the file functions refuse: nothing is called, and the error says why.
UniqueHandle InvalidMode() noexcept {
  ::SetLastError(ERROR_INVALID_PARAMETER);
  return UniqueHandle(INVALID_HANDLE_VALUE);
}

}  // namespace

bool OpenModeToAccess(std::uint16_t mode, DWORD& access, DWORD& share) noexcept {
  static constexpr DWORD kAccess[] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE};
  const unsigned accessIndex = mode & 3u;
  // The two access bits can hold 3, for which the table has no entry.
  if (accessIndex >= std::size(kAccess)) return false;
  access = kAccess[accessIndex];
  return ShareModeOf(mode, share);
}

UniqueHandle FileOpen(const String& path, std::uint16_t mode) {
  DWORD access = 0;
  DWORD share = 0;
  if (!OpenModeToAccess(mode, access, share)) return InvalidMode();
  return UniqueHandle(
      ::CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

UniqueHandle FileCreate(const String& path, std::uint16_t createMode) {
  DWORD share = 0;
  if (!ShareModeOf(createMode, share)) return InvalidMode();
  // CREATE_ALWAYS empties an existing file, while CREATE_NEW fails on it and leaves its content
  // alone.
  const DWORD disposition = (createMode & fmCreateNew) ? CREATE_NEW : CREATE_ALWAYS;
  return UniqueHandle(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, disposition,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
}

UniqueHandle OpenOrCreateFile(const String& path, std::uint16_t mode) {
  if ((mode & fmCreate) == fmCreate) {
    std::uint16_t createMode = mode & 0xFF;
    // A mode of 0xFFFF leaves 0xFF here, whose sharing bits give 15 and would be refused by
    // FileCreate. Plain fmCreate leaves 0 and needs no change.
    if (createMode == 0xFF) createMode = fmShareExclusive;
    UniqueHandle handle = FileCreate(path, createMode);
    if (!handle) {
      // Saved before ExpandFileName, whose own system call may overwrite the thread's last error.
      const DWORD error = ::GetLastError();
      throw MakeFileCreateError(ExpandFileName(path), error);
    }
    return handle;
  }
  UniqueHandle handle = FileOpen(path, mode);
  if (!handle) {
    const DWORD error = ::GetLastError();
    throw MakeFileOpenError(ExpandFileName(path), error);
  }
  return handle;
}

String ExpandFileName(const String& path) {
  String full;
  if (!TryFullPathName(path, full) || full.empty()) return path;
  return full;
}

int THandleStream::Read(void* buffer, int count) {
  if (count <= 0) return 0;
  DWORD got = 0;
  if (!::ReadFile(FHandle, buffer, static_cast<DWORD>(count), &got, nullptr)) {
    const DWORD error = ::GetLastError();
    // The writing end of a pipe was closed, so this counts as the end of the data and not as a
    // failure.
    if (error == ERROR_BROKEN_PIPE) return 0;
    RaiseLastOSError(error);
  }
  return static_cast<int>(got);
}

int THandleStream::Write(const void* buffer, int count) {
  if (count <= 0) return 0;
  DWORD written = 0;
  if (!::WriteFile(FHandle, buffer, static_cast<DWORD>(count), &written, nullptr)) {
    const DWORD error = ::GetLastError();
    RaiseLastOSError(error);
  }
  return static_cast<int>(written);
}

std::int64_t THandleStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  // The order must match TSeekOrigin, whose value is the index.
  static constexpr DWORD kMethods[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  LARGE_INTEGER position{};
  if (!::SetFilePointerEx(FHandle, distance, &position, kMethods[static_cast<int>(origin)])) {
    const DWORD error = ::GetLastError();
    RaiseLastOSError(error);
  }
  return position.QuadPart;
}

void THandleStream::SetSize(std::int64_t size) {
  // SetEndOfFile cuts or extends the file at the current position, so the seek must come first.
  // The position stays at the new end afterwards.
  Seek(size, TSeekOrigin::soBeginning);
  if (!::SetEndOfFile(FHandle)) {
    const DWORD error = ::GetLastError();
    RaiseLastOSError(error);
  }
}

TFileStream::TFileStream(const String& fileName, std::uint16_t mode, std::uint32_t /*rights*/)
    : TFileStream(OpenOrCreateFile(fileName, mode), fileName) {}

// The base class is initialised first, so it copies the raw handle before the move empties the
// parameter. The base only borrows it; FOwnedHandle closes it.
TFileStream::TFileStream(UniqueHandle handle, String fileName) noexcept
    : THandleStream(handle.get()), FOwnedHandle(std::move(handle)), FFileName(std::move(fileName)) {}

EFOpenError MakeFileOpenError(const String& fullPath, DWORD errorCode) {
  return EFOpenError(Format(L"Cannot open file \"%s\". %s", {fullPath, SysErrorMessage(errorCode)}));
}

EFCreateError MakeFileCreateError(const String& fullPath, DWORD errorCode) {
  return EFCreateError(Format(L"Cannot create file \"%s\". %s", {fullPath, SysErrorMessage(errorCode)}));
}

}  // namespace Rtl
