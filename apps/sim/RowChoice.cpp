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

// Worth its price while the player saves for a new row, if it does.
bool Wanted(const RowOffer& row, const std::vector<RowOffer>& rows) {
    return !row.owned || PriceOf(row) <= SavingFor(rows, row.rubies) * kSavingShare;
}

} // namespace

std::optional<std::size_t> ChooseRow(const std::vector<RowOffer>& rows) {
    std::optional<std::size_t> best;
    auto rank = [](const RowOffer& row) { return std::make_tuple(row.owned, PriceOf(row)); };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RowOffer& row = rows[i];
        if (row.affordable && Wanted(row, rows) && (!best || rank(row) < rank(rows[*best]))) {
            best = i;
        }
    }
    return best;
}

std::optional<double> NextPrice(const std::vector<RowOffer>& rows, bool rubies) {
    std::optional<double> lowest;
    for (const RowOffer& row : rows) {
        if (row.rubies == rubies && row.price && Wanted(row, rows) && (!lowest || *row.price < *lowest)) {
            lowest = row.price;
        }
    }
    return lowest;
}

std::optional<double> SavingTarget(const std::vector<RowOffer>& rows, bool rubies) {
    const double target = SavingFor(rows, rubies);
    return target < std::numeric_limits<double>::infinity() ? std::optional<double>(target) : std::nullopt;
}

} // namespace sim
