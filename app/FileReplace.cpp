#include "FileReplace.h"

#include "core/OrnSysUtils/LongPath.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/HandleStream.h"

namespace Launcher {

using Rtl::String;

namespace {

// The temporary file, open for writing; removed again unless it was moved
// into place. Errors name the path the caller gave, which may be a link to
// the target.
class TTemporaryFile {
 public:
  TTemporaryFile(const String& target, const String& givenPath) : FTarget(target), FGivenPath(givenPath) {
    // A name of this process that no earlier run left behind.
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
      FPath = target + L".~" + Rtl::IntToHex(::GetCurrentProcessId(), 8) + Rtl::IntToHex(attempt, 3) + L".tmp";
      FHandle = Orn::FileCreateLong(FPath, Rtl::fmShareExclusive | Rtl::fmCreateNew);
      if (FHandle) return;
      const DWORD error = ::GetLastError();
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) RaiseCreateError(error);
    }
    RaiseCreateError(ERROR_FILE_EXISTS);
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;
  ~TTemporaryFile() {
    FHandle.reset();
    if (!FMoved) Orn::DeleteFileLong(FPath);
  }

  HANDLE Handle() const noexcept { return FHandle.get(); }

  void FlushAndClose() {
    if (!::FlushFileBuffers(FHandle.get())) {
      const DWORD error = ::GetLastError();
      Rtl::RaiseLastOSError(error);
    }
    FHandle.reset();
  }

  void MoveOverTarget() {
    const String from = Orn::LongFileName(FPath, false);
    const String to = Orn::LongFileName(FTarget, false);
    if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      const DWORD error = ::GetLastError();
      RaiseCreateError(error);
    }
    FMoved = true;
  }

 private:
  [[noreturn]] void RaiseCreateError(DWORD error) const {
    throw Rtl::MakeFileCreateError(Orn::ExpandFileNameLong(FGivenPath), error);
  }

  String FTarget;
  String FGivenPath;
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
    throw Rtl::MakeFileCreateError(Orn::ExpandFileNameLong(givenPath), ERROR_ACCESS_DENIED);
  const Rtl::UniqueHandle file = Orn::FileOpenLong(target, Rtl::fmOpenWrite | Rtl::fmShareDenyNone);
  if (file) return;
  const DWORD error = ::GetLastError();
  if (error != ERROR_FILE_NOT_FOUND) throw Rtl::MakeFileCreateError(Orn::ExpandFileNameLong(givenPath), error);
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

}  // namespace

void SaveReplacingFile(Orn::TOrnStringList& list, const String& path, const Rtl::TEncoding* encoding,
                       const TSaveStreamWrapper& wrapStream) {
  const String target = ReplacedFile(path);
  CheckWritable(target, path);
  TTemporaryFile temporary(target, path);
  {
    Rtl::THandleStream file(temporary.Handle());
    std::unique_ptr<Rtl::TStream> wrapped = wrapStream ? wrapStream(file) : nullptr;
    list.SaveToStream(wrapped ? *wrapped : file, encoding);
  }
  temporary.FlushAndClose();
  temporary.MoveOverTarget();
}

}  // namespace Launcher
