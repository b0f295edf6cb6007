/*
 * Builds and queries small type descriptors, and turns compiler type names into readable ones. A
 * descriptor's names are indexed by distance from MinValue.
 */
#include "TypeInfo.h"

#include <cxxabi.h>

#include <cstdlib>
#include <limits>
#include <memory>

#include "runtime/text/TextConvert.h"

namespace Rtl {

String TTypeInfo::NameOf(int value) const {
  if (value < MinValue || value > MaxValue) return {};
  // Widened before subtracting: with MinValue -2147483648 and value 2147483647 the distance is
  // 4294967295, too large for int.
  const auto index = static_cast<std::size_t>(static_cast<long long>(value) - MinValue);
  return index < ValueNames.size() ? ValueNames[index] : String();
}

TTypeInfo MakeEnumTypeInfo(String name, std::vector<String> valueNames) {
  TTypeInfo info;
  info.Name = std::move(name);
  info.Kind = TTypeKind::tkEnumeration;
  info.MinValue = 0;
  // Read before the list is moved away below. An empty list gives -1, so NameOf(0) already fails
  // its range check.
  info.MaxValue = static_cast<int>(valueNames.size()) - 1;
  info.ValueNames = std::move(valueNames);
  return info;
}

const TTypeInfo& IntegerTypeInfo() {
  static const TTypeInfo info{
      L"Integer", TTypeKind::tkInteger, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), {}};
  return info;
}

String ReadableTypeName(const std::type_info& type) {
  const char* mangled = type.name();
  int status = 0;
  // The demangler allocates its result with malloc, so free must release it.
  const std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                             &std::free);
  return Utf8ToWide(status == 0 && readable ? readable.get() : mangled);
}

}  // namespace Rtl
