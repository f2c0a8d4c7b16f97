#pragma once
// The sales contact printed under the form: the office of zipdata.dat for the ZIP code.

#include <optional>
#include <string>
#include <string_view>

#include "console/files.h"
#include "console/printer.h"

namespace kestravon::mailform {

inline constexpr std::size_t kZipTextLength = 6;  // the ZIP entry is cut to this
inline constexpr std::size_t kContactIndent = 15;

// The zipdata.dat line of the office for a ZIP text: every zipindex.dat record is read,
// and the last one whose prefix text starts the ZIP text decides. 0: no office (no
// match, a DataLine of 0, or no index file).
int SalesOfficeLine(const console::CatalogDir& dir, std::string_view zip);

// A file that kept the sales contact off a printout, and what is wrong with it; the screen
// adds what the visitor typed (typed), which the system log never gets.
struct ContactProblem {
    std::string fileName;
    std::string problem;
    std::string typed;
};

// Writes the contact block for the ZIP text to the job, nothing when there is no office.
// A ZIP text the files cannot be searched for, or an office line that is not there, gives
// the problem to tell the user; no ZIP text or no office for it is no problem.
std::optional<ContactProblem> PrintSalesContact(const console::CatalogDir& dir,
                                                console::PrintJob& job, std::string_view zip);

}  // namespace kestravon::mailform
