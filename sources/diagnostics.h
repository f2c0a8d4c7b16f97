#pragma once
// Problems found while building, dumping or checking a catalog, each tied to a file and a
// place in it, printed as "error: FILE: PLACE: message" or "warning: ...".

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "shell/startup_rules.h"

namespace kestravon::sources {

enum class Severity { kWarning, kError };

struct Diagnostic {
    Severity severity;
    std::string file;
    std::string place;  // "line 4", "record 2", "record 3: item 1"; may be empty
    std::string message;
};

std::string FormatDiagnostic(const Diagnostic& diagnostic);

class Diagnostics {
  public:
    void error(std::string file, std::string place, std::string message);
    void warning(std::string file, std::string place, std::string message);

    bool hasErrors() const { return errors_ > 0; }
    int errorCount() const { return errors_; }
    int warningCount() const { return warnings_; }
    const std::vector<Diagnostic>& all() const { return all_; }
    // True when some diagnostic's formatted text contains the fragment.
    bool mentions(std::string_view fragment) const;

    void print(std::ostream& out) const;

  private:
    std::vector<Diagnostic> all_;
    int errors_ = 0;
    int warnings_ = 0;
};

using shell::LinePlace;
using shell::RecordPlace;

// Diagnostics of one file: a file name bound to the shared list.
class FileDiagnostics {
  public:
    FileDiagnostics(Diagnostics& diagnostics, std::string file)
        : diagnostics_(diagnostics), file_(std::move(file)) {}
    void error(std::string place, std::string message) {
        diagnostics_.error(file_, std::move(place), std::move(message));
    }
    void warning(std::string place, std::string message) {
        diagnostics_.warning(file_, std::move(place), std::move(message));
    }
    void errorAtLine(int line, std::string message) { error(LinePlace(line), std::move(message)); }
    const std::string& file() const { return file_; }
    Diagnostics& all() { return diagnostics_; }

  private:
    Diagnostics& diagnostics_;
    std::string file_;
};

}  // namespace kestravon::sources
