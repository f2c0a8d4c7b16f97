/*
 * Counts elapsed milliseconds from Begin(); a limit of 0 gives up at once.
 */
#include "console/printer_wait.h"

#include "console/monotonic_clock.h"

namespace kestravon::console {

void PrinterTimeLimit::Begin() { startMs_ = MonotonicMs(); }

bool PrinterTimeLimit::KeepWaiting() { return MonotonicMs() - startMs_ < limitMs_; }

}  // namespace kestravon::console
