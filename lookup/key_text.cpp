#include "lookup/key_text.h"

#include "shell/counted_string.h"

namespace kestravon::lookup {

std::string ShowRcPlaceholder(std::string_view partNumber) {
    std::string text(partNumber);
    const std::size_t at = text.find('@');
    if (at == std::string::npos) {
        text.insert(0, "(RC)");
    } else {
        text.replace(at, 1, "(RC)");
    }
    return shell::fitCapacity(text, 255);
}

std::string ZipPrefixText(std::int32_t prefix) {
    std::string text = std::to_string(prefix);
    while (text.size() < 3) text.insert(text.begin(), '0');
    return text;
}

std::string listedKeyText(const PartRefRecord& record) {
    return ShowRcPlaceholder(record.PartNumber);
}
std::string listedKeyText(const CrossRefRecord& record) { return record.CompetitorPartNumber; }
std::string listedKeyText(const ZipIndexRecord& record) { return ZipPrefixText(record.ZipPrefix); }

std::string searchKeyText(const PartRefRecord& record) { return record.PartNumber; }
std::string searchKeyText(const CrossRefRecord& record) {
    std::string key = record.CompetitorPartNumber;
    if (!key.empty() && key[0] == kMicroSign) key[0] = 'U';
    return key;
}
std::string searchKeyText(const ZipIndexRecord& record) { return ZipPrefixText(record.ZipPrefix); }

int compareKeyText(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace kestravon::lookup
