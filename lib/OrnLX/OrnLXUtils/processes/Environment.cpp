/*
 * Turns the system's environment block into a list and a list back into a block, and derives the
 * environment used to avoid elevation.
 */
#include "OrnLX/OrnLXUtils/processes/Environment.h"

#include <cwchar>

#include "core/OrnClasses/StringList.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/win32/Unique.h"

namespace Orn {

void GetCurrentEnvironment(TOrnStringList& list) {
  list.Clear();
  Rtl::UniqueEnvironmentStrings block(::GetEnvironmentStringsW());
  if (!block) Rtl::RaiseLastOSError();
  // Entries lie back to back and an empty one ends the block; A=1 moves the pointer on by 4.
  for (const wchar_t* entry = block.get(); *entry != L'\0'; entry += std::wcslen(entry) + 1) list.Add(entry);
}

String BuildEnvironmentBlock(const TOrnStringList& list) {
  String block;
  for (int index = 0; index < list.Count(); ++index) {
    block += list.Strings(index);
    block += L'\0';
  }
  // A=1 and B=2 give nine characters, the last two both NUL.
  block += L'\0';
  return block;
}

std::unique_ptr<TOrnStringList> MakeRunAsInvokerEnvironment(const TOrnStringList* environment) {
  auto list = std::make_unique<TOrnStringList>();
  if (environment)
    list->Assign(*environment);
  else
    GetCurrentEnvironment(*list);
  list->SetValues(kCompatLayerName, kCompatLayerRunAsInvoker);
  return list;
}

}  // namespace Orn
