#include "OrnLX/OrnLXUtils/processes/ScriptAnswer.h"

namespace Orn {

namespace {

constexpr wchar_t kOpening[] = L"orn-answer<";
constexpr wchar_t kClosing[] = L">orn-answer";

}  // namespace

String CaptureExactly(const String& variable, const String& command) {
  const String value = L"$" + variable;
  return variable + L"=$(" + command + L" && echo .) && " + variable + L"=${" + variable + L"%.} && case " + value +
         L" in *\"\n\") " + variable + L"=${" + variable + L"%?} ;; esac";
}

String PrintFramed(const String& variable) {
  return String(L"printf '") + kOpening + L"%s" + kClosing + L"' \"$" + variable + L"\"";
}

// The opening is looked for at the start of a line, where complaints before
// it end; the closing is the output's end, so a value holding either mark
// still comes whole.
bool FramedAnswer(const String& output, String& answer) {
  const String opening = kOpening;
  const String closing = kClosing;
  std::size_t begin = output.rfind(opening, 0) == 0 ? 0 : output.find(L"\n" + opening);
  if (begin == String::npos) return false;
  if (output[begin] == L'\n') ++begin;
  begin += opening.size();
  if (!output.ends_with(closing) || output.size() - closing.size() < begin) return false;
  answer = output.substr(begin, output.size() - closing.size() - begin);
  return true;
}

}  // namespace Orn
