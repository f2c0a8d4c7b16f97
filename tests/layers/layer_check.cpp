/*
 * Checks a source tree against the layering written as arrows in its ARCHITECTURE.md and returns
 * each breach as a line of text. CheckLayers drives it: the arrows are parsed first, and without
 * them nothing else runs. Then the C++ files are gathered, their top folders give the
 * CMakeLists.txt files to read, and the libraries found there go into a Tree, which decides which
 * library owns a file. The arrows are checked for consistency, then links and includes are held
 * against them. All steps append to one vector of problems, so an empty result means that no
 * breach was found.
 */
#include "tests/layers/layer_check.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>

namespace kestravon::layers {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kArchitecture = "ARCHITECTURE.md";

// One line of the arrows: what `from` may include and link.
struct Arrow {
    // The left side, a folder or a library name.
    std::string from;
    std::vector<std::string> to;
    // True when the right side is "*" alone. `to` is emptied then, so test this before reading an
    // empty `to` as "nothing allowed".
    bool anything = false;  // "*"
    int line = 0;           // in ARCHITECTURE.md
    // Kept raw until the whole block is read, because indented lines below the arrow are appended
    // to it.
    std::string list;       // the right side as written, comments and all
};

// One kestravon_library(...) call.
struct Library {
    std::string name;
    std::string folder;
    // Names of libraries that are not ours may stand here too; Tree::Find returns null for those.
    std::vector<std::string> links;  // every argument before FILES
    // Without extensions, so that listing menu.cpp also claims menu.h.
    std::set<std::string> stems;     // the files after FILES, without their extension
    std::string file;                // the CMake file, relative to the root
    int line = 0;
};

struct Include {
    std::string file;  // relative to the root
    int line;
    std::string text;  // "shell/menu.h"
    std::string from;  // the library (or folder) of the including file
    std::string to;    // the library (or folder) of the included one
};

// Blank text gives "". The "\r" is stripped as well, so lines with CRLF endings compare equal to
// plain ones.
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return "";
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// Line n of the file is element n - 1. A file that cannot be opened gives no lines.
std::vector<std::string> ReadLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The names of an arrow's right side: comments in parentheses left out, split at commas.
std::vector<std::string> ListedNames(std::string_view list) {
    // Parentheses go before the split, so a comma inside a comment separates nothing: "base
    // (strings, paths), data" becomes "base , data" and then {"base", "data"}.
    std::string plain;
    int depth = 0;
    for (char c : list) {
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            // A stray ")" is dropped and the depth stays at 0; a negative depth would swallow the
            // names after it.
            depth = std::max(0, depth - 1);
        } else if (depth == 0) {
            plain.push_back(c);
        }
    }
    std::vector<std::string> names;
    std::istringstream parts(plain);
    for (std::string part; std::getline(parts, part, ',');) {
        // Empty parts are skipped, so a trailing comma adds no name, and a right side that holds
        // only a comment gives an empty list.
        if (auto name = Trim(part); !name.empty()) names.push_back(std::move(name));
    }
    return names;
}

// Rebuilds the rule from the parsed names, without its comments: "shell -> base, data". "*" is
// tested first because such an arrow has an empty `to` as well.
std::string RuleText(const Arrow& arrow) {
    std::string text = arrow.from + " ->";
    if (arrow.anything) return text + " *";
    if (arrow.to.empty()) return text + " nothing";
    for (std::size_t i = 0; i < arrow.to.size(); ++i) text += (i ? ", " : " ") + arrow.to[i];
    return text;
}

std::string RuleReference(const Arrow& arrow) {
    return "\"" + RuleText(arrow) + "\" (" + std::string(kArchitecture) + " line " +
           std::to_string(arrow.line) + ")";
}

