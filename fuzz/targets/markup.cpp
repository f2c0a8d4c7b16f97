// The document markup of the sources: compiled as `build` compiles a document, and the
// viewer's bytes written back as `dump` writes them, which must build to the same bytes.

#include "fuzz/support/fuzz_checks.h"
#include "fuzz/support/fuzz_shell.h"
#include "shell/document_format.h"
#include "sources/document_markup.h"

using namespace kestravon;

namespace {

// What the viewer reads of document bytes, as the build writes it back: through the first
// end marker, or up to the end of the text and then the end-of-text byte.
std::string ViewedBytes(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(bytes[i]);
        if (byte == shell::document::kEnd) return std::string(bytes.substr(0, i + 1));
        if (byte == shell::document::kEndOfText) break;
    }
    const std::size_t end = bytes.find(static_cast<char>(shell::document::kEndOfText));
    return std::string(bytes.substr(0, end)) + static_cast<char>(shell::document::kEndOfText);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::TextOf(data, size);
    sources::Diagnostics ignored;
    sources::FileDiagnostics source(ignored, "documents/Fuzz.Doc.txt");
    sources::CompileDocument(text, source);

    sources::Diagnostics diagnostics;
    sources::FileDiagnostics back(diagnostics, "documents/Fuzz.Doc.txt");
    const std::string rebuilt = sources::CompileDocument(sources::DecompileDocument(text), back);
    fuzz::Require(!diagnostics.HasErrors(), "dumped markup builds without errors");
    fuzz::Require(rebuilt == ViewedBytes(text),
                  "dumped markup builds to the bytes the viewer reads");
    return 0;
}
