/*
 * Collects errors and warnings in one list, in the order they are reported, with a running count
 * for each severity. Searching and printing go through the same formatter, so a fragment is looked
 * for in just the text that would be printed.
 */
#include "sources/diagnostics.h"

#include <algorithm>

namespace kestravon::sources {

std::string FormatDiagnostic(const Diagnostic& d) {
    std::string text = d.severity == Severity::kError ? "error: " : "warning: ";
    text += d.file;
    // An empty place is left out together with its colon, giving "error: FILE: message".
    if (!d.place.empty()) text += ": " + d.place;
    text += ": " + d.message;
    return text;
}

void Diagnostics::Error(std::string file, std::string place, std::string message) {
    all_.push_back({Severity::kError, std::move(file), std::move(place), std::move(message)});
    ++errors_;
}

void Diagnostics::Warning(std::string file, std::string place, std::string message) {
    all_.push_back({Severity::kWarning, std::move(file), std::move(place), std::move(message)});
    ++warnings_;
}

bool Diagnostics::Mentions(std::string_view fragment) const {
    return std::ranges::any_of(all_, [fragment](const auto& d) {
        return FormatDiagnostic(d).find(fragment) != std::string::npos;
    });
}

void Diagnostics::Print(std::ostream& out) const {
    for (const auto& d : all_) out << FormatDiagnostic(d) << '\n';
}

}  // namespace kestravon::sources
