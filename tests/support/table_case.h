#pragma once
// One row of a table of cases: what goes in and what it should give, and a name for the
// rows whose input does not say what they are about. A table whose rows hold more than
// that keeps a struct of its own, with a name for each field.

#include <string_view>

namespace kestravon::testing {

template <typename Input, typename Expected>
struct Case {
    Input input;
    Expected expected;
};

template <typename Input, typename Expected>
struct NamedCase {
    std::string_view name;
    Input input;
    Expected expected;
};

}  // namespace kestravon::testing
