// Stream readers: turn a byte stream into text block by block, with
// byte-order-mark detection, so that a character whose bytes straddle two
// blocks and a CR LF pair split between blocks come out whole.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/Types.h"
#include "runtime/streams/Stream.h"
#include "runtime/streams/TextReader.h"
#include "runtime/text/Encoding.h"

namespace Orn {

using Rtl::String;
using Rtl::StringView;

class TStreamReader : public Rtl::TTextReader {
 public:
  static constexpr int kDefaultBufferSize = 4096;
  static constexpr int kMinBufferSize = 128;

  // A stream that the reader is handed stays the caller's (see OwnStream).
  // A missing stream or encoding raises EArgumentException
  // "Parameter %s cannot be nil" with "Stream" or "Encoding". Sizes below
  // 128 are raised to 128.
  explicit TStreamReader(Rtl::TStream* stream);
  TStreamReader(Rtl::TStream* stream, bool detectBOM);
  TStreamReader(Rtl::TStream* stream, const Rtl::TEncoding* encoding, bool detectBOM = false,
                int bufferSize = kDefaultBufferSize);
  // Opens the file by the path as given (the class library's file stream,
  // reading, others may read) and owns it; the open error passes on.
  explicit TStreamReader(const String& fileName);
  TStreamReader(const String& fileName, bool detectBOM);
  TStreamReader(const String& fileName, const Rtl::TEncoding* encoding, bool detectBOM = false,
                int bufferSize = kDefaultBufferSize);
  ~TStreamReader() override;

  // Frees the stream when owned and the character buffer; afterwards the
  // reads answer -1 or empty texts and EndOfStream answers true.
  void Close() override;
  int Peek() override;
  int Read() override;
  // Raises EArgumentOutOfRangeException when index and count leave the buffer.
  int Read(std::span<wchar_t> buffer, int index, int count) override;
  int ReadBlock(std::span<wchar_t> buffer, int index, int count) override;
  // A line ends at LF, CR LF or a lone CR; the last line may lack an end.
  String ReadLine() override;
  String ReadToEnd() override;

  // True once the stream is exhausted and every decoded character handed out.
  bool EndOfStream();
  // Forgets the decoded characters (the stream position stays).
  void DiscardBufferedData();
  // Back to the start of the stream; the preamble of the encoding in use is
  // skipped once detection has run, otherwise detection runs again.
  void Rewind();
  // Makes the reader free the stream on Close.
  void OwnStream() noexcept { FOwnsStream = true; }

  Rtl::TStream* BaseStream() const noexcept { return FStream; }
  const Rtl::TEncoding* CurrentEncoding() const noexcept { return FEncoding; }

 protected:
  // Looks for a byte-order mark at the start of the first block and answers
  // its length; clears the detection flag.
  virtual int DetectEncoding();
  // Tries the marks of UTF-8, UTF-16 little-endian and UTF-16 big-endian in
  // that order; the first that starts the block becomes the encoding in use.
  // Answers its length, or 0 when none matches.
  int MatchStandardPreamble();
  void DetectionDone() noexcept { FDetectBOM = false; }

 private:
  class TCharBuffer;

  TStreamReader(std::unique_ptr<Rtl::TStream> ownedStream, const Rtl::TEncoding* encoding, bool detectBOM,
                int bufferSize);

  void ReadNextBlock();
  int SkipEncodingPreamble();
  int CutAtDecodingBoundary(int start, int count);

  int FBufferSize;
  bool FDetectBOM;
  const Rtl::TEncoding* FEncoding;
  bool FOwnsStream = false;
  bool FSkipPreamble;
  Rtl::TStream* FStream;
  std::unique_ptr<TCharBuffer> FBufferedData;
  bool FNoDataInStream = false;
  Rtl::Bytes FBytes;
};

// The reader the string list loads with: the system ANSI encoding by
// default and in place of a missing one, and a detection that keeps the
// given encoding when no byte-order mark is found.
class TOrnStreamReader : public TStreamReader {
 public:
  explicit TOrnStreamReader(Rtl::TStream* stream);
  TOrnStreamReader(Rtl::TStream* stream, bool detectBOM);
  TOrnStreamReader(Rtl::TStream* stream, const Rtl::TEncoding* encoding, bool detectBOM = false,
                   int bufferSize = kDefaultBufferSize);

 protected:
  int DetectEncoding() override;
};

}  // namespace Orn
