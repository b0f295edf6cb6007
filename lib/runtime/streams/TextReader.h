// The class library's abstract text reader: characters, blocks of
// characters, lines and the rest of a text, from whatever source a subclass reads.
#pragma once

#include <span>

#include "runtime/Types.h"

namespace Rtl {

class TTextReader {
 public:
  TTextReader() = default;
  TTextReader(const TTextReader&) = delete;
  TTextReader& operator=(const TTextReader&) = delete;
  virtual ~TTextReader() = default;

  virtual void Close() = 0;
  // The next character (0 to 65535) without consuming it; -1 at the end.
  virtual int Peek() = 0;
  // The next character, consumed; -1 at the end.
  virtual int Read() = 0;
  // Up to count characters into buffer from index on; answers how many, or -1 at the end.
  virtual int Read(std::span<wchar_t> buffer, int index, int count) = 0;
  virtual int ReadBlock(std::span<wchar_t> buffer, int index, int count) = 0;
  // The next line without its line end.
  virtual String ReadLine() = 0;
  virtual String ReadToEnd() = 0;
};

}  // namespace Rtl
