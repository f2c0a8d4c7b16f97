#pragma once
// The layer check: the arrows of ARCHITECTURE.md held against every `#include "folder/..."`
// of a source tree and every kestravon_library(...) link of its folders' CMake files. The
// arrows are the first fenced block of ARCHITECTURE.md that begins with one:
//
//   shell    -> console (a comment), console_png
//   console  -> (nothing of ours)
//   tests    -> *
//
// A name is a folder and its library, or a second library of a folder, which its folder's
// kestravon_library(NAME ... FILES a.cpp b.cpp) line gives the files (and their headers)
// of; "*" is any folder. A line that goes on is indented.

#include <filesystem>
#include <string>
#include <vector>

namespace kestravon::layers {

// Every problem as one line, "FILE:LINE: what is wrong", in the order of the files; none
// when the tree keeps its layers. Build trees (a folder with a CMakeCache.txt) and hidden
// folders are not read.
std::vector<std::string> CheckLayers(const std::filesystem::path& root);

}  // namespace kestravon::layers
