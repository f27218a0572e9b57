/*
 * Describes the payment slots in one table and derives the grid's row list from it. Rows() is the
 * single source: GridRows() copies the entries that have a grid place and sorts them by it, so a
 * changed label or place needs editing in one spot only. Both lists are built on the first call
 * and live until the program ends, so callers may keep the references.
 */
#include "calculator/PaySlots.h"

#include <algorithm>

namespace PaySlots {

using namespace Qt::StringLiterals;

// Slots have gaps, so a position in this list is not a slot number: RecyclingFee is slot 17 but
// stands at index 16. Find a row by its Slot field. GridPlace 0 goes together with
// TBaseKind::None, and the places in use run from 1 to 12 without repeats.
const std::vector<TSlotRow>& Rows() {
    using B = TBaseKind;
    // clang-format off
    static const std::vector<TSlotRow> rows = {
        {CustomsFeeOfSheets, 1, u"Там. сборы (10)"_s, u" Таможенные сборы "_s, true, B::PayBaseRate},
        {CustomsFee, 2, u"Там. сборы (10)"_s, u" Таможенные сборы "_s, true, B::PayBaseRate},
        {TransitFee, 3, u"Сборы транзит (11)"_s, u"Сборы за таможенное оформление в режиме транзита   "_s, true,
         B::PayBaseSpecific},
        {TransitFeeOfSheets, 0, {}, u"Сборы за таможенное оформление в режиме транзита   "_s, true, B::None},
        {ImportDuty, 4, u"Пошлина (20)"_s, u"Таможенная пошлина   "_s, true, B::PayBaseSpecific},
        {ImportExcise, 5, u"Акциз (27)"_s, u"Таможенный акциз на импорт   "_s, true, B::PayBaseRate},
        {ExportExcise, 6, u"Акциз (28)"_s, u"Таможенный акциз на экспорт   "_s, true, B::PayBaseSpecific},
        {ValueAddedTax, 7, u"НДС (29)"_s, u"Таможенный НДС   "_s, true, B::PayBaseSpecific},
        {PrivateFee, 0, {}, u"Сбор с физических лиц для некоммерческой деятельности   "_s, true, B::None},
        {PrivateCommercialFee, 0, {}, u"Сбор с физических лиц для коммерческой деятельности   "_s, true, B::None},
        {Payment76, 0, {}, u"76 платеж   "_s, true, B::None},
        {FlourFee, 0, {}, u"Сбор за импорт муки для физических лиц для коммерческой цели   "_s, true, B::None},
        {VehicleCertificateFee, 0, {},
         u"За выдачу удостоверений на право регистрации ввозимых транспортных средств   "_s, true, B::None},
        {UkraineGoodsFee, 0, {}, u"Сбора при импорте товаров происходящих с Украины   "_s, true, B::None},
        {UnnamedInTotal, 0, {}, {}, true, B::None},
        {DeferralFee, 0, {}, u"За отсрочку платежа   "_s, true, B::None},
        {RecyclingFee, 8, u"Сбор за Авто (79)"_s, u"Сбор за Авто (79)   "_s, true, B::VehicleCount},
        {FeeUP6059, 11, u"СБОР (ПП-6059)"_s, u"СБОР (ПП-6059)   "_s, true, B::EkoBaseRate},
        {FeeUP5989, 10, u"СБОР (ПП-5989)"_s, u"СБОР (ПП-5989)   "_s, true, B::EkoBaseRate},
        {FeePP4453, 9, u"СБОР (ПП-4453)"_s, u"СБОР (ПП-4453)   "_s, true, B::EkoBaseRate},
        {FeePP3693, 12, u"СБОР (ПП-3693)"_s, {}, false, B::ProcBaseRate},
    };
    // clang-format on
    return rows;
}

const std::vector<TSlotRow>& GridRows() {
    static const std::vector<TSlotRow> grid = [] {
        std::vector<TSlotRow> shown;
        std::copy_if(Rows().begin(), Rows().end(), std::back_inserter(shown),
                     [](const TSlotRow& r) { return r.GridPlace > 0; });
        // Grid order differs from slot order: FeePP4453 (slot 21, place 9) moves ahead of
        // FeeUP5989 (slot 19, place 10) and FeeUP6059 (slot 18, place 11). The sort is not stable,
        // so two rows sharing a place would come out in unspecified order.
        std::ranges::sort(shown, {}, &TSlotRow::GridPlace);
        return shown;
    }();
    return grid;
}

} // namespace PaySlots
