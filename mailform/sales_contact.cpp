/*
 * Finds the sales office for a ZIP text in two steps and prints it as the contact block.
 * SalesOfficeLine turns the text into a line number of the office file by its prefix, and
 * PrintSalesContact reads that line. It writes to the job only after the office has been read, so
 * a failure on the way leaves no half block on the printout.
 */
#include "mailform/sales_contact.h"

#include <array>
#include <cstdint>
#include <string>

#include "lookup/key_text.h"
#include "lookup/lookup_files.h"
#include "lookup/lookup_kind.h"
#include "lookup/lookup_records.h"
#include "lookup/zip_data.h"
#include "shell/file_problem_text.h"

namespace kestravon::mailform {

int SalesOfficeLine(const console::CatalogDir& dir, std::string_view zip) {
    const auto& index = lookup::FactsOf(lookup::LookupKind::kZipCode);
    auto file = console::RecordFile::Open(dir, index.fileName, index.recordSize);
    if (!file) return 0;
    zip = zip.substr(0, std::min(zip.size(), kZipTextLength));
    int found = 0;
    std::array<std::uint8_t, lookup::ZipIndexRecord::kSize> bytes{};
    while (file->Read(bytes)) {
        const auto record = lookup::ZipIndexRecord::Parse(bytes);
        const std::string prefix = lookup::ZipPrefixText(record.ZipPrefix);
        // A later record replaces an earlier match, even a longer one: if "101" comes first and
        // "10" after it, 10115 gets the line of "10". An entry shorter than the prefix does not
        // match.
        if (zip.size() >= prefix.size() && zip.substr(0, prefix.size()) == prefix) {
            found = record.DataLine;
        }
    }
    return found;
}

std::optional<ContactProblem> PrintSalesContact(const console::CatalogDir& dir,
                                                console::PrintJob& job, std::string_view zip) {
    const std::string_view indexName = lookup::FactsOf(lookup::LookupKind::kZipCode).fileName;
    // SalesOfficeLine answers 0 both for an index it cannot open and for no match, so the
    // unreadable index is told apart here.
    if (!zip.empty() && !dir.CanRead(indexName)) {
        return ContactProblem{std::string(indexName), std::string(shell::kNotFoundProblem), {}};
    }
    const int line = SalesOfficeLine(dir, zip);
    if (line <= 0) return std::nullopt;
    // An office line that is not there (no zipdata.dat, a line past its end) prints no
    // contact block: a heading over nothing would send the form nowhere.
    const auto office = lookup::ReadZipDataLine(dir, line, lookup::kPrintLineLength);
    if (!office) {
        // Either the office file cannot be read, or it can and lacks the line that the index
        // names.
        if (!dir.CanRead(lookup::kZipDataName)) {
            return ContactProblem{
                std::string(lookup::kZipDataName), std::string(shell::kNotFoundProblem), {}};
        }
        return ContactProblem{std::string(lookup::kZipDataName),
                              "has no line " + std::to_string(line) + ", the sales office of",
                              " ZIP code " + std::string(zip)};
    }
    job.WriteLine();
    job.WriteLine();
    job.WriteLine("Sales");
    job.WriteLine("   Contact:");
    // The first field is never printed; a line without "|" is all contact text.
    const auto fields = lookup::OfficeFields(*office);
    const std::string indent(kContactIndent, ' ');
    for (std::size_t i = fields.size() > 1 ? 1 : 0; i < fields.size(); ++i) {
        job.WriteLine(indent + fields[i]);
    }
    return std::nullopt;
}

}  // namespace kestravon::mailform
