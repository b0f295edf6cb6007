#include "core/OrnClasses/StreamReader.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "runtime/errors/Exceptions.h"
#include "runtime/streams/HandleStream.h"
#include "runtime/text/Format.h"

namespace Orn {

using Rtl::TEncoding;
using Rtl::TStream;

namespace {

constexpr wchar_t kCR = L'\r';
constexpr wchar_t kLF = L'\n';

[[noreturn]] void RaiseNilParameter(const wchar_t* name) {
  throw Rtl::EArgumentException(Rtl::Format(L"Parameter %s cannot be nil", {name}));
}

std::unique_ptr<TStream> OpenForReading(const String& fileName) {
  return std::make_unique<Rtl::TFileStream>(fileName, Rtl::fmOpenRead | Rtl::fmShareDenyWrite);
}

}  // namespace

// Decoded characters not handed out yet. Characters are taken from the
// front; the taken ones are dropped when the next block is appended.
class TStreamReader::TCharBuffer {
 public:
  std::size_t Length() const noexcept { return FData.size() - FStart; }
  const wchar_t* Data() const noexcept { return FData.data() + FStart; }

  void Consume(std::size_t count) noexcept {
    FStart += count;
    if (FStart >= FData.size()) Clear();
  }
  void Clear() noexcept {
    FData.clear();
    FStart = 0;
  }
  // The text that new characters are appended to.
  String& AppendTarget() {
    if (FStart > 0) {
      FData.erase(0, FStart);
      FStart = 0;
    }
    return FData;
  }
  String TakeAll() {
    String all = FStart == 0 ? std::move(FData) : FData.substr(FStart);
    Clear();
    return all;
  }

