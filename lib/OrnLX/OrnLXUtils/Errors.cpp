/*
 * Implements the exception that offers its diagnostic text through a COM interface, and the
 * functions that raise on broken assumptions. ReportUnexpectedEnum checks the descriptor, its kind
 * and then the range, so a name is looked up only for a value within the bounds.
 */
#include "OrnLX/OrnLXUtils/Errors.h"

namespace Orn {

EExtraInfoException::EExtraInfoException(String message, String extraInfo)
    : Rtl::Exception(std::move(message)), FExtraInfo(std::move(extraInfo)) {}

HRESULT STDMETHODCALLTYPE EExtraInfoException::QueryInterface(REFIID iid, void** intf) {
  if (!intf) return E_POINTER;
  // Both identifiers answer the same interface pointer. No reference is counted, so the pointer is
  // good only as long as the exception object lives.
  if (iid == IID_IExtraErrorInfo || iid == IID_IUnknown) {
    *intf = static_cast<IExtraErrorInfo*>(this);
    return S_OK;
  }
  *intf = nullptr;
  return E_NOINTERFACE;
}

// As an unsigned number E_NOTIMPL is 0x80004001, so the result must not be read as a reference
// count.
ULONG STDMETHODCALLTYPE EExtraInfoException::AddRef() { return static_cast<ULONG>(E_NOTIMPL); }

ULONG STDMETHODCALLTYPE EExtraInfoException::Release() { return static_cast<ULONG>(E_NOTIMPL); }

void ReportUnexpectedEnum(const Rtl::TTypeInfo* typeInfo, int value) {
  using Rtl::Format;
  if (!typeInfo)
    throw EOrnInternalError(
        Format(L"Internal Error: ReportUnexpectedEnum, (TypeInfo_Enum = nil).  (Value = %d)", {value}));
  const String& typeName = typeInfo->Name;
  if (typeInfo->Kind != Rtl::TTypeKind::tkEnumeration)
    throw EOrnInternalError(
        Format(L"Internal Error: ReportUnexpectedEnum expected tkEnumeration, but received %s (%s).  (Value = %d)",
               {typeName, std::to_wstring(static_cast<int>(typeInfo->Kind)), value}));
  // With a range of 0 to 1, the value 2 passes this test and is reported by the next as "above
  // maximum of 1".
  if (value < typeInfo->MinValue)
    throw EOrnInternalError(
        Format(L"Internal Error: Unexpected %s: %d (below minimum of %d)", {typeName, value, typeInfo->MinValue}));
  if (value > typeInfo->MaxValue)
    throw EOrnInternalError(
        Format(L"Internal Error: Unexpected %s: %d (above maximum of %d)", {typeName, value, typeInfo->MaxValue}));
  throw EOrnInternalError(Format(L"Internal Error: Unexpected %s: %s", {typeName, typeInfo->NameOf(value)}));
}

void Check(bool condition, const String& message) {
  if (!condition) throw Rtl::Exception(message);
}

// The text is formatted only when the condition is false, but the caller evaluates the arguments
// every time.
void CheckFmt(bool condition, StringView format, std::initializer_list<Rtl::FormatArg> args) {
  if (!condition) throw Rtl::Exception(Rtl::Format(format, args));
}

}  // namespace Orn
