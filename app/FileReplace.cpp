#include "FileReplace.h"

#include "FileReplaceLeftovers.h"
#include "HostFileMode.h"
#include "core/OrnSysUtils/LongPath.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/streams/HandleStream.h"
#include "runtime/text/Format.h"

namespace Launcher {

using Rtl::String;

namespace {

constexpr wchar_t kExtendedPrefix[] = L"\\\\?\\";

// A path as the user reads it in a message: without the extended-length
// prefix that final paths carry.
String ShownPath(const String& path) {
  const String full = Orn::ExpandFileNameLong(path);
  return full.starts_with(kExtendedPrefix) && !full.starts_with(L"\\\\?\\UNC\\") ? full.substr(4) : full;
}

[[noreturn]] void RaiseCreateError(const String& path, DWORD error) {
  throw Rtl::MakeFileCreateError(ShownPath(path), error);
}

// Another program's handle (a reader, a move or delete under way) is a
// passing state: the step is tried again for about a second before its
// refusal counts. Wine answers "access denied" while a file is being moved
// or deleted.
constexpr int kBusyTries = 20;
constexpr DWORD kBusyPauseMs = 50;
// A folder that takes no new file refuses every time; a busy one once.
constexpr int kRefusalsOfAFolder = 2;

bool IsPassingRefusal(DWORD error) noexcept {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
}

// The temporary file, open for writing; removed again unless it was moved
// into place. It stays open until after the move: a later run's clean-up of
// leftovers, which opens without sharing, cannot take it meanwhile.
class TTemporaryFile {
 public:
  // With inPlacePossible, null when the folder refuses new files (access
  // denied): the existing file may still be writable. Any other failure
  // raises, naming the temporary file.
  static std::unique_ptr<TTemporaryFile> CreateBeside(const String& target, bool inPlacePossible) {
    // A name of this process that no earlier run left behind.
    int refusals = 0;
    for (unsigned attempt = 0; attempt < 1000;) {
      const String path = TemporaryFileName(target, attempt);
      Rtl::UniqueHandle handle(::CreateFileW(Orn::LongFileName(path, /*resolveLink=*/false).c_str(), GENERIC_WRITE,
                                             FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                             nullptr));
      if (handle) return std::unique_ptr<TTemporaryFile>(new TTemporaryFile(target, path, std::move(handle)));
      const DWORD error = ::GetLastError();
      if (error == ERROR_ACCESS_DENIED) {
        // Refused again after a pause: the folder takes no new file.
        if (++refusals < kRefusalsOfAFolder) {
          ::Sleep(kBusyPauseMs);
          continue;
        }
        if (inPlacePossible) return nullptr;
      }
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) RaiseCreateError(path, error);
      ++attempt;
    }
    RaiseCreateError(TemporaryFileName(target, 999), ERROR_FILE_EXISTS);
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;
  ~TTemporaryFile() {
    FHandle.reset();
    if (!FMoved) Orn::DeleteFileLong(FPath);
  }

  const String& Path() const noexcept { return FPath; }
  HANDLE Handle() const noexcept { return FHandle.get(); }

  void Flush() {
    if (!::FlushFileBuffers(FHandle.get())) {
      const DWORD error = ::GetLastError();
      Rtl::RaiseLastOSError(error);
    }
  }

  // A failed move names the file it was to replace.
  void MoveOverTarget() {
    const String from = Orn::LongFileName(FPath, false);
    const String to = Orn::LongFileName(FTarget, false);
    for (int attempt = 1;; ++attempt) {
      if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) break;
      const DWORD error = ::GetLastError();
      if (attempt == kBusyTries || !IsPassingRefusal(error)) RaiseCreateError(FTarget, error);
      ::Sleep(kBusyPauseMs);
    }
    FMoved = true;
  }

 private:
  TTemporaryFile(const String& target, const String& path, Rtl::UniqueHandle handle)
      : FTarget(target), FPath(path), FHandle(std::move(handle)) {}

