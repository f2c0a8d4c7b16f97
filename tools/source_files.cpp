/*
 * Tells catalog file names apart, reads whole files, and replaces an output folder with a new
 * tree. The new tree is first written in full beside the old folder; then the old one is renamed
 * aside, the new one renamed in, and the old one deleted last, so a failed write leaves the old
 * folder as it was. An existing folder is replaced only when its contents fit the caller's policy.
 */
#include "tools/source_files.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "console/text_helpers.h"

namespace kestravon::tools {

namespace fs = std::filesystem;

bool IsPictureFileName(std::string_view name) {
    // The name must be longer than the extension, so a bare extension is not a picture.
    return name.size() > binary::kPictureExtension.size() &&
           console::EndsWithIgnoringCase(name, binary::kPictureExtension);
}

bool IsFixedCatalogName(std::string_view name) {
    constexpr std::string_view kFixed[] = {
        binary::kMenus,       binary::kDocumentNames, binary::kHelp,
        binary::kSeriesIndex, binary::kSelfRef,       binary::kCrossRef,
        binary::kZipIndex,    binary::kZipData,       binary::kMailForm};
    return std::ranges::any_of(
        kFixed, [name](std::string_view fixed) { return console::SameIgnoringCase(name, fixed); });
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Only a read error counts. An empty file sets the fail bit of the output stream, not the bad
    // bit of `in`, and comes back as an empty string.
    if (in.bad()) return std::nullopt;
    return bytes.str();
}

namespace {

bool Replaceable(const fs::path& out, ReplacePolicy policy) {
    std::error_code error;
    if (!fs::is_directory(out, error)) return false;
    bool empty = true;
    bool looksRight = false;
    for (const auto& entry : fs::directory_iterator(out, error)) {
        empty = false;
        const std::string name = entry.path().filename().string();
        if (policy == ReplacePolicy::kBinaryCatalog) {
            // A catalog may hold files of any name as long as one fixed name is among them, but a
            // single subfolder rules it out.
            if (!entry.is_regular_file(error)) return false;
            if (IsFixedCatalogName(name)) looksRight = true;
        } else {
            const bool folder = name == source::kDocumentsFolder ||
                                name == source::kPicturesFolder || name == source::kSeriesFolder;
            const bool file =
                name == source::kMenus || name == source::kDocumentNames || name == source::kHelp ||
                name == source::kSeries || name == source::kSelfRef || name == source::kCrossRef ||
                name == source::kOffices || name == source::kZipIndex || name == source::kMailForm;
            // Sources are held to a stricter rule: one unknown name, or a plain file where a
            // folder belongs, refuses the whole folder.
            if (folder ? !entry.is_directory(error) : !file) return false;
            looksRight = true;
        }
    }
    return !error && (empty || looksRight);
}

fs::path SiblingName(const fs::path& out, std::string_view tag) {
    // A bare name has an empty parent, which stands for the working folder. For build/catalog, the
    // tag new and process 4321 this gives build/.catalog.new-4321, then the same with -1 if that
    // is taken.
    const fs::path parent = out.parent_path().empty() ? fs::path(".") : out.parent_path();
    const std::string base =
        "." + out.filename().string() + "." + std::string(tag) + "-" + std::to_string(::getpid());
    fs::path candidate = parent / base;
    for (int n = 1; fs::exists(candidate); ++n)
        candidate = parent / (base + "-" + std::to_string(n));
    return candidate;
}

}  // namespace

bool WriteTreeInPlaceOf(const fs::path& outArgument, const FileTree& files, ReplacePolicy policy,
                        sources::Diagnostics& diagnostics) {
    // With a trailing slash, build/catalog/ has an empty last part; its parent_path is
    // build/catalog, which gives the sibling names something to build on.
    const fs::path out = outArgument.has_filename() ? outArgument : outArgument.parent_path();
    const std::string shown = outArgument.string();
    std::error_code error;
    const bool exists = fs::exists(out, error);
    if (exists && !Replaceable(out, policy)) {
        diagnostics.Error(shown, "",
                          policy == ReplacePolicy::kBinaryCatalog
                              ? "exists and is not a catalog folder; it is left as it is"
                              : "exists and is not a folder of catalog sources; it is left as it "
                                "is (choose a new folder)");
        return false;
    }
    const fs::path temporary = SiblingName(out, "new");
    auto fail = [&](const std::string& message) {
        diagnostics.Error(shown, "", message);
        fs::remove_all(temporary, error);
        return false;
    };
    if (!fs::create_directories(temporary, error)) {
        return fail("cannot create a folder beside it: " + error.message());
    }
    for (const auto& [name, bytes] : files) {
        const fs::path path = temporary / name;
        fs::create_directories(path.parent_path(), error);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        file.close();
        // Tested after close, so a failure to flush the last bytes is caught too.
        if (!file) return fail("cannot write " + name);
    }
    fs::path old;
    if (exists) {
        old = SiblingName(out, "old");
        // A folder cannot be renamed over one that has files in it, so the old one has to move
        // away first.
        fs::rename(out, old, error);
        if (error) return fail("cannot move the old folder aside: " + error.message());
    }
    fs::rename(temporary, out, error);
    if (error) {
        // Puts the old folder back under its name before the new tree is deleted.
        if (exists) fs::rename(old, out, error);
        return fail("cannot put the new folder in place");
    }
    if (exists) fs::remove_all(old, error);
    return true;
}

}  // namespace kestravon::tools
