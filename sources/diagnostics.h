#pragma once
// Problems found while building, dumping or checking a catalog, each tied to a file and a
// place in it, printed as "error: FILE: PLACE: message" or "warning: ...".

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "shell/message_text.h"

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
    void Error(std::string file, std::string place, std::string message);
    void Warning(std::string file, std::string place, std::string message);

    bool HasErrors() const { return errors_ > 0; }
    int ErrorCount() const { return errors_; }
    int WarningCount() const { return warnings_; }
    const std::vector<Diagnostic>& All() const { return all_; }
    // True when some diagnostic's formatted text contains the fragment.
    bool Mentions(std::string_view fragment) const;

    void Print(std::ostream& out) const;

  private:
    std::vector<Diagnostic> all_;
    int errors_ = 0;
    int warnings_ = 0;
};

// Diagnostics of one file: a file name bound to the shared list.
class FileDiagnostics {
  public:
    FileDiagnostics(Diagnostics& diagnostics, std::string file)
        : diagnostics_(diagnostics), file_(std::move(file)) {}
    void Error(std::string place, std::string message) {
        diagnostics_.Error(file_, std::move(place), std::move(message));
    }
    void Warning(std::string place, std::string message) {
        diagnostics_.Warning(file_, std::move(place), std::move(message));
    }
    void ErrorAtLine(int line, std::string message) {
        Error(shell::LinePlace(line), std::move(message));
    }
    const std::string& File() const { return file_; }
    Diagnostics& All() { return diagnostics_; }

  private:
    Diagnostics& diagnostics_;
    std::string file_;
};

}  // namespace kestravon::sources
