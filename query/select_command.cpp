#include "query/commands.h"

namespace kestravon::query {

CommandResult runSelect(const console::CatalogDir&, const Request&) {
    return CommandResult{kExitNothing, {}, "kestravon-query: select is not available yet"};
}

}  // namespace kestravon::query
