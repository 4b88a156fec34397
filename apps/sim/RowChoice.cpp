#include "RowChoice.h"

#include <limits>
#include <tuple>

namespace sim {

std::optional<std::size_t> ChooseRow(const std::vector<RowOffer>& rows) {
    std::optional<std::size_t> best;
    auto rank = [&](const RowOffer& row) {
        return std::make_tuple(row.owned, row.price.value_or(std::numeric_limits<double>::infinity()));
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].affordable && (!best || rank(rows[i]) < rank(rows[*best]))) {
            best = i;
        }
    }
    return best;
}

} // namespace sim
