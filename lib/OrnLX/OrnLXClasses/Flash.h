// The progress indicator: a reference-counted object that a long operation
// makes, feeds with a message, a position and a total, and lets go when it is
// done. Indicators nest, each thread keeping its own stack of live ones. An
// indicator draws nothing: it hands every change to a display (an
// IFlashExtender) that a host program installs for its thread, or, in a
// console program on the main thread, writes indented lines.
//
// Off the main thread every change and every message read first checks
// whether the thread was asked to stop (CheckTerminated), so any operation
// that reports progress is a stop point.
#pragma once

#include <functional>
#include <memory>

#include "OrnLX/OrnLXClasses/List.h"
#include "OrnLX/OrnLXClasses/Picture.h"
#include "OrnLX/OrnLXUtils/progress/FlashCore.h"
#include "runtime/Types.h"
#include "runtime/system/DateTime.h"
#include "runtime/system/ScopedOverride.h"
#include "runtime/win32/WinApi.h"

namespace Orn {

using Rtl::String;

class IFlash : public IFlashCore {
 public:
  // Each change and the message read stop a thread asked to terminate with
  // the silent abort (off the main thread). A negative position or total
  // fails the assertion "Assertion failure" of lib\OrnLX\OrnLXClasses.
  virtual String get_Message() = 0;
  virtual void set_Message(const String& text) = 0;
  virtual int get_Progress() = 0;
  virtual void set_Progress(int value) = 0;
  virtual int get_ProgressTotal() = 0;
  virtual void set_ProgressTotal(int value) = 0;
  // The indicator's own picture, not a copy.
  virtual TPicture& get_Picture() = 0;
  // Copies the picture in (null empties it).
  virtual void set_Picture(const TPicture* picture) = 0;
  // set_Progress(Progress + 1).
  virtual void StepIt() = 0;

 protected:
  ~IFlash() = default;
};

using IFlashPtr = std::shared_ptr<IFlash>;

// A display. Called on the indicator's thread; what CheckCancel raises
// reaches the indicator's caller unchanged.
class IFlashExtender {
 public:
  virtual ~IFlashExtender() = default;
  // picture is null when there is none to show.
  virtual void PictureChanged(const TPicture* picture) = 0;
  virtual void MessageChanged(const String& message, int level) = 0;
  virtual void ProgressChanged(int position, int total, int level) = 0;
  virtual void CheckCancel() = 0;
  virtual bool SupportsCancel() = 0;
};

using IFlashExtenderPtr = std::shared_ptr<IFlashExtender>;
// Supplies a display for one indicator; may leave extender empty.
using TCreateFlashExtenderEvent = std::function<void(bool cancellable, IFlashExtenderPtr& extender)>;

// The calling thread's display for its newest live indicator, and its
// factory of displays for single indicators. A host program sets them; the
// library never does. Both are let go when the thread ends.
IFlashExtenderPtr& ThreadFlashExtender();
TCreateFlashExtenderEvent& OnCreateFlashExtender();
// Whether a cancellable indicator made now on this thread could be shown
// with a cancel: the thread's display can cancel, or a factory is set.
bool CancellableDisplayInstalled();

// The clock of the indicators: the tick count of the 25 ms throttle and the
// local time of the remaining-seconds estimate.
struct TFlashClock {
  DWORD(WINAPI* Ticks)() = &::GetTickCount;
  Rtl::TDateTime (*Now)() = &Rtl::Now;
};

// For tests: while one lives, the indicators read their time from clock.
class TScopedFlashClockForTesting : public Rtl::TScopedOverride<TFlashClock> {
 public:
  explicit TScopedFlashClockForTesting(TFlashClock clock) noexcept;
};

class TFlash final : public IFlash {
 public:
  // Opens a "please wait", joins the thread's live indicators (its level is
  // their count then) and picks its display: the thread's, unless that one
  // cannot cancel a cancellable indicator; else one from
  // OnCreateFlashExtender, whose errors are swallowed.
  explicit TFlash(bool cancellable);
  TFlash(const TFlash&) = delete;
  TFlash& operator=(const TFlash&) = delete;
  // Must run on the thread that made it: on another one it fails the
  // assertion "Internal Error: A progress indicator must be released on the
  // thread that made it.", and since a destructor passes no error on, that
  // ends the program.
  ~TFlash();

  String get_Message() override;
  void set_Message(const String& text) override;
  int get_Progress() override { return FProgress; }
  void set_Progress(int value) override;
  int get_ProgressTotal() override { return FProgressTotal; }
  void set_ProgressTotal(int value) override;
  TPicture& get_Picture() override { return *FPicture; }
  void set_Picture(const TPicture* picture) override;
  void StepIt() override;
  // A display's CheckCancel. Not cancellable: EOrnInternalError
  // "Internal Error: CheckCancel is not enabled.".
  void CheckCancel() override;

  int Level() const noexcept { return FLevel; }
  // Estimated seconds left; 0 for no estimate.
  int SecsRemaining() const noexcept { return FSecsRemaining; }
  int ProgressPct() const noexcept { return FProgress_Pct; }

 private:
  enum class TThreadExtenderUpdate { All, Picture, Message, Progress };

  static void CheckThread();
  static void UpdateThreadExtender(TThreadExtenderUpdate what);
  void PictureChanged();
  bool UpdateProgressPct();
  void BroadcastOrCheckCancel();
  void BroadcastProgress();
  void BroadcastMessage();
  void UpdateSecsRemaining();
  String Indent() const;

  DWORD FThreadID = ::GetCurrentThreadId();
  int FLevel = 0;
  String FMessage;
  int FProgress_Pct = 0;
  int FProgress = 0;
  int FProgressTotal = 0;
  Rtl::TDateTime FProgressStartTime = 0;
  int FSecsRemaining = 0;
  std::unique_ptr<TPicture> FPicture;
  bool FCancellable = false;
  IFlashExtenderPtr FExtender;
  DWORD FLastProgressBroadcast = 0;
};

// A new indicator with the message; the total when it is not 0; with
// cancellable, one CheckCancel right away.
IFlashPtr CreateFlash(const String& message, int total, bool cancellable);
IFlashPtr CreateCancellableFlash(const String& message, int total);

// message alone when total is 0, else "message  (NN %)" with the
// percentage rounded as MulDiv does.
String ProgressText(const String& message, int position, int total);

}  // namespace Orn
