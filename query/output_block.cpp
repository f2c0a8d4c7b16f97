/*
 * Gathers text in a block and hands it to the stream when the next piece no longer fits, so the
 * pieces keep their order.
 */
#include "query/output_block.h"

#include <cstring>

namespace kestravon::query {

void OutputBlock::Put(std::string_view text) {
    if (used_ + text.size() > block_.size()) {
        Flush();
        // The block is already flushed here, so the oversized text still follows what came before
        // it.
        if (text.size() > block_.size()) {
            out_.write(text.data(), static_cast<std::streamsize>(text.size()));
            return;
        }
    }
    if (text.empty()) return;  // an empty view may point nowhere
    std::memcpy(block_.data() + used_, text.data(), text.size());
    used_ += text.size();
}

void OutputBlock::Flush() {
    out_.write(block_.data(), static_cast<std::streamsize>(used_));
    used_ = 0;
}

}  // namespace kestravon::query
