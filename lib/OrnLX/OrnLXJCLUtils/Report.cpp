#include "OrnLX/OrnLXJCLUtils/Report.h"

#include <atomic>
#include <exception>
#include <memory>
#include <optional>

#include "OrnLX/OrnLXJCLUtils/Symbols.h"
#include "OrnLX/OrnLXUtils/Errors.h"
#include "OrnLX/OrnLXUtils/storage/EventLog.h"
#include "runtime/containers/StringList.h"
#include "runtime/errors/Supports.h"
#include "runtime/system/DateTime.h"
#include "runtime/text/Format.h"
#include "runtime/text/Trim.h"

namespace Orn {

namespace {

// The debugger's thread-naming notification: no error.
constexpr DWORD kThreadNamingCode = 0x406D1388;
constexpr int kReportBudget = 1000;
constexpr int kHeaderRule = 26;
constexpr int kShortRule = 32;
constexpr int kSeparatorWidth = 100;
// Only this many frame lines below the header are looked at for the address.
constexpr std::size_t kAddressScanLines = 10;
const String kLineBreak = L"\r\n";

// Shared by every raising thread; taken one at a time, never below 0.
std::atomic<int> gReportsLeft{kReportBudget};
std::atomic<TReportWriter> gReportWriter{&LogErrorEvent};

// Reports being made on this thread. A fault met inside one (in DbgHelp, in
// the writing) is reported without names, and a fault inside that report
// not at all: a report never waits for a lock its own thread holds, nor
// starts itself over and over.
thread_local int tReportsInProgress = 0;

class TReportInProgress {
 public:
  TReportInProgress() noexcept { ++tReportsInProgress; }
  ~TReportInProgress() { --tReportsInProgress; }
  TReportInProgress(const TReportInProgress&) = delete;
  TReportInProgress& operator=(const TReportInProgress&) = delete;
};

bool TakeReport() noexcept {
  int left = gReportsLeft.load();
  while (left > 0 && !gReportsLeft.compare_exchange_weak(left, left - 1)) {
  }
  return left > 0;
}

String Dashes(int count) { return String(static_cast<std::size_t>(count > 0 ? count : 0), L'-'); }

String ReplaceAll(String text, StringView what, StringView with) {
  for (std::size_t at = text.find(what); at != String::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

String AddressHex(const void* address) { return Rtl::Format(L"%p", {address}); }

// The exception being handled on this thread, when it is one of ours and not
// the one being raised (a copy thrown again shares its record).
void AddHandledException(TStackInfoList& info) {
  const std::exception_ptr handled = std::current_exception();
  if (!handled) return;
  try {
    std::rethrow_exception(handled);
  } catch (const Rtl::Exception& exception) {
    if (exception.StackInfo() != &info) info.AddToInnerExceptStackTrace(&exception);
  } catch (...) {
  }
}

void WriteReport(const std::vector<String>& lines) {
  try {
    gReportWriter.load()(LinesText(lines));
  } catch (...) {
    // An exception report must not raise into the raise it reports.
  }
}

}  // namespace

void TStackInfoList::AddToInnerExceptStackTrace(const Rtl::Exception* inner) {
  if (!inner) return;
  // Rendered first: the inner exception may share this very record.
  const String text = ExceptionHeader(*inner) + kLineBreak + inner->StackTrace();
  if (!InnerExceptStackTrace.empty()) InnerExceptStackTrace += kLineBreak + Dashes(kShortRule) + kLineBreak;
  InnerExceptStackTrace += text;
}

String QuoteExtraInfo(const String& extraInfo) {
  if (extraInfo.find(L'\0') == String::npos) return extraInfo;
  const String placeholder = L"#####00000!!!!!";
  String quoted = ReplaceAll(extraInfo, StringView(L"\0", 1), placeholder);
  quoted = ReplaceAll(quoted, L"'", L"''");
  quoted = ReplaceAll(quoted, placeholder, L"' + #0 + '");
  return L"'" + quoted + L"'";
}

String ExceptionHeader(const Rtl::Exception& exception) {
  std::vector<String> lines{String(exception.ClassName()) + L": " + exception.Message()};
  void* intf = nullptr;
  if (Rtl::Supports(exception, IID_IExtraErrorInfo, &intf)) {
    const String rule = Dashes(kHeaderRule);
    lines.insert(lines.end(), {rule, L"---- Extra Info BEGIN ----", rule,
                               QuoteExtraInfo(static_cast<IExtraErrorInfo*>(intf)->GetExtraInfo()), rule,
                               L"----- Extra Info END -----", rule});
  } else {
    lines.push_back(Dashes(kShortRule));
  }
  return Rtl::Trim(LinesText(lines));
}

void ExceptionDetails(const Rtl::Exception& exception, std::vector<String>& lines, bool separatorBefore,
                      const TStackInfoList* info, int indent, bool separatorAfter) {
  const String separator = Dashes(kSeparatorWidth - indent);
  if (separatorBefore) lines.push_back(separator);
  void* record = info ? const_cast<TStackInfoList*>(info) : exception.StackInfo();
  lines.push_back(ExceptionHeader(exception));
  if (Rtl::GetStackInfoStringProc text = Rtl::StackInfoHooks::GetStackInfoString) {
    lines.push_back(separator);
    lines.push_back(text(record));
  }
  if (separatorAfter) lines.push_back(separator);
}

void StackListText(const TRawStack& stack, std::vector<String>& lines, const EXCEPTION_RECORD& record) {
  const std::size_t start = lines.size();
  lines.push_back(L"Stack list, generated " + Rtl::DateTimeToStr(stack.Captured));
  for (const void* frame : stack.Frames) lines.push_back(CodeAddressText(frame, TCodeAddressKind::ReturnAddress));
  // As the class library does, the last line is never looked at.
  const String address = AddressHex(record.ExceptionAddress);
  bool found = false;
  for (std::size_t at = start + 1; at <= start + kAddressScanLines && at + 1 < lines.size(); ++at)
    if (lines[at].find(address) != String::npos) found = true;
  if (!found)
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(start) + 1,
                 L">> " + CodeAddressText(record.ExceptionAddress, TCodeAddressKind::Instruction));
}

void ExternalExceptionReport(const TStackInfoList& info, std::vector<String>& lines) {
  lines.push_back(Rtl::Format(L"External Exception: %.8x", {static_cast<unsigned>(info.ExceptRec.ExceptionCode)}));
  lines.push_back(L"Exception Address: " + AddressHex(info.ExceptRec.ExceptionAddress));
  lines.push_back(Dashes(kShortRule));
  StackListText(info.StackTrace, lines, info.ExceptRec);
}

String LinesText(const std::vector<String>& lines) {
  String text;
  for (const String& line : lines) text += line + kLineBreak;
  return text;
}

void* GetExceptionStackInfo(const EXCEPTION_RECORD* record, const Rtl::Exception* raised, const CONTEXT* fault) {
  if (!record || record->ExceptionCode == kThreadNamingCode) return nullptr;
  const Rtl::Exception* exception = record->ExceptionCode == Rtl::cLanguageExceptionCode ? raised : nullptr;
  const int enclosingReports = tReportsInProgress;
  if (!exception && enclosingReports > 1) return nullptr;
  const TReportInProgress inProgress;
  std::optional<TAddressesOnly> withoutNames;
  if (!exception && enclosingReports == 1) withoutNames.emplace();
  std::unique_ptr<TStackInfoList> created;
  TStackInfoList* info = nullptr;
  try {
    if (exception && exception->StackInfo()) {
      // The same exception raised again: its earlier raise becomes inner.
      info = static_cast<TStackInfoList*>(exception->StackInfo());
      info->AddToInnerExceptStackTrace(exception);
    } else {
      created = std::make_unique<TStackInfoList>();
      info = created.get();
    }
    info->StackTrace = CaptureStack(fault, exception ? record->ExceptionAddress : nullptr);
    info->ExceptRec = *record;
    if (!exception || !exception->InnerException()) AddHandledException(*info);
    if (!dynamic_cast<const Rtl::EAbort*>(exception) && TakeReport()) {
      std::vector<String> lines;
      if (exception) {
        ExceptionDetails(*exception, lines, false, info, 0, false);
      } else {
        ExternalExceptionReport(*info, lines);
      }
      WriteReport(lines);
    }
  } catch (...) {
    // Out of memory: whatever was captured stays.
  }
  return created ? created.release() : info;
}

String GetStackInfoString(void* info) {
  if (!info) return {};
  const auto& list = *static_cast<const TStackInfoList*>(info);
  std::vector<String> lines;
  StackListText(list.StackTrace, lines, list.ExceptRec);
  if (!list.InnerExceptStackTrace.empty()) {
    lines.push_back(L"    " + Dashes(kShortRule));
    Rtl::TStringList inner;
    inner.SetText(list.InnerExceptStackTrace);
    for (int at = 0; at < inner.Count(); ++at) lines.push_back(L"    " + inner.Strings(at));
  }
  return Rtl::Trim(LinesText(lines));
}

void CleanUpStackInfo(void* info) { delete static_cast<TStackInfoList*>(info); }

int ReportsLeft() noexcept { return gReportsLeft.load(); }

TReportWriter SetReportWriter(TReportWriter writer) noexcept { return gReportWriter.exchange(writer); }

}  // namespace Orn
