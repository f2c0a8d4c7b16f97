#include "app/catalog_actions.h"

namespace kestravon::app {

// The look-ups, the information form and the parametric selection are not part of this
// build yet; their menu items do nothing until they are.
void CatalogActions::RunLookup(std::uint8_t) {}
void CatalogActions::RunMailForm() {}
void CatalogActions::RunParametricInquiry() {}

}  // namespace kestravon::app