  String FTarget;
  String FPath;
  Rtl::UniqueHandle FHandle;
  bool FMoved = false;
};

// The file must be writable, as it would have to be to be written in place:
// a move replaces any file that its folder lets go. The read-only attribute is
// checked by itself because Wine, run as root, opens and even replaces a
// read-only file (Windows refuses). A file that does not exist yet is fine.
void CheckWritable(const String& target, const String& givenPath) {
  const DWORD attributes = Orn::FileGetAttrLong(target, false);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    RaiseCreateError(givenPath, ERROR_ACCESS_DENIED);
  for (int attempt = 1;; ++attempt) {
    const Rtl::UniqueHandle file = Orn::FileOpenLong(target, Rtl::fmOpenWrite | Rtl::fmShareDenyNone);
    if (file) return;
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return;
    if (attempt == kBusyTries || !IsPassingRefusal(error)) RaiseCreateError(givenPath, error);
    ::Sleep(kBusyPauseMs);
  }
}

// The file that is to be replaced. Where the path is a link (or lies in a
// linked folder), that is the file the link names: moving the new file over
// the link itself would turn the link into a plain file and leave its target
// as it was. Wine shows a host link to a file as the target itself, without
// a reparse point, so every path is resolved. A path that does not exist (yet)
// stands as given.
String ReplacedFile(const String& path) {
  String finalPath = Orn::FinalPathNameLong(path);
  return finalPath.empty() ? path : finalPath;
}

void SaveTo(Orn::TOrnStringList& list, Rtl::THandleStream& file, const Rtl::TEncoding* encoding,
            const TSaveStreamWrapper& wrapStream) {
  std::unique_ptr<Rtl::TStream> wrapped = wrapStream ? wrapStream(file) : nullptr;
  list.SaveToStream(wrapped ? *wrapped : file, encoding);
}

// For a folder that takes no new file: the whole new text over the old one,
// then the end cut where the new text ends, flushed, and the size checked.
// A failure in between leaves the file partly written.
void SaveInPlace(Orn::TOrnStringList& list, const String& target, const String& givenPath,
                 const Rtl::TEncoding* encoding, const TSaveStreamWrapper& wrapStream) {
  const Rtl::UniqueHandle handle = Orn::FileOpenLong(target, Rtl::fmOpenWrite | Rtl::fmShareDenyWrite);
  if (!handle) {
    const DWORD error = ::GetLastError();
    RaiseCreateError(givenPath, error);
  }
  Rtl::THandleStream file(handle.get());
  SaveTo(list, file, encoding, wrapStream);
  const std::int64_t written = file.Position();
  file.SetSize(written);
  if (!::FlushFileBuffers(handle.get())) {
    const DWORD error = ::GetLastError();
    Rtl::RaiseLastOSError(error);
  }
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(handle.get(), &size)) {
    const DWORD error = ::GetLastError();
    Rtl::RaiseLastOSError(error);
  }
  if (size.QuadPart != written) RaiseCreateError(givenPath, ERROR_WRITE_FAULT);
}

}  // namespace

void SaveReplacingFile(Orn::TOrnStringList& list, const String& path, const Rtl::TEncoding* encoding,
                       const TSaveStreamWrapper& wrapStream) {
  const String target = ReplacedFile(path);
  CheckWritable(target, path);
  const bool targetExists = Orn::FileExistsLong(target, /*followLink=*/true);
  const std::unique_ptr<TTemporaryFile> temporary = TTemporaryFile::CreateBeside(target, targetExists);
  if (!temporary) {
    SaveInPlace(list, target, path, encoding, wrapStream);
    return;
  }
  {
    Rtl::THandleStream file(temporary->Handle());
    SaveTo(list, file, encoding, wrapStream);
  }
  temporary->Flush();
  if (targetExists) CopyHostMode(target, temporary->Path());
  temporary->MoveOverTarget();
}

}  // namespace Launcher
