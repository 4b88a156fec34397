#include "ui/RubyPriceShade.h"

#include "strings/Strings.h"

#include "economy/ShopManagert.h"
#include "engine/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "save/SavedKeys.h"

bool RubyPriceShade::ShowsPayable() const {
    if (!row || (price && price->text == strings::Text("row.max"))) {
        return true;
    }
    return engine::Prefs::GetInt(keys::Ruby) >= row->rubyNeed;
}

void RubyPriceShade::LateUpdate() {
    const engine::Color colour = ShowsPayable() ? payable : dimmed;
    if (price) {
        price->color = colour;
    }
    if (icon) {
        // The icon keeps its own colours, fading as the price does.
        icon->color = engine::Color{1, 1, 1, colour.a};
    }
}
