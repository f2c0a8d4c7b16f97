#pragma once
// The look-up index files (self.ref, cross.ref, zipindex.dat): read record by record as
// the browser holds them, then browsed with a few keys over the sample catalog, so that
// their result panels follow the records into ts.hdr, the series files and zipdata.dat.

#include <filesystem>
#include <string>

#include "fuzz/support/fuzz_shell.h"
#include "lookup/key_text.h"
#include "lookup/lookup_browser.h"
#include "lookup/lookup_index.h"
#include "shell/help.h"

namespace kestravon::fuzz {

// The scratch directory holding the compiled sample catalog, copied in once.
inline testing::FixtureCatalog& SampleScratchCatalog() {
    static bool copied = false;
    auto& catalog = ScratchCatalog();
    if (!copied) {
        for (const auto& entry : std::filesystem::directory_iterator(KESTRAVON_CATALOG_DIR)) {
            std::filesystem::copy_file(entry.path(), catalog.Dir() / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        copied = true;
    }
    return catalog;
}

inline void ReadIndexRecords(const console::CatalogDir& dir, lookup::LookupKind kind) {
    auto index = lookup::LookupIndex::OpenLookup(dir, kind);
    if (!index) return;
    std::string previous;
    for (int n = 0; n <= index->LookupCount() + 1; ++n) {
        index->ReadLookupRecord(n);
        index->ListedText();
        std::string key = index->SearchText();
        lookup::CompareKeyText(previous, key);
        previous = std::move(key);
    }
}

// The input as the index file of that kind, read through and browsed.
inline int FuzzIndexFile(lookup::LookupKind kind, const std::uint8_t* data, std::size_t size) {
    auto& catalog = SampleScratchCatalog();
    catalog.WriteBytes(lookup::FactsOf(kind).fileName, BytesOf(data, size));
    ReadIndexRecords(console::CatalogDir(catalog.Dir()), kind);
    FuzzShell rig(catalog.Dir(),
                  "<Enter><Space><PgDn><Down><Right><Enter><Space><End><Enter>"
                  "<Space>1<Enter><Space><PgUp><Left><Up><Enter><Space><Esc>");
    UntilProgramEnds([&] {
        shell::LoadHelpPages(rig.program);
        lookup::RunLookup(rig.program, static_cast<std::uint8_t>(kind));
    });
    return 0;
}

}  // namespace kestravon::fuzz
