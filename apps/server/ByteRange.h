// The Range header of a file request. Only one range is served: a list of several (which could ask for the
// same bytes thousands of times in one small request) is refused outright.
#pragma once

#include <cstdint>
#include <string_view>

namespace server {

struct ByteRange {
    enum class Kind {
        Whole,         // no usable Range header: send the whole file (200)
        Part,          // send bytes first..last (206)
        Unsatisfiable, // no byte of the file is asked for (416)
        Several,       // more than one range asked for (416)
    };
    Kind kind = Kind::Whole;
    uint64_t first = 0;
    uint64_t last = 0; // inclusive

    uint64_t Length() const { return last - first + 1; }
};

// header is the Range header's value ("" when absent), size the file's size. A header that is not a
// well-formed bytes range is ignored, as HTTP asks.
ByteRange ParseByteRange(std::string_view header, uint64_t size);

} // namespace server
