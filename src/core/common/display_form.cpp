// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/display_form.h"

#include "core/common/number_format.h"

namespace tallimar {

// Keeps the currency symbol inside the aligned width, since it is joined to the number before
// rightAlign runs, whereas a rate's percent sign is added afterwards and lands outside that width.
std::string displayText(const DisplayForm &form, Money value, const std::string &currency)
{
    switch (form.kind) {
    case DisplayForm::Kind::Money:
        return rightAlign(currency + formatNumber(value, form.pattern), form.width);
    case DisplayForm::Kind::Rate:
        return rightAlign(formatNumber(value, form.pattern), form.width) + "%";
    case DisplayForm::Kind::Count:
        return rightAlign(formatNumber(value, form.pattern), form.width);
    }
    return {};
}

} // namespace tallimar