// The arrows, or nullopt after reporting why there are none.
std::optional<std::vector<Arrow>> ReadArrows(const fs::path& root,
                                             std::vector<std::string>& problems) {
    const std::string doc(kArchitecture);
    if (!fs::is_regular_file(root / kArchitecture)) {
        problems.push_back(doc + ": missing");
        return std::nullopt;
    }
    const auto lines = ReadLines(root / kArchitecture);
    std::vector<Arrow> arrows;
    bool inBlock = false;
    bool started = false;  // the block being read is the arrows
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const int number = static_cast<int>(i) + 1;
        if (line.starts_with("```")) {
            // The fence that closes the arrows ends the reading, so later blocks are never looked
            // at.
            if (inBlock && started) break;
            inBlock = !inBlock;
            continue;
        }
        if (!inBlock || Trim(line).empty()) continue;
        const auto arrow = line.find("->");
        // The first non-blank line of a block decides: with "->" in it the block is the arrows,
        // otherwise the block is passed over.
        if (!started) {
            if (arrow == std::string::npos) {
                // Not the arrows: skip to the end of this block.
                while (i + 1 < lines.size() && !lines[i + 1].starts_with("```")) ++i;
                // `i` now stands just before the closing fence, so the next turn of the loop sees
                // that fence and leaves the block.
                continue;
            }
            started = true;
        }
        // An indented line continues the arrow above it, even when it contains "->" itself. This
        // test must come before the one for a missing arrow, which would report such lines.
        if (line.front() == ' ' || line.front() == '\t') {
            if (arrows.empty()) {
                problems.push_back(doc + ":" + std::to_string(number) + ": \"" + Trim(line) +
                                   "\" goes on from no arrow");
            } else {
                arrows.back().list += " " + Trim(line);
            }
            continue;
        }
        if (arrow == std::string::npos) {
            problems.push_back(doc + ":" + std::to_string(number) + ": \"" + Trim(line) +
                               "\" is not an arrow (NAME -> NAME, NAME)");
            continue;
        }
        // Split at the first "->"; the names on the right are parsed only after the loop.
        arrows.push_back({Trim(line.substr(0, arrow)), {}, false, number, line.substr(arrow + 2)});
    }
    if (!started) {
        problems.push_back(doc + ": no block of arrows");
        return std::nullopt;
    }
    // Only now are the right sides complete: a list or a comment in parentheses may run over
    // several lines.
    for (auto& arrow : arrows) {
        arrow.to = ListedNames(arrow.list);
        // "*" counts only as the sole name. In "*, base" it stays an ordinary name, and
        // CheckArrowsThemselves looks for a line of its own for it.
        arrow.anything = arrow.to == std::vector<std::string>{"*"};
        if (arrow.anything) arrow.to.clear();
    }
    return arrows;
}

