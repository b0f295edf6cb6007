// Loading a 50 MB UTF-8 file with CR LF lines into a string list: the reader
// path of TOrnStringList and the class library's whole-buffer load, each
// against the floor (one MultiByteToWideChar of the whole buffer, already in
// memory, and a line split), in the same run. Then the worst case for the
// reader's tail handling, where every block ends inside a character, and the
// reader's cost per byte for growing block sizes, which stays flat when the
// work per block is linear in the block size.
//
//   StringListLoadBench.exe [megabytes]
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchClock.h"
#include "core/OrnClasses.h"
#include "runtime/containers/StringList.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/streams/HandleStream.h"
#include "runtime/text/TextConvert.h"
#include "runtime/win32/Unique.h"
#include "runtime/win32/Win32Text.h"
#include "runtime/win32/WinApi.h"

namespace {

using Rtl::String;
using Rtl::TEncoding;

constexpr int kRuns = 3;

using Bench::Seconds;

// Best of kRuns; the action answers the number of lines it produced.
template <typename Input>
double BestSeconds(std::size_t& lines, std::size_t (*action)(const Input&), const Input& input) {
  double best = 1e30;
  for (int run = 0; run < kRuns; ++run) {
    const double start = Seconds();
    lines = action(input);
    best = std::min(best, Seconds() - start);
  }
  return best;
}

String TempPath(const wchar_t* name) { return Rtl::TempPath() + name; }

void WriteWholeFile(const String& path, const std::string& bytes) {
  Rtl::TFileStream file(path, Rtl::fmCreate);
  file.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
}

std::string ReadWholeFile(const String& path) {
  Rtl::TFileStream file(path, Rtl::fmOpenRead | Rtl::fmShareDenyWrite);
  std::string bytes(static_cast<std::size_t>(file.Size()), '\0');
  file.ReadBuffer(bytes.data(), static_cast<int>(bytes.size()));
  return bytes;
}

// Lines of ordinary text, mostly ASCII with some accented and CJK characters.
std::string MixedText(std::size_t size) {
  const char* samples[] = {
      "    <key>CFBundleExecutable</key>",
      "The quick brown fox jumps over the lazy dog, again and again and again.",
      "Caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65, na\xC3\xAFve r\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC 12,50",
      "",
      "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88 mixed with "
      "ASCII",
      "2024-06-01 12:00:00.000 INFO  [main] Starting the product from C:\\Program Files\\Ornivox\\Vantrel"};
  std::string text;
  text.reserve(size + 200);
  for (std::size_t i = 0; text.size() < size; ++i) {
    text += samples[i % std::size(samples)];
    text += "\r\n";
  }
  return text;
}

// Lines of 1364 three-byte characters and CR LF: 4094 bytes, so that every
// 4096-byte block ends two bytes into a character.
std::string WorstCaseLines(std::size_t size) {
  std::string line;
  for (int i = 0; i < 1364; ++i) line += "\xE6\x97\xA5";
  line += "\r\n";
  std::string text;
  text.reserve(size + line.size());
  while (text.size() < size) text += line;
  return text;
}

// Three-byte characters only: a block of 4096, 65536 or 1048576 bytes always
// ends one byte into a character.
std::string WorstCaseRun(std::size_t size) {
  std::string text;
  text.reserve(size + 3);
  while (text.size() < size) text += "\xE6\x97\xA5";
  return text;
}

// The floor: one conversion of the whole buffer (already in memory) and one
// split at CR LF, LF and CR into separate strings.
std::size_t ConvertAndSplit(const std::string& bytes) {
  String text(bytes.size(), L'\0');
  text.resize(Rtl::CodePageToWideInto(CP_UTF8, bytes.data(), bytes.size(), text.data(), text.size()));
  std::vector<String> lines;
  const wchar_t* at = text.data();
  const wchar_t* const end = at + text.size();
  while (at < end) {
    const wchar_t* stop = at;
    while (stop < end && *stop != L'\r' && *stop != L'\n') ++stop;
    lines.emplace_back(at, stop);
    at = stop;
    if (at < end && *at == L'\r') ++at;
    if (at < end && *at == L'\n') ++at;
  }
  return lines.size();
}

std::size_t LoadReaderPath(const String& path) {
  Orn::TOrnStringList list;
  list.LoadFromFile(path, TEncoding::UTF8());
  return static_cast<std::size_t>(list.Count());
}

std::size_t LoadPlainPath(const String& path) {
  Rtl::TStringList list;
  list.LoadFromFile(path, TEncoding::UTF8());
  return static_cast<std::size_t>(list.Count());
}

// Counts the blocks the reader steps back into (those that ended inside a character).
class TCountingStream : public Rtl::TStream {
 public:
  explicit TCountingStream(Rtl::TStream& inner) : FInner(inner) {}
  int Read(void* buffer, int count) override {
    if (count > 1) ++Blocks;
    return FInner.Read(buffer, count);
  }
  int Write(const void* buffer, int count) override { return FInner.Write(buffer, count); }
  std::int64_t Seek(std::int64_t offset, Rtl::TSeekOrigin origin) override {
    if (origin == Rtl::TSeekOrigin::soCurrent && offset < 0) ++SteppedBack;
    return FInner.Seek(offset, origin);
  }
  void SetSize(std::int64_t size) override { FInner.SetSize(size); }

