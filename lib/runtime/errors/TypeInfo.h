// Type descriptors in the manner of the class library's run-time type
// information: a type's name, its kind and, for an enumeration, its range and
// the names of its values. Enumerations get a descriptor through a function
// TypeInfoOf(E) declared beside them, found by argument-dependent lookup.
#pragma once

#include <typeinfo>
#include <vector>

#include "runtime/Types.h"

namespace Rtl {

// The class library's numbering of type kinds.
enum class TTypeKind : int {
  tkUnknown = 0,
  tkInteger = 1,
  tkChar = 2,
  tkEnumeration = 3,
  tkFloat = 4,
  tkString = 5,
  tkSet = 6,
  tkClass = 7,
  tkMethod = 8,
  tkWChar = 9,
  tkLString = 10,
  tkWString = 11,
  tkVariant = 12,
  tkArray = 13,
  tkRecord = 14,
  tkInterface = 15,
  tkInt64 = 16,
  tkDynArray = 17,
  tkUString = 18,
  tkClassRef = 19,
  tkPointer = 20,
  tkProcedure = 21,
};

struct TTypeInfo {
  String Name;
  TTypeKind Kind = TTypeKind::tkUnknown;
  int MinValue = 0;
  int MaxValue = 0;
  // Names of the values MinValue..MaxValue; enumerations only.
  std::vector<String> ValueNames;

  // The name of an enumeration value; empty outside MinValue..MaxValue.
  String NameOf(int value) const;
};

// An enumeration numbered from 0 with these value names.
TTypeInfo MakeEnumTypeInfo(String name, std::vector<String> valueNames);

// The descriptor of the 32-bit signed integer type.
const TTypeInfo& IntegerTypeInfo();

// A C++ type's name as written in code ("std::length_error"), not as the
// compiler records it ("St12length_error"); the recorded one when it cannot
// be read back.
String ReadableTypeName(const std::type_info& type);

}  // namespace Rtl
