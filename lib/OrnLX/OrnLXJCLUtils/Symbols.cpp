#include "OrnLX/OrnLXJCLUtils/Symbols.h"

#include "runtime/win32/WinApi.h"

#include <dbghelp.h>

#include <memory>
#include <mutex>

#include "runtime/text/Format.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/Win32Text.h"

namespace Orn {

namespace {

// DbgHelp's routines, bound when the first address is named: a run that
// writes no report never loads the library (nor what it loads in turn).
class TDbgHelp {
 public:
  decltype(&::SymSetOptions) SetOptions = nullptr;
  decltype(&::SymInitializeW) Initialize = nullptr;
  decltype(&::SymCleanup) Cleanup = nullptr;
  decltype(&::SymGetModuleBase64) GetModuleBase = nullptr;
  decltype(&::SymLoadModuleExW) LoadModule = nullptr;
  decltype(&::SymFromAddrW) FromAddress = nullptr;
  decltype(&::SymGetLineFromAddrW64) GetLineFromAddress = nullptr;
  decltype(&::SymGetModuleInfoW64) GetModuleInfo = nullptr;

  // False when the library or one of its routines is missing.
  bool Load() {
    FModule.reset(::LoadLibraryW(L"dbghelp.dll"));
    return FModule && Bind("SymSetOptions", SetOptions) && Bind("SymInitializeW", Initialize) &&
           Bind("SymCleanup", Cleanup) && Bind("SymGetModuleBase64", GetModuleBase) &&
           Bind("SymLoadModuleExW", LoadModule) && Bind("SymFromAddrW", FromAddress) &&
           Bind("SymGetLineFromAddrW64", GetLineFromAddress) && Bind("SymGetModuleInfoW64", GetModuleInfo);
  }

 private:
  template <typename Routine>
  bool Bind(const char* name, Routine& routine) {
    routine = reinterpret_cast<Routine>(reinterpret_cast<void*>(::GetProcAddress(FModule.get(), name)));
    return routine != nullptr;
  }

  Rtl::UniqueModule FModule;
};

// A DbgHelp session of this process, ended with its owner, the library
// released after it.
class TSymbolSession {
 public:
  TSymbolSession() {
    if (!FDbgHelp.Load()) return;
    FDbgHelp.SetOptions(SYMOPT_UNDNAME | SYMOPT_DEFERRED_LOADS | SYMOPT_LOAD_LINES | SYMOPT_FAIL_CRITICAL_ERRORS);
    // The program's folder holds its .debug file, which its debug link names.
    // Modules are read when a frame first lies in them: reading all that
    // are loaded (Wine's own with theirs) costs seconds.
    FValid = FDbgHelp.Initialize(::GetCurrentProcess(), ProgramFolder().c_str(), FALSE) != FALSE;
  }

  // Makes the module that holds the address known to DbgHelp.
  void LoadModuleOf(DWORD64 address) {
    const HANDLE process = ::GetCurrentProcess();
    if (FDbgHelp.GetModuleBase(process, address) != 0) return;
    HMODULE module = nullptr;
    if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<const wchar_t*>(address), &module))
      return;
    String path;
    if (!Rtl::TryModuleFileName(module, path)) return;
    FDbgHelp.LoadModule(process, nullptr, path.c_str(), nullptr, reinterpret_cast<DWORD64>(module), 0, nullptr, 0);
  }
  TSymbolSession(const TSymbolSession&) = delete;
  TSymbolSession& operator=(const TSymbolSession&) = delete;
  ~TSymbolSession() {
    if (FValid) FDbgHelp.Cleanup(::GetCurrentProcess());
  }
  bool Valid() const noexcept { return FValid; }
  const TDbgHelp& DbgHelp() const noexcept { return FDbgHelp; }

 private:
  static String ProgramFolder() {
    String path;
    if (!Rtl::TryModuleFileName(nullptr, path)) return {};
    return path.substr(0, path.find_last_of(L"\\/"));
  }

  TDbgHelp FDbgHelp;
  bool FValid = false;
};

// DbgHelp serves one caller at a time.
std::mutex gSymbolLock;
std::unique_ptr<TSymbolSession> gSession;
// Above 0 while this thread names an address or names none on purpose.
thread_local int tNamingOff = 0;

String BaseNameWithoutExtension(const wchar_t* path) {
  String name(path);
  name.erase(0, name.find_last_of(L"\\/") + 1);  // npos + 1: the whole text
  const std::size_t dot = name.find_last_of(L'.');
  if (dot != String::npos && dot > 0) name.resize(dot);
  return name;
}

String FileName(const wchar_t* path) {
  String name(path);
  name.erase(0, name.find_last_of(L"\\/") + 1);
  return name;
}

}  // namespace

String CodeAddressText(const void* address, TCodeAddressKind kind) {
  const String bare = Rtl::Format(L"[%p]", {address});
  if (tNamingOff > 0) return bare;
  const DWORD64 lookup =
      reinterpret_cast<DWORD64>(address) - (kind == TCodeAddressKind::ReturnAddress && address ? 1 : 0);
  const TAddressesOnly naming;
  const std::lock_guard<std::mutex> hold(gSymbolLock);
  if (!gSession) gSession = std::make_unique<TSymbolSession>();
  if (!gSession->Valid()) return bare;
  gSession->LoadModuleOf(lookup);
  const TDbgHelp& dbgHelp = gSession->DbgHelp();
  const HANDLE process = ::GetCurrentProcess();

  alignas(SYMBOL_INFOW) unsigned char buffer[sizeof(SYMBOL_INFOW) + MAX_SYM_NAME * sizeof(wchar_t)] = {};
  auto* symbol = reinterpret_cast<SYMBOL_INFOW*>(buffer);
  symbol->SizeOfStruct = sizeof(SYMBOL_INFOW);
  symbol->MaxNameLen = MAX_SYM_NAME;
  DWORD64 displacement = 0;
  if (!dbgHelp.FromAddress(process, lookup, &displacement, symbol) || symbol->NameLen == 0) return bare;
  const String routine(symbol->Name, symbol->NameLen);

  IMAGEHLP_LINEW64 line{};
  line.SizeOfStruct = sizeof(line);
  DWORD lineDisplacement = 0;
  if (dbgHelp.GetLineFromAddress(process, lookup, &lineDisplacement, &line) && line.FileName) {
    return Rtl::Format(L"[%p] %s.%s (Line %u, \"%s\")",
                       {address, BaseNameWithoutExtension(line.FileName), routine,
                        static_cast<unsigned>(line.LineNumber), FileName(line.FileName)});
  }
  IMAGEHLP_MODULEW64 module{};
  module.SizeOfStruct = sizeof(module);
  const String unit = dbgHelp.GetModuleInfo(process, lookup, &module) ? String(module.ModuleName) : String();
  return Rtl::Format(L"[%p] %s.%s", {address, unit, routine});
}

TAddressesOnly::TAddressesOnly() noexcept { ++tNamingOff; }

TAddressesOnly::~TAddressesOnly() { --tNamingOff; }

void ReleaseSymbols() noexcept {
  const std::lock_guard<std::mutex> hold(gSymbolLock);
  gSession.reset();
}

}  // namespace Orn