  long Blocks = 0;
  long SteppedBack = 0;

 private:
  Rtl::TStream& FInner;
};

void Compare(const char* title, const String& path, std::size_t size) {
  std::size_t floorLines = 0, readerLines = 0, plainLines = 0;
  const std::string bytes = ReadWholeFile(path);
  const double floor = BestSeconds(floorLines, &ConvertAndSplit, bytes);
  const double reader = BestSeconds(readerLines, &LoadReaderPath, path);
  const double plain = BestSeconds(plainLines, &LoadPlainPath, path);
  std::printf("%s: %.1f MB, %zu lines\n", title, static_cast<double>(size) / 1e6, floorLines);
  std::printf("  floor: one MultiByteToWideChar of the buffer + line split   %8.1f ms\n", floor * 1e3);
  std::printf("  TOrnStringList.LoadFromFile, reader path                     %8.1f ms   ratio %.2f\n", reader * 1e3,
              reader / floor);
  std::printf("  TStringList.LoadFromFile, plain path (whole buffer)          %8.1f ms   ratio %.2f\n", plain * 1e3,
              plain / floor);
  if (readerLines != floorLines || plainLines != floorLines)
    std::printf("  LINE COUNTS DIFFER: reader %zu, plain %zu\n", readerLines, plainLines);
}

void BlockSizeSweep(const String& path, std::size_t size) {
  std::printf("Reader cost per byte by block size (three-byte characters only, ReadToEnd):\n");
  for (int blockSize : {4096, 65536, 1048576}) {
    double best = 1e30;
    long blocks = 0, steppedBack = 0;
    std::size_t characters = 0;
    for (int run = 0; run < kRuns; ++run) {
      Rtl::TFileStream file(path, Rtl::fmOpenRead | Rtl::fmShareDenyWrite);
      TCountingStream counting(file);
      const double start = Seconds();
      Orn::TStreamReader reader(&counting, TEncoding::UTF8(), true, blockSize);
      characters = reader.ReadToEnd().size();
      best = std::min(best, Seconds() - start);
      blocks = counting.Blocks;
      steppedBack = counting.SteppedBack;
    }
    std::printf("  %7d-byte blocks: %6.2f ns/byte, %ld of %ld blocks ended inside a character%s\n", blockSize,
                best * 1e9 / static_cast<double>(size), steppedBack, blocks,
                characters * 3 == size ? "" : "  TEXT DIFFERS");
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  try {
    const std::size_t megabytes = argc > 1 ? std::wcstoul(argv[1], nullptr, 10) : 50;
    const std::size_t size = megabytes * 1000 * 1000;
    std::printf("StringListLoadBench: best of %d runs each\n", kRuns);

    const String mixed = TempPath(L"StringListLoadBench-mixed.txt");
    WriteWholeFile(mixed, MixedText(size));
    Compare("Ordinary text, CR LF lines", mixed, size);

    const String worstLines = TempPath(L"StringListLoadBench-worst-lines.txt");
    WriteWholeFile(worstLines, WorstCaseLines(size));
    Compare("Worst case: every 4096-byte block ends inside a character", worstLines, size);

    const String worstRun = TempPath(L"StringListLoadBench-worst-run.txt");
    const std::string run = WorstCaseRun(size);
    WriteWholeFile(worstRun, run);
    BlockSizeSweep(worstRun, run.size());

    for (const String& path : {mixed, worstLines, worstRun}) ::DeleteFileW(path.c_str());
    return 0;
  } catch (const Rtl::Exception& e) {
    std::printf("%s\n", e.what());
    return 1;
  }
}
