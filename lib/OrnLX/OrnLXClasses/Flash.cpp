/*
 * Turns changes of message, position, total and picture into calls on one output. A broadcast
 * tries the indicator's own display first, then the thread's display, and for messages and
 * progress lastly the console. The thread's display is fed from the newest live indicator,
 * whichever one changed, so releasing an inner indicator brings the outer one's state back.
 * Changes of position and total must alter the whole percentage and then pass a 25 ms throttle
 * before they are shown. The indicator list and installed displays are kept per thread and
 * therefore need no lock.
 */
#include "OrnLX/OrnLXClasses/Flash.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "OrnLX/OrnLXClasses/ManagedThread.h"
#include "OrnLX/OrnLXUtils/progress/PleaseWait.h"
#include "core/OrnSysUtils/Exceptions.h"
#include "core/OrnSysUtils/Helpers.h"
#include "runtime/errors/Exceptions.h"
#include "runtime/text/Format.h"
#include "runtime/threads/Thread.h"
#include "runtime/threads/ThreadOwned.h"

namespace Orn {

namespace {

constexpr const wchar_t* kUnit = L"lib\\OrnLX\\OrnLXClasses";
constexpr DWORD kProgressThrottleMs = 25;
constexpr double kSecsPerDay = 86400.0;

// What a thread keeps of its indicators. Released when the thread ends, so a
// display or factory left installed goes with it.
struct TThreadIndicators {
  // The live indicators, oldest first; there only while there are some.
  std::unique_ptr<TOrnList<TFlash*>> Live;
  IFlashExtenderPtr Extender;
  TCreateFlashExtenderEvent OnCreateExtender;
};

TThreadIndicators& ThreadIndicators() {
  static Rtl::TThreadOwned<TThreadIndicators> perThread;
  return perThread.Get();
}

// Unlike the state above, the clock is shared by all threads, so an override reaches indicators on
// other threads too.
TFlashClock& FlashClock() noexcept {
  static TFlashClock clock;
  return clock;
}

bool OnMainThread() noexcept { return ::GetCurrentThreadId() == Rtl::MainThreadID(); }
bool WritesToConsole() noexcept { return Rtl::IsConsole() && OnMainThread(); }

// MulDiv rounds to the nearest whole number, so 1 of 3 gives 33 and 2 of 3 gives 67. It returns -1
// for a zero divisor, hence the separate case.
int Percentage(int position, int total) noexcept { return total == 0 ? 0 : ::MulDiv(position, 100, total); }

// Whole seconds between two local times, counted in whole milliseconds so
// that 16 s apart never reads as 15.999.
long long SecondsBetween(Rtl::TDateTime now, Rtl::TDateTime then) noexcept {
  return std::llabs(std::llround(now * kSecsPerDay * 1000.0) - std::llround(then * kSecsPerDay * 1000.0)) / 1000;
}

}  // namespace

IFlashExtenderPtr& ThreadFlashExtender() { return ThreadIndicators().Extender; }
TCreateFlashExtenderEvent& OnCreateFlashExtender() { return ThreadIndicators().OnCreateExtender; }

bool CancellableDisplayInstalled() {
  const TThreadIndicators& thread = ThreadIndicators();
  return (thread.Extender && thread.Extender->SupportsCancel()) || thread.OnCreateExtender;
}

TScopedFlashClockForTesting::TScopedFlashClockForTesting(TFlashClock clock) noexcept
    : TScopedOverride(FlashClock(), clock) {}

TFlash::TFlash(bool cancellable) : FPicture(std::make_unique<TPicture>()), FCancellable(cancellable) {
  // Edits made directly on the picture from get_Picture reach the display through this hook. It
  // captures this, so the destructor must clear it.
  FPicture->OnChange = [this](TPicture&) { PictureChanged(); };
  TThreadIndicators& thread = ThreadIndicators();
  BeginPleaseWait();
  if (!thread.Live) thread.Live = std::make_unique<TOrnList<TFlash*>>();
  thread.Live->Add(this);
  // Counted after the Add, so the outermost indicator has level 1 and one nested in it level 2.
  // The level stays fixed when others are released.
  FLevel = thread.Live->Count();
  try {
    // A thread display that cannot cancel is passed over for a cancellable indicator. If no
    // factory supplies another, FExtender stays empty and the broadcasts still fall back to the
    // thread's display.
    const bool threadDisplayServes = thread.Extender && !(FCancellable && !thread.Extender->SupportsCancel());
    if (!threadDisplayServes && thread.OnCreateExtender) {
      try {
        // The factory fills a local, so one that sets a display and then throws leaves nothing
        // behind in FExtender.
        IFlashExtenderPtr extender;
        thread.OnCreateExtender(FCancellable, extender);
        FExtender = std::move(extender);
      } catch (...) {
        // A failed factory leaves the indicator without a display of its own.
        FExtender.reset();
      }
    }
  } catch (...) {
    // No destructor runs for a half-made indicator: leave the thread's list.
    thread.Live->Remove(this);
    if (thread.Live->Count() == 0) thread.Live.reset();
    EndPleaseWait();
    throw;
  }
}

TFlash::~TFlash() {
  // Another thread's indicators are not this thread's to change.
  RTL_ASSERT_MSG(FThreadID == ::GetCurrentThreadId(),
                 L"Internal Error: A progress indicator must be released on the thread that made it.", kUnit);
  TThreadIndicators& thread = ThreadIndicators();
  thread.Live->Remove(this);
  // An empty list is dropped at once: UpdateThreadExtender takes a null Live to mean no indicators
  // and calls Last() only on an existing list.
  if (thread.Live->Count() == 0) thread.Live.reset();
  FPicture->OnChange = nullptr;
  FPicture.reset();
  try {
    EndPleaseWait();
    // This must follow the removal above, so that the display is refreshed from the indicator that
    // is now newest, or cleared when none is left.
    if (thread.Extender) UpdateThreadExtender(TThreadExtenderUpdate::All);
  } catch (...) {
    // A display or hook that fails while an indicator goes has nobody to
    // report to: the indicator is released by whatever let it go.
  }
}

void TFlash::CheckThread() {
  if (!OnMainThread()) CheckTerminated();
}

String TFlash::get_Message() {
  CheckThread();
  return FMessage;
}

void TFlash::set_Message(const String& text) {
  CheckThread();
  if (text != FMessage) {
    FMessage = text;
    BroadcastMessage();
  } else if (FCancellable) {
    // Setting the same text again draws nothing but still gives the user a chance to cancel.
    CheckCancel();
  }
}

void TFlash::set_Progress(int value) {
  RTL_ASSERT(value >= 0, kUnit);
  CheckThread();
  // A position without a total counts as being out of 100. A position beyond the total raises it:
  // 150 of 100 becomes 150 of 150, and the time estimate starts afresh because its scale has
  // changed.
  if (value > 0 && FProgressTotal == 0) FProgressTotal = 100;
  if (FProgressTotal < value) {
    FProgressTotal = value;
    FProgressStartTime = 0;
  }
  FProgress = value;
  BroadcastOrCheckCancel();
}

void TFlash::set_ProgressTotal(int value) {
  RTL_ASSERT(value >= 0, kUnit);
  CheckThread();
  if (FProgressTotal != 0 && FProgressTotal != value) FProgressStartTime = 0;
  // The position never exceeds the total: with position 80, a new total of 50 gives 50 of 50.
  if (value < FProgress) FProgress = value;
  FProgressTotal = value;
  BroadcastOrCheckCancel();
}

void TFlash::set_Picture(const TPicture* picture) { FPicture->Assign(picture); }

void TFlash::StepIt() { set_Progress(FProgress + 1); }

void TFlash::CheckCancel() {
  CheckThread();
  if (!FCancellable) throw EOrnInternalError(L"Internal Error: CheckCancel is not enabled.");
  if (FExtender) {
    FExtender->CheckCancel();
  } else if (const IFlashExtenderPtr threadDisplay = ThreadIndicators().Extender) {
    threadDisplay->CheckCancel();
  }
}

void TFlash::BroadcastOrCheckCancel() {
  if (UpdateProgressPct()) {
    BroadcastProgress();
  } else if (FCancellable) {
    CheckCancel();
  }
}

// With a total of 1000, positions 5 to 14 all round to 1 %, so only the first of them broadcasts.
// The new percentage is stored before the throttle is tested, so a throttled one is not sent again
// until the percentage next changes.
bool TFlash::UpdateProgressPct() {
  const int pct = Percentage(FProgress, FProgressTotal);
  if (pct == FProgress_Pct) return false;
  FProgress_Pct = pct;
  return true;
}

void TFlash::BroadcastProgress() {
  const TFlashClock& clock = FlashClock();
  // The start and the finish bypass the throttle, so a display is not left short of the final
  // position.
  if (FProgress != 0 && FProgress != FProgressTotal &&
      TicksBetween(FLastProgressBroadcast, clock.Ticks()) <= kProgressThrottleMs)
    return;
  UpdateSecsRemaining();
  if (FExtender) {
    FExtender->ProgressChanged(FProgress, FProgressTotal, FLevel);
  } else if (ThreadIndicators().Extender) {
    UpdateThreadExtender(TThreadExtenderUpdate::Progress);
  } else if (WritesToConsole()) {
    WriteConsoleLine(Rtl::Format(L"%s%s", {Indent(), ProgressText(FMessage, FProgress, FProgressTotal)}));
  }
  // The clock is read again after the display has returned, so slow drawing does not use up the 25
  // ms pause.
  FLastProgressBroadcast = clock.Ticks();
}

void TFlash::UpdateSecsRemaining() {
  const Rtl::TDateTime now = FlashClock().Now();
  // Zero means not started. The first broadcast with a total stamps the start, and the setters
  // write 0 to restart the estimate.
  if (FProgressStartTime == 0 && FProgressTotal > 0) FProgressStartTime = now;
  FSecsRemaining = 0;
  // Seconds are truncated, so the estimate needs 16 full seconds as well as a position of at least
  // 11.
  if (FProgressStartTime != 0 && SecondsBetween(now, FProgressStartTime) > 15 && FProgress > 10) {
    const double elapsed = (now - FProgressStartTime) * kSecsPerDay;
    // The default rounding mode: halves to even.
    const double remaining = std::nearbyint(static_cast<double>(FProgressTotal) / FProgress * elapsed - elapsed);
    // The range is tested before the cast, which is undefined for values outside int. The negated
    // form rejects NaN as well.
    if (!(remaining >= -2147483648.0 && remaining <= 2147483647.0)) Rtl::RaiseRangeError();
    FSecsRemaining = static_cast<int>(remaining);
  }
}

void TFlash::BroadcastMessage() {
  if (FExtender) {
    FExtender->MessageChanged(FMessage, FLevel);
  } else if (ThreadIndicators().Extender) {
    UpdateThreadExtender(TThreadExtenderUpdate::Message);
  } else if (WritesToConsole()) {
    WriteConsoleLine(Rtl::Format(L"%s%s", {Indent(), FMessage}));
  }
}

void TFlash::PictureChanged() {
  CheckThread();
  if (FExtender) {
    FExtender->PictureChanged(FPicture.get());
  } else if (ThreadIndicators().Extender) {
    UpdateThreadExtender(TThreadExtenderUpdate::Picture);
  }
}

// Sends the newest indicator's values, not those of the caller. A change to an outer indicator
// therefore repeats the inner one's state and leaves the outer one's hidden until the inner one
// goes.
void TFlash::UpdateThreadExtender(TThreadExtenderUpdate what) {
  const TThreadIndicators& thread = ThreadIndicators();
  // A copy: the display stays alive through its calls even if one of them
  // installs another.
  const IFlashExtenderPtr display = thread.Extender;
  RTL_ASSERT(display != nullptr, kUnit);
  const TFlash* newest = thread.Live ? thread.Live->Last() : nullptr;
  const bool all = what == TThreadExtenderUpdate::All;
  if (all || what == TThreadExtenderUpdate::Picture)
    display->PictureChanged(newest ? newest->FPicture.get() : nullptr);
  if (all || what == TThreadExtenderUpdate::Message)
    display->MessageChanged(newest ? newest->FMessage : String(), newest ? newest->FLevel : 0);
  if (all || what == TThreadExtenderUpdate::Progress) {
    if (newest) {
      display->ProgressChanged(newest->FProgress, newest->FProgressTotal, newest->FLevel);
    } else {
      display->ProgressChanged(0, 0, 0);
    }
  }
}

// Two spaces a level, capped at 13: level 1 gives 2, level 6 gives 12, and level 7 and deeper give
// 13.
String TFlash::Indent() const { return String(static_cast<std::size_t>(std::min(2 * FLevel, 13)), L' '); }

IFlashPtr CreateFlash(const String& message, int total, bool cancellable) {
  auto flash = std::make_shared<TFlash>(cancellable);
  flash->set_Message(message);
  // At position 0 the percentage stays 0, so setting the total broadcasts nothing; a display
  // learns the total with the first progress it is sent.
  if (total != 0) flash->set_ProgressTotal(total);
  // If this throws, the shared pointer releases the new indicator, which leaves the thread's list
  // again.
  if (cancellable) flash->CheckCancel();
  return flash;
}

IFlashPtr CreateCancellableFlash(const String& message, int total) {
  return CreateFlash(message, total, /*cancellable=*/true);
}

String ProgressText(const String& message, int position, int total) {
  if (total == 0) return message;
  return Rtl::Format(L"%s  (%d %%)", {message, Percentage(position, total)});
}

}  // namespace Orn
