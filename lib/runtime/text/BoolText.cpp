/*
 * Converts between truth values and text using two process-wide word lists behind one mutex. The
 * getters return copies, so words are compared without holding the lock. TryStrToBool tries the
 * true words, the false words and then a number; StrToBool turns its failure into an exception.
 */
#include "BoolText.h"

#include <cwchar>
#include <mutex>

#include "Format.h"
#include "LocaleText.h"
#include "runtime/errors/Exceptions.h"

namespace Rtl {

namespace {

struct TruthWords {
  std::mutex Guard;
  std::vector<String> True;
  std::vector<String> False;
};

TruthWords& Words() {
  static TruthWords words;
  return words;
}

bool IsWordOf(const std::vector<String>& words, StringView text) {
  for (const String& word : words)
    if (CompareTextLocale(word, text) == 0) return true;
  return false;
}

bool IsNumber(StringView text, double& number) {
  const String copy(text);
  // Parsing an empty text would stop at its end and pass the test below as a number.
  if (copy.empty()) return false;
  wchar_t* end = nullptr;
  number = std::wcstod(copy.c_str(), &end);
  // The whole text must be used up: "12" passes, "12x" does not.
  return end == copy.c_str() + copy.size();
}

}  // namespace

std::vector<String> TrueBoolStrs() {
  std::lock_guard<std::mutex> lock(Words().Guard);
  return Words().True;
}

std::vector<String> FalseBoolStrs() {
  std::lock_guard<std::mutex> lock(Words().Guard);
  return Words().False;
}

void SetTrueBoolStrs(std::vector<String> words) {
  std::lock_guard<std::mutex> lock(Words().Guard);
  Words().True = std::move(words);
}

void SetFalseBoolStrs(std::vector<String> words) {
  std::lock_guard<std::mutex> lock(Words().Guard);
  Words().False = std::move(words);
}

String BoolToStr(bool value, bool useBoolStrs) {
  if (!useBoolStrs) return value ? L"-1" : L"0";
  const std::vector<String> words = value ? TrueBoolStrs() : FalseBoolStrs();
  if (words.empty()) return value ? L"True" : L"False";
  return words.front();
}

bool TryStrToBool(StringView text, bool& value) {
  // Words go before numbers, and a word in both lists reads as true.
  if (IsWordOf(TrueBoolStrs(), text)) {
    value = true;
    return true;
  }
  if (IsWordOf(FalseBoolStrs(), text)) {
    value = false;
    return true;
  }
  double number = 0;
  if (!IsNumber(text, number)) return false;
  value = number != 0;
  return true;
}

bool StrToBool(StringView text) {
  bool value = false;
  if (!TryStrToBool(text, value)) throw EConvertError(Format(L"'%s' is not a valid boolean value", {text}));
  return value;
}

}  // namespace Rtl
