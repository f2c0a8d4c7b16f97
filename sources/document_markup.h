#pragma once
// Documents in the sources: UTF-8 text with a small markup, compiled into the marker
// bytes of the document viewer. Line ends become CR LF.
//
//   *word      0xDF before the word: emphasis up to the next space
//   **         a literal "*"
//   \page      0xDE, a page break; on a line of its own it takes that line's end with it
//   \end       0x1B, the end without a closing key press; only blank text may follow
//   \bell \bs  0x07, 0x08
//   \\         a literal backslash
//   \xHH       the byte HH (two hex digits)
//
// The text ends with 0x1A unless it ends with \end. The characters whose bytes are
// markers (▐ ▀ • ◘ ◙ ♪ → ←) are refused as plain text, so that no document ends, beeps
// or breaks a page by accident.

#include <string>
#include <string_view>

#include "sources/diagnostics.h"

namespace kestravon::sources {

// The document bytes; problems are errors at their line.
std::string CompileDocument(std::string_view source, FileDiagnostics& diagnostics);
// The source text of document bytes: compiling it gives the bytes the viewer reads (up
// to and including the first 0x1B, or up to the first 0x1A, which compiling adds back).
std::string DecompileDocument(std::string_view bytes);

}  // namespace kestravon::sources
