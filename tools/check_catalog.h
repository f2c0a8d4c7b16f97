#pragma once
// kestravon-data check: validates a binary catalog. Errors are what breaks a screen or
// the start; warnings are what the program tolerates but is likely a mistake.

#include <filesystem>

#include "sources/diagnostics.h"

namespace kestravon::tools {

void CheckCatalog(const std::filesystem::path& dir, sources::Diagnostics& diagnostics);

}  // namespace kestravon::tools
