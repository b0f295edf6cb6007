// Host commands for tests that need something only the host can make, such
// as a symbolic link. Under Wine a host program starts without a process
// handle, so the command ends by writing a marker file that the test waits for.
#pragma once

#include "runtime/Types.h"
#include "support/TestFolders.h"
#include "support/TestHangGuard.h"

namespace OrnTest {

using Rtl::String;

// The text in single quotes, which the host shell takes literally.
String ShellWord(const String& text);

// Runs `/bin/sh -c command` with folder (a DOS path) as its working folder and
// waits until it has finished (at most timeoutMs); answers its exit status.
// Raises std::runtime_error when it cannot be started or does not finish in time.
int RunHostCommand(const String& folder, const String& command, unsigned timeoutMs = kHangGuardMs);

// What the host command printed on its standard output, without the last
// line break. Raises std::runtime_error when it fails or cannot be run.
String HostCommandOutput(const String& command);

// Makes the host symbolic link folder\linkName pointing at target (a path
// relative to the folder, or an absolute host path); the folder may be of any
// length. Raises std::runtime_error when ln fails.
void MakeHostSymlink(const String& folder, const String& target, const String& linkName);

// The host path of the named prefix of the test run's Wine session (named by
// wine-run.sh in ORN_WINE_SESSION), for a child that must not run in this
// test's prefix. Raises std::runtime_error outside a session.
String SessionPrefixPath(const String& name);

// Makes the host folder take no new file (immutable: permissions do not stop
// root) for the life of the object. Immutable() is false where the file
// system has no such flag.
class ImmutableFolder {
 public:
  explicit ImmutableFolder(const HostTempFolder& folder);
  ImmutableFolder(const ImmutableFolder&) = delete;
  ImmutableFolder& operator=(const ImmutableFolder&) = delete;
  ~ImmutableFolder();
  bool Immutable() const noexcept { return FImmutable; }

 private:
  String FFolder;
  bool FImmutable = false;
};

// A temporary folder for host links. Its links are removed on the host side
// before the folder goes: deleting a link through Wine 8 deletes its target.
class LinkTempFolder : public TempFolder {
 public:
  LinkTempFolder() = default;
  ~LinkTempFolder();
};

}  // namespace OrnTest
