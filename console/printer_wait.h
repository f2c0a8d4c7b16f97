#pragma once
// The side that waits while a job is handed over to the printer: it may stop waiting
// (Esc, a time-out), and it hears why a job was not printed.

#include <string_view>

namespace kestravon::console {

// Asked while a job is handed over whether to go on waiting for the printer.
class PrinterWait {
  public:
    virtual ~PrinterWait() = default;
    // The hand-over begins: a time-out counts from here.
    virtual void Begin() = 0;
    // Asked between the steps of the hand-over, at least every few tens of milliseconds;
    // false gives the job up, and it then counts as not printed.
    virtual bool KeepWaiting() = 0;
    // The job was not printed: the printer refused or failed it (why: the printer, what
    // failed and its reason: "lp: exit status 1: lp: ..."), or KeepWaiting gave it up before
    // the printer had taken it.
    virtual void Failed(std::string_view why) { (void)why; }
    virtual void GaveUp(std::string_view printer) { (void)printer; }
};

// The settings' time-out on the steady clock, for a printer used without a keyboard.
class PrinterTimeLimit final : public PrinterWait {
  public:
    explicit PrinterTimeLimit(int seconds) : limitMs_(seconds * 1000LL) {}
    void Begin() override;
    bool KeepWaiting() override;

  private:
    long long limitMs_;
    long long startMs_ = 0;
};

}  // namespace kestravon::console