 private:
  String FData;
  std::size_t FStart = 0;
};

TStreamReader::TStreamReader(TStream* stream) : TStreamReader(stream, TEncoding::UTF8(), true) {}

TStreamReader::TStreamReader(TStream* stream, bool detectBOM)
    : TStreamReader(stream, TEncoding::UTF8(), detectBOM) {}

TStreamReader::TStreamReader(TStream* stream, const TEncoding* encoding, bool detectBOM, int bufferSize)
    : FBufferSize(std::max(bufferSize, kMinBufferSize)),
      FDetectBOM(detectBOM),
      FEncoding(encoding),
      FSkipPreamble(!detectBOM),
      FStream(stream) {
  if (!stream) RaiseNilParameter(L"Stream");
  if (!encoding) RaiseNilParameter(L"Encoding");
  FBufferedData = std::make_unique<TCharBuffer>();
}

TStreamReader::TStreamReader(const String& fileName) : TStreamReader(fileName, TEncoding::UTF8(), true) {}

TStreamReader::TStreamReader(const String& fileName, bool detectBOM)
    : TStreamReader(fileName, TEncoding::UTF8(), detectBOM) {}

TStreamReader::TStreamReader(const String& fileName, const TEncoding* encoding, bool detectBOM, int bufferSize)
    : TStreamReader(OpenForReading(fileName), encoding, detectBOM, bufferSize) {}

// The stream is freed with the parameter when the constructor fails.
TStreamReader::TStreamReader(std::unique_ptr<TStream> ownedStream, const TEncoding* encoding, bool detectBOM,
                             int bufferSize)
    : TStreamReader(ownedStream.get(), encoding, detectBOM, bufferSize) {
  ownedStream.release();
  FOwnsStream = true;
}

TStreamReader::~TStreamReader() { TStreamReader::Close(); }

void TStreamReader::Close() {
  std::unique_ptr<TStream> owned(FOwnsStream ? FStream : nullptr);
  FOwnsStream = false;
  FStream = nullptr;
  FBufferedData.reset();
}

int TStreamReader::MatchStandardPreamble() {
  for (const TEncoding* candidate : {TEncoding::UTF8(), TEncoding::Unicode(), TEncoding::BigEndianUnicode()}) {
    if (candidate->StartsWithPreamble(FBytes)) {
      FEncoding = candidate;
      return static_cast<int>(candidate->Preamble().size());
    }
  }
  return 0;
}

int TStreamReader::DetectEncoding() {
  const int length = MatchStandardPreamble();
  if (length == 0 && !FEncoding) FEncoding = TEncoding::Default();
  DetectionDone();
  return length;
}

int TStreamReader::SkipEncodingPreamble() {
  FSkipPreamble = false;
  return FEncoding->StartsWithPreamble(FBytes) ? static_cast<int>(FEncoding->Preamble().size()) : 0;
}

void TStreamReader::ReadNextBlock() {
  FBytes.assign(static_cast<std::size_t>(FBufferSize) + 4, 0);
  int count = std::max(FStream->Read(FBytes.data(), FBufferSize), 0);
  FNoDataInStream = count == 0;
  int start = 0;
  if (FDetectBOM) {
    start = DetectEncoding();
  } else if (FSkipPreamble) {
    start = SkipEncodingPreamble();
  }
  if (count <= start) return;
  count = CutAtDecodingBoundary(start, count);
  FEncoding->AppendString(FBufferedData->AppendTarget(), &FBytes[static_cast<std::size_t>(start)],
                          static_cast<std::size_t>(count - start));
}

// Ends the block where the encoding may be cut, so that every block decodes
// as its part of the whole stream: the bytes after the cut (a character
// whose other bytes are still in the stream, an unfinished UTF-7 run) go
// back to the stream for the next block. A block with no cut in it reads on,
// as many bytes again each time, until it has one or the stream ends.
int TStreamReader::CutAtDecodingBoundary(int start, int count) {
  for (;;) {
    const auto cut = static_cast<int>(FEncoding->DecodeSplitPoint(&FBytes[static_cast<std::size_t>(start)],
                                                                  static_cast<std::size_t>(count - start)));
    if (cut > 0) {
      const int back = count - start - cut;
      if (back > 0) FStream->Seek(-back, Rtl::TSeekOrigin::soCurrent);
      return start + cut;
    }
    if (count > std::numeric_limits<int>::max() / 2) Rtl::RaiseRangeError();
    const int more = std::max(count - start, FBufferSize);
    FBytes.resize(static_cast<std::size_t>(count) + static_cast<std::size_t>(more));
    const int got = std::max(FStream->Read(&FBytes[static_cast<std::size_t>(count)], more), 0);
    if (got == 0) return count;
    count += got;
  }
}

String TStreamReader::ReadLine() {
  if (!FBufferedData) return {};
  TCharBuffer& buffer = *FBufferedData;
  std::size_t length = 0;    // characters of the line
  std::size_t consumed = 0;  // characters taken from the buffer, line end included
  for (;;) {
    // One character more than the scan needs, so that a CR at the end of a
    // block meets the LF that may begin the next one.
    if (buffer.Length() < length + 2 && !FNoDataInStream) ReadNextBlock();
    if (length >= buffer.Length()) {
      if (FNoDataInStream) {
        consumed = length;
        break;
      }
      ReadNextBlock();
      if (buffer.Length() == 0) {
        consumed = 0;
        break;
      }
      if (length >= buffer.Length()) continue;  // a block that decoded to nothing
    }
    const wchar_t* data = buffer.Data();
    const wchar_t ch = data[length];
    if (ch == kLF) {
      consumed = length + 1;
      break;
    }
    if (ch == kCR) {
      consumed = length + 1 < buffer.Length() && data[length + 1] == kLF ? length + 2 : length + 1;
      break;
    }
    // Ordinary characters before the last buffered one need no further read.
    ++length;
    const std::size_t available = buffer.Length();
    while (length + 1 < available && data[length] != kCR && data[length] != kLF) ++length;
  }
  String line(buffer.Data(), length);
  buffer.Consume(consumed);
  return line;
}

bool TStreamReader::EndOfStream() {
  if (!FBufferedData) return true;
  if (!FNoDataInStream && FBufferedData->Length() == 0) ReadNextBlock();
  return FNoDataInStream && FBufferedData->Length() == 0;
}

int TStreamReader::Peek() {
  if (!FBufferedData || EndOfStream()) return -1;
  if (FBufferedData->Length() == 0) ReadNextBlock();
  if (FBufferedData->Length() == 0) return -1;
  return FBufferedData->Data()[0];
}

int TStreamReader::Read() {
  const int ch = Peek();
  if (ch >= 0) FBufferedData->Consume(1);
  return ch;
}

int TStreamReader::Read(std::span<wchar_t> buffer, int index, int count) {
  if (index < 0 || count < 0 || static_cast<std::size_t>(index) + static_cast<std::size_t>(count) > buffer.size())
    throw Rtl::EArgumentOutOfRangeException(L"Argument out of range");
  if (!FBufferedData || EndOfStream()) return -1;
  const auto wanted = static_cast<std::size_t>(count);
  while (FBufferedData->Length() < wanted && !EndOfStream() && !FNoDataInStream) ReadNextBlock();
  const std::size_t copied = std::min(wanted, FBufferedData->Length());
  std::copy_n(FBufferedData->Data(), copied, buffer.begin() + index);
  FBufferedData->Consume(copied);
  return static_cast<int>(copied);
}

int TStreamReader::ReadBlock(std::span<wchar_t> buffer, int index, int count) { return Read(buffer, index, count); }

String TStreamReader::ReadToEnd() {
  if (!FBufferedData || EndOfStream()) return {};
  while (!FNoDataInStream) ReadNextBlock();
  return FBufferedData->TakeAll();
}

void TStreamReader::DiscardBufferedData() {
  if (FBufferedData) FBufferedData->Clear();
  FNoDataInStream = false;
}

void TStreamReader::Rewind() {
  DiscardBufferedData();
  FSkipPreamble = !FDetectBOM;
  if (FStream) FStream->SetPosition(0);
}

TOrnStreamReader::TOrnStreamReader(TStream* stream) : TOrnStreamReader(stream, nullptr, true) {}

TOrnStreamReader::TOrnStreamReader(TStream* stream, bool detectBOM) : TOrnStreamReader(stream, nullptr, detectBOM) {}

TOrnStreamReader::TOrnStreamReader(TStream* stream, const TEncoding* encoding, bool detectBOM, int bufferSize)
    : TStreamReader(stream, encoding ? encoding : TEncoding::Default(), detectBOM, bufferSize) {}

int TOrnStreamReader::DetectEncoding() {
  const int length = MatchStandardPreamble();
  DetectionDone();
  return length;
}

}  // namespace Orn
