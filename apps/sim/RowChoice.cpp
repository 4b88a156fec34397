#include "RowChoice.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace sim {

namespace {

double PriceOf(const RowOffer& row) {
    return row.price.value_or(std::numeric_limits<double>::infinity());
}

// The cheapest price of a row never bought, in that currency, that the wallet cannot pay yet;
// infinity when none.
double SavingFor(const std::vector<RowOffer>& rows, bool rubies) {
    double target = std::numeric_limits<double>::infinity();
    for (const RowOffer& row : rows) {
        if (row.rubies == rubies && !row.owned && !row.affordable && row.price) {
            target = std::min(target, *row.price);
        }
    }
    return target;
}

} // namespace

std::optional<std::size_t> ChooseRow(const std::vector<RowOffer>& rows) {
    const double mostOnOwned[] = {SavingFor(rows, false) * kSavingShare,
                                  SavingFor(rows, true) * kSavingShare};
    std::optional<std::size_t> best;
    auto rank = [](const RowOffer& row) { return std::make_tuple(row.owned, PriceOf(row)); };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RowOffer& row = rows[i];
        const bool wanted = row.affordable && (!row.owned || PriceOf(row) <= mostOnOwned[row.rubies ? 1 : 0]);
        if (wanted && (!best || rank(row) < rank(rows[*best]))) {
            best = i;
        }
    }
    return best;
}

} // namespace sim
