/*
 * Runs the checks of one catalog folder in a fixed order over one new context. The context loads a
 * file when it is first asked for and keeps it for later checks. The order matters: the series
 * check reads which actions and look-ups are in use, and the look-up check reads the series
 * headers and record counts that the series check leaves.
 */
#include "tools/check_context.h"

#include "shell/message_text.h"
#include "sources/catalog_text.h"
#include "tools/check_catalog.h"
#include "tools/source_files.h"

namespace kestravon::tools::check {

CheckContext::CheckContext(const std::filesystem::path& dir, sources::Diagnostics& diagnostics)
    : dir_(dir), diagnostics_(diagnostics) {}

const LoadedFile& CheckContext::File(std::string_view name) {
    if (auto it = files_.find(name); it != files_.end()) return it->second;
    LoadedFile loaded{std::string(name), std::nullopt};
    if (const auto path = dir_.Find(name)) {
        loaded.name = path->filename().string();
        loaded.bytes = ReadWholeFile(*path);
    }
    // A missing file is kept too, without bytes, so it is not looked for again. Map entries do not
    // move, so references handed out earlier stay valid.
    return files_.emplace(std::string(name), std::move(loaded)).first->second;
}

std::vector<std::string_view> WholeRecords(std::string_view bytes, std::size_t size) {
    std::vector<std::string_view> records;
    // A shorter tail is dropped: 25 bytes at size 10 give the records at 0 and 10. The size must
    // be above zero, or the loop never ends.
    for (std::size_t offset = 0; offset + size <= bytes.size(); offset += size) {
        records.push_back(bytes.substr(offset, size));
    }
    return records;
}

void WarnControlBytes(sources::FileDiagnostics& d, const std::string& place, std::string_view what,
                      std::string_view text) {
    if (auto problem = shell::ControlByteProblem(what, text)) d.Warning(place, std::move(*problem));
}

}  // namespace kestravon::tools::check

namespace kestravon::tools {

void CheckCatalog(const std::filesystem::path& dir, sources::Diagnostics& diagnostics) {
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) {
        diagnostics.Error(dir.string(), "", "is not a catalog folder");
        return;
    }
    check::CheckContext context(dir, diagnostics);
    check::CheckShellFiles(context);
    check::CheckSeriesFiles(context);
    check::CheckLookupFiles(context);
    check::CheckMailForm(context);
}

}  // namespace kestravon::tools