// The kestravon_library(...) calls of one folder's CMakeLists.txt.
std::vector<Library> ReadLibraries(const fs::path& root, const std::string& folder) {
    const std::string file = folder + "/CMakeLists.txt";
    // Comments out, so that a call in a comment counts for nothing.
    std::string text;
    bool comment = false;
    for (char c : ReadAll(root / file)) {
        // A "#" starts a comment that lasts until the newline. The newline itself is kept, so that
        // line numbers counted in `text` match the file.
        comment = c != '\n' && (comment || c == '#');
        if (!comment) text.push_back(c);
    }
    std::vector<Library> libraries;
    const std::string_view call = "kestravon_library(";
    for (auto at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
        // Skips a longer identifier that merely ends in the call's name, such as
        // my_kestravon_library(.
        if (at > 0 &&
            (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) {
            continue;
        }
        // The arguments run to the first ")". A call that is never closed ends the search.
        const auto end = text.find(')', at);
        if (end == std::string::npos) break;
        std::istringstream arguments(text.substr(at + call.size(), end - at - call.size()));
        Library library;
        library.folder = folder;
        library.file = file;
        library.line = 1 + static_cast<int>(std::count(
                               text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        // Extraction skips spaces and newlines alike, so the name may stand on the line below the
        // parenthesis.
        arguments >> library.name;
        bool files = false;
        for (std::string argument; arguments >> argument;) {
            if (argument == "FILES") {
                files = true;
            } else if (files) {
                // Folder and extension both go: "menu.cpp" is stored as "menu".
                library.stems.insert(fs::path(argument).stem().string());
            } else {
                library.links.push_back(argument);
            }
        }
        libraries.push_back(std::move(library));
    }
    return libraries;
}

// The comparison is case-sensitive, so "menu.H" does not count.
bool IsCppFile(const fs::path& path) {
    static const std::set<std::string> kExtensions{".h", ".hpp", ".cpp", ".cc", ".c"};
    return kExtensions.contains(path.extension().string());
}

// The C++ files below root, by their path from it, build trees and hidden folders left out.
std::vector<std::string> CppFiles(const fs::path& root) {
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const auto& path = it->path();
        if (it->is_directory()) {
            // A folder holding CMakeCache.txt is taken for a build tree, whatever its name. Only
            // entries below root are tested, never root itself.
            if (path.filename().string().starts_with(".") || fs::exists(path / "CMakeCache.txt")) {
                it.disable_recursion_pending();
            }
            continue;
        }
        if (it->is_regular_file() && IsCppFile(path)) {
            // Generic form separates with "/" on every platform, which the later searches for "/"
            // rely on.
            files.push_back(path.lexically_relative(root).generic_string());
        }
    }
    // Directory iteration has no specified order; sorting keeps the order of the reports the same
    // from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// Answers which library owns a file and what a library links. The libraries do not change after
// construction, so pointers from Find stay valid as long as the Tree does.
class Tree {
  public:
    Tree(const fs::path& root, std::vector<Library> libraries)
        : root_(root), libraries_(std::move(libraries)) {}

    // The library a file of folder belongs to: a second library of the folder that names
    // it among its files, else the folder's own (or the folder, when it builds none).
    std::string OwnerOf(const std::string& folder, const std::string& rest) const {
        // Only files directly in the folder are matched by stem. If shell/ has a library
        // shell_menu listing menu.cpp, then "menu.h" belongs to shell_menu, but "sub/menu.h"
        // belongs to shell.
        if (rest.find('/') == std::string::npos) {
            const auto stem = fs::path(rest).stem().string();
            for (const auto& library : libraries_) {
                if (library.folder == folder && library.stems.contains(stem)) return library.name;
            }
        }
        return folder;
    }

    bool IsFolder(const std::string& name) const {
        // An empty name must be refused first, since root_ / "" is the root folder itself and
        // would pass.
        return !name.empty() && fs::is_directory(root_ / name);
    }

    // The first library of that name, or null when none of ours has it. The pointer belongs to the
    // Tree.
    const Library* Find(const std::string& name) const {
        for (const auto& library : libraries_) {
            if (library.name == name) return &library;
        }
        return nullptr;
    }
    const std::vector<Library>& Libraries() const { return libraries_; }

    // The libraries of ours that name links, and those they link, and so on.
    std::set<std::string> LinkedFrom(const Library& start) const {
        // A worklist over the links. `start` is in the result only if some link leads back to it.
        std::set<std::string> reached;
        std::vector<const Library*> pending{&start};
        while (!pending.empty()) {
            const Library* library = pending.back();
            pending.pop_back();
            for (const auto& link : library->links) {
                const Library* linked = Find(link);
                // Only a name reached for the first time is queued, so libraries that link each
                // other in a circle still end the loop.
                if (linked && reached.insert(link).second) pending.push_back(linked);
            }
        }
        return reached;
    }

  private:
    fs::path root_;
    std::vector<Library> libraries_;
};

// The name of a line's `#include "..."`; empty for any other line.
std::string_view IncludedName(std::string_view line) {
    // Works on `line` by reference: each call moves the front of the view past spaces and tabs,
    // which allows for "#  include".
    const auto skipBlanks = [&line] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
    };
    skipBlanks();
    if (!line.starts_with('#')) return {};
    line.remove_prefix(1);
    skipBlanks();
    if (!line.starts_with("include")) return {};
    line.remove_prefix(7);
    skipBlanks();
    // Rejects #include <...>, and also longer words such as include_next, whose next character is
    // no quote.
    if (!line.starts_with('"')) return {};
    line.remove_prefix(1);
    const auto end = line.find('"');
    // The result is a view into the caller's line and must not outlive it. A missing closing quote
    // gives an empty name.
    return end == std::string_view::npos ? std::string_view() : line.substr(0, end);
}

std::vector<Include> ReadIncludes(const fs::path& root, const Tree& tree,
                                  const std::vector<std::string>& files) {
    std::vector<Include> includes;
    for (const auto& file : files) {
        const auto slash = file.find('/');
        if (slash == std::string::npos) continue;  // a file at the top has no layer
        const std::string folder = file.substr(0, slash);
        // From here on the file stands for its owner, which may be a second library of the folder
        // rather than the folder.
        const std::string from = tree.OwnerOf(folder, file.substr(slash + 1));
        const auto lines = ReadLines(root / file);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string name(IncludedName(lines[i]));
            const auto inside = name.find('/');
            // A name without a folder, such as "menu.h", says nothing about layers; a position of
            // 0 means that the name starts with "/".
            if (inside == std::string::npos || inside == 0) continue;
            const std::string target = name.substr(0, inside);
            if (!tree.IsFolder(target)) continue;  // not one of ours ("toml++/toml.h")
            includes.push_back({file, static_cast<int>(i) + 1, name, from,
                                tree.OwnerOf(target, name.substr(inside + 1))});
        }
    }
    return includes;
}

void CheckArrowsThemselves(const std::vector<Arrow>& arrows, const Tree& tree,
                           std::vector<std::string>& problems) {
    const std::string doc(kArchitecture);
    std::map<std::string, const Arrow*> byName;
    for (const auto& arrow : arrows) {
        const std::string at = doc + ":" + std::to_string(arrow.line) + ": ";
        // The first line for a name is the one kept; a repeated one is reported and not used for
        // lookups.
        if (!byName.emplace(arrow.from, &arrow).second) {
            problems.push_back(at + arrow.from + " has a second line");
        }
        if (!tree.IsFolder(arrow.from) && !tree.Find(arrow.from)) {
            problems.push_back(at + arrow.from + " is no folder and no library");
        }
    }
    // A second pass, because an arrow may name one that stands further down and `byName` must be
    // complete first.
    for (const auto& arrow : arrows) {
        const std::string at =
            doc + ":" + std::to_string(arrow.line) + ": \"" + RuleText(arrow) + "\": ";
        for (const auto& name : arrow.to) {
            if (!byName.contains(name)) problems.push_back(at + name + " has no line of its own");
            if (name == "app") problems.push_back(at + "nothing includes app/");
        }
        if (arrow.from == "console" && !arrow.to.empty()) {
            problems.push_back(at + "console/ includes none of ours");
        }
    }
    // The arrows point one way: no name reaches itself.
    std::map<std::string, int> state;  // 1: on the path, 2: done
    std::vector<std::string> path;
    // Depth-first walk that returns true once a circle is reported. It is a std::function because
    // the lambda has to call itself.
    std::function<bool(const std::string&)> visit = [&](const std::string& name) {
        if (state[name] == 2) return false;
        // The name is already on the current path, so the circle is the path from its first place
        // onwards. With a -> b, b -> c and c -> b the path is a, b, c, and the text reads "b -> c
        // -> b".
        if (state[name] == 1) {
            std::string round;
            for (auto it = std::find(path.begin(), path.end(), name); it != path.end(); ++it) {
                round += *it + " -> ";
            }
            problems.push_back(doc + ": the arrows go round: " + round + name);
            return true;
        }
        state[name] = 1;
        path.push_back(name);
        // A name without a line of its own leads nowhere; it has been reported above.
        if (const auto it = byName.find(name); it != byName.end()) {
            for (const auto& next : it->second->to) {
                if (visit(next)) return true;
            }
        }
        path.pop_back();
        state[name] = 2;
        return false;
    };
    for (const auto& arrow : arrows) {
        // Stops at the first circle: `path` and `state` are left as they were at that point and
        // cannot serve another walk.
        if (visit(arrow.from)) break;
    }
}

}  // namespace

