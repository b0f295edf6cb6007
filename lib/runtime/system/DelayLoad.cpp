/*
 * Looks up routines in DLLs by name or ordinal, loading the DLL when needed. Both public binders
 * fill a TDelayLoadInfo and pass it to Bind. Either failed step goes to Fail, where the installed
 * hook may supply a substitute address before an OS error is raised.
 */
#include "DelayLoad.h"

#include <mutex>
#include <vector>

#include "runtime/errors/Exceptions.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/Unique.h"

namespace Rtl {

namespace {

std::atomic<DelayLoadFailureHook> gFailureHook{nullptr};

// Libraries loaded for routines bound on first use stay loaded until the
// process ends, as with the system's own delay loading.
struct LoadedLibraries {
  // Held while Modules changes, since threads may bind at the same time.
  std::mutex Guard;
  std::vector<UniqueModule> Modules;
};

LoadedLibraries& Libraries() {
  static LoadedLibraries libraries;
  return libraries;
}

FARPROC Fail(unsigned notify, const TDelayLoadInfo& info) {
  // The hook is loaded once, so another thread that clears it cannot turn the call into one
  // through null.
  if (DelayLoadFailureHook hook = gFailureHook.load())
    if (FARPROC replacement = hook(notify, info)) return replacement;
  RaiseLastOSError(info.LastError);
}

// The module, or null with the Windows error code in `error`.
HMODULE LoadDelayedLibrary(const char* dllName, DWORD& error) {
  const String name = CodePageToWide(CP_ACP, std::string_view(dllName));
  // GetModuleHandleW adds no reference, so a module found here must not go into the list, which
  // would free it.
  if (HMODULE loaded = ::GetModuleHandleW(name.c_str())) return loaded;
  UniqueModule module(::LoadLibraryW(name.c_str()));
  if (!module) {
    error = ::GetLastError();
    return nullptr;
  }
  LoadedLibraries& libraries = Libraries();
  std::lock_guard<std::mutex> lock(libraries.Guard);
  libraries.Modules.push_back(std::move(module));
  return libraries.Modules.back().get();
}

FARPROC Bind(TDelayLoadInfo info) {
  HMODULE module = LoadDelayedLibrary(info.DllName, info.LastError);
  if (!module) return Fail(dliFailLoadLibrary, info);
  // GetProcAddress takes an ordinal in the low word of the name pointer.
  const char* name = info.ImportByName ? info.ProcName : MAKEINTRESOURCEA(info.Ordinal);
  FARPROC address = ::GetProcAddress(module, name);
  if (!address) {
    info.LastError = ::GetLastError();
    return Fail(dliFailGetProcAddress, info);
  }
  return address;
}

}  // namespace

// Answers the previous hook, so a caller can put it back later.
DelayLoadFailureHook SetDliFailureHook(DelayLoadFailureHook hook) noexcept { return gFailureHook.exchange(hook); }
DelayLoadFailureHook DliFailureHook() noexcept { return gFailureHook.load(); }

FARPROC BindDelayedRoutine(const char* dllName, const char* procName) {
  TDelayLoadInfo info;
  info.DllName = dllName;
  info.ImportByName = true;
  info.ProcName = procName;
  return Bind(info);
}

FARPROC BindDelayedOrdinal(const char* dllName, DWORD ordinal) {
  TDelayLoadInfo info;
  info.DllName = dllName;
  info.ImportByName = false;
  info.Ordinal = ordinal;
  return Bind(info);
}

}  // namespace Rtl
