#pragma once
// kestravon-data publish: a catalog put in place under programs that are running. DIR is a
// folder of releases:
//
//   DIR/0007-20261225T214105Z/   one whole catalog each, never changed once there
//   DIR/current -> 0007-...       the link new programs read (--catalog=DIR/current)
//
// A release's name begins with a digit (so that a package's archive, sorted by name, holds
// the link after the release it leads to); other entries of DIR are left alone.
//
// A release is written under a hidden name, each file and the folder put on the disk, then
// renamed into place; `current` is made under a temporary name and renamed over the old
// link, so a program that starts finds either the old release or the new one, whole. A
// program that runs holds the release it started with (console/catalog_hold.h) and is
// counted by the shared locks it takes. The newest releases are kept (the previous ones to
// go back to), older ones are removed once no program holds them: at each publish, or by
// --prune. One publish at a time into a DIR: the next waits for the folder's lock.

#include <filesystem>
#include <ostream>

#include "sources/diagnostics.h"

namespace kestravon::tools {

// The current release and the one or two before it, to go back to by publishing one again.
inline constexpr int kKeptReleases = 3;

// Builds the sources in src, or takes the catalog in src (a folder of releases: its current
// one), checks it, and publishes it into dir as its new current release; then prunes. What
// was done goes to report, problems into diagnostics; false when nothing was published.
bool PublishCatalog(const std::filesystem::path& src, const std::filesystem::path& dir, int keep,
                    std::ostream& report, sources::Diagnostics& diagnostics);

// Removes the releases of dir beyond the newest `keep` (and the current one) that no
// program holds, and what an interrupted publish left.
bool PruneReleases(const std::filesystem::path& dir, int keep, std::ostream& report,
                   sources::Diagnostics& diagnostics);

// The releases of dir, oldest first, each with the number of programs holding it, and which
// one is current.
bool ListReleases(const std::filesystem::path& dir, std::ostream& out,
                  sources::Diagnostics& diagnostics);

}  // namespace kestravon::tools
