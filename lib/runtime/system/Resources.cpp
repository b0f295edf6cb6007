#include "Resources.h"

#include "runtime/errors/Exceptions.h"

namespace Rtl {

String LoadResString(UINT id) {
  const wchar_t* text = nullptr;
  // With a zero buffer size LoadStringW hands out a pointer into the resource.
  const int length = ::LoadStringW(::GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
  if (length <= 0 || !text) RaiseLastOSError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return String(text, static_cast<std::size_t>(length));
}

}  // namespace Rtl
