// Saving a string list over an existing file without ever leaving the file
// half written: the new content goes to a temporary file in the same folder,
// which replaces the file only once it is complete.
#pragma once

#include <functional>
#include <memory>

#include "core/OrnClasses/StringList.h"
#include "runtime/Types.h"
#include "runtime/streams/Stream.h"
#include "runtime/text/Encoding.h"

namespace Launcher {

// Lets a caller put its own stream between the list and the temporary file
// (tests inject write failures this way). Answers the stream to write to.
using TSaveStreamWrapper = std::function<std::unique_ptr<Rtl::TStream>(Rtl::TStream& file)>;

// Saves the list with the encoding (its WriteBOM and LineBreak apply) to
// path, by way of a temporary file that is flushed and then moved over path.
// When path is a link (a host link under Wine included), the file it names
// is replaced, by way of a temporary file beside that file, and the link
// stays. On any failure path keeps its old bytes and the temporary file is
// removed.
// An existing path that cannot be opened for writing (read-only, held
// without sharing), a temporary file that cannot be made and a move that
// fails raise EFCreateError "Cannot create file \"%s\". %s" naming path;
// write errors pass on.
void SaveReplacingFile(Orn::TOrnStringList& list, const Rtl::String& path, const Rtl::TEncoding* encoding,
                       const TSaveStreamWrapper& wrapStream = {});

}  // namespace Launcher
