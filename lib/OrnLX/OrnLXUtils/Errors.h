// The utility unit's error vocabulary: the exception that carries diagnostic
// text beside its message, and the raisers that word broken assumptions
// ("Internal Error: ...").
#pragma once

#include <initializer_list>
#include <type_traits>

#include "core/OrnSysUtils/Exceptions.h"
#include "runtime/Types.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/errors/Supports.h"
#include "runtime/errors/TypeInfo.h"
#include "runtime/text/Format.h"

namespace Orn {

using Rtl::String;
using Rtl::StringView;

// {191D1196-0A9C-4DBC-8CB3-420BAF473BAA}
inline constexpr IID IID_IExtraErrorInfo = {
    0x191D1196, 0x0A9C, 0x4DBC, {0x8C, 0xB3, 0x42, 0x0B, 0xAF, 0x47, 0x3B, 0xAA}};

// Diagnostic text of an error (a command line, a script and its output, a
// file-existence report), kept apart from the message the user sees. Any
// exception class may implement it; the exception report asks for it by
// IID_IExtraErrorInfo through Rtl::Supports.
struct IExtraErrorInfo : public IUnknown {
  virtual String GetExtraInfo() = 0;
};

class EExtraInfoException : public Rtl::Exception, public IExtraErrorInfo {
 public:
  EExtraInfoException(String message, String extraInfo);

  const wchar_t* ClassName() const noexcept override { return L"EExtraInfoException"; }

  const String& ExtraInfo() const noexcept { return FExtraInfo; }
  void SetExtraInfo(String extraInfo) { FExtraInfo = std::move(extraInfo); }

  // The exception machinery owns the object: the interface does not count
  // references. AddRef and Release do nothing and answer E_NOTIMPL.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** intf) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  String GetExtraInfo() override { return FExtraInfo; }

 private:
  String FExtraInfo;
};

// The last branch of a case analysis over an enumeration. Always raises
// EOrnInternalError, naming the type and the value: "(TypeInfo_Enum = nil)"
// without a descriptor, "expected tkEnumeration" for another kind of type,
// "below minimum" / "above maximum" out of range, else the value's name.
[[noreturn]] void ReportUnexpectedEnum(const Rtl::TTypeInfo* typeInfo, int value);

template <typename E>
requires std::is_enum_v<E>
[[noreturn]] void ReportUnexpectedEnum(E value) { ReportUnexpectedEnum(TypeInfoOf(value), static_cast<int>(value)); }

// A false condition raises the base exception class with the text as given
// (callers write the "Internal Error: " prefix themselves).
void Check(bool condition, const String& message);
void CheckFmt(bool condition, StringView format, std::initializer_list<Rtl::FormatArg> args);

}  // namespace Orn