// Breaches come back as text in the order in which the checks run. Without readable arrows the
// result holds just the reason.
std::vector<std::string> CheckLayers(const fs::path& root) {
    std::vector<std::string> problems;
    const auto arrows = ReadArrows(root, problems);
    if (!arrows) return problems;
    std::map<std::string, const Arrow*> arrowOf;
    // For a repeated name emplace keeps the first line, as CheckArrowsThemselves does. The
    // pointers refer into `arrows`, which must stay unchanged.
    for (const auto& arrow : *arrows) arrowOf.emplace(arrow.from, &arrow);

    const auto files = CppFiles(root);
    std::set<std::string> folders;
    for (const auto& file : files) {
        if (const auto slash = file.find('/'); slash != std::string::npos) {
            folders.insert(file.substr(0, slash));
        }
    }
    std::vector<Library> libraries;
    for (const auto& folder : folders) {
        // A folder without a CMakeLists.txt has no libraries; its files then count under the
        // folder's name.
        if (!fs::is_regular_file(root / folder / "CMakeLists.txt")) continue;
        for (auto& library : ReadLibraries(root, folder)) libraries.push_back(std::move(library));
    }
    const Tree tree(root, std::move(libraries));
    CheckArrowsThemselves(*arrows, tree, problems);

    for (const auto& folder : folders) {
        if (!arrowOf.contains(folder)) {
            problems.push_back(folder + "/: a folder of C++ files that " +
                               std::string(kArchitecture) + "'s arrows do not name");
        }
    }
    for (const auto& library : tree.Libraries()) {
        const std::string at = library.file + ":" + std::to_string(library.line) + ": ";
        // In shell/ the names "shell" and "shell_menu" pass, while "menu" is reported. The check
        // of its links goes on regardless.
        if (library.name != library.folder && !library.name.starts_with(library.folder + "_")) {
            problems.push_back(at + "the library " + library.name +
                               " is not named after its folder " + library.folder);
        }
        const auto arrow = arrowOf.find(library.name);
        if (arrow == arrowOf.end()) {
            problems.push_back(at + "the library " + library.name + " has no line in " +
                               std::string(kArchitecture) + "'s arrows");
            continue;
        }
        const auto& allowed = arrow->second->to;
        for (const auto& link : library.links) {
            // Links to libraries that are not ours, to itself, or under a "*" rule need no arrow.
            if (!tree.Find(link) || link == library.name || arrow->second->anything) continue;
            if (std::find(allowed.begin(), allowed.end(), link) == allowed.end()) {
                problems.push_back(at + library.name + " links " + link + ", which breaks " +
                                   RuleReference(*arrow->second));
            }
        }
    }

    // Pairs of libraries already reported as not linked, so that many includes between the same
    // two give one line, at the first of them.
    std::set<std::pair<std::string, std::string>> unlinkedReported;
    for (const auto& include : ReadIncludes(root, tree, files)) {
        // Files of one library may include each other freely.
        if (include.from == include.to) continue;
        const std::string at = include.file + ":" + std::to_string(include.line) + ": #include \"" +
                               include.text + "\"";
        const auto arrow = arrowOf.find(include.from);
        if (arrow == arrowOf.end()) continue;  // reported with its folder or library above
        const auto& allowed = arrow->second->to;
        if (!arrow->second->anything &&
            std::find(allowed.begin(), allowed.end(), include.to) == allowed.end()) {
            problems.push_back(at + " breaks " + RuleReference(*arrow->second));
            // An include that breaks its arrow is not also reported as a missing link.
            continue;
        }
        // A library's links bring every library its files include.
        const Library* library = tree.Find(include.from);
        // Linking is asked for only where both sides are libraries. An indirect link is enough: if
        // shell links data and data links base, shell may include base as far as linking goes,
        // though its arrow must still name base.
        if (!library || !tree.Find(include.to) || tree.LinkedFrom(*library).contains(include.to)) {
            continue;
        }
        if (unlinkedReported.emplace(include.from, include.to).second) {
            problems.push_back(at + ": " + include.from + " does not link " + include.to + " (" +
                               library->file + ":" + std::to_string(library->line) + ")");
        }
    }
    return problems;
}

}  // namespace kestravon::layers
