#pragma once
/// A small owner for the charge families: one building (code 1) with three lots, two suppliers,
/// one bank, the charge natures that the conversion parameters name, and the code-list rows that
/// the families read. Lines are shown as short texts so that a failure reads like the entry.

#include "conversion/conversion_run.h"
#include "conversion/families.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace drf::conversion::charges_test {

using namespace drf::literals;
namespace v35 = tables::v35;

inline Date day(int d, int m, int y = 2011)
{
    return Date::fromYmd(y, m, d);
}

/// Charge nature codes of the fixture.
namespace nature {
constexpr int water = 60;          ///< an ordinary charge
constexpr int repairs = 61;        ///< an ordinary charge whose account is "0"
constexpr int nonDeductible = 2;   ///< "CONVS" 1
constexpr int householdWaste = 30; ///< "CONVS" 2
constexpr int propertyTax = 31;    ///< "CONVS" 3
constexpr int taxWithWaste = 32;   ///< "CONVS" 4
constexpr int interest = 40;       ///< "CONVS" 5
constexpr int capital = 41;        ///< "CONVS" 6
constexpr int coOwnership = 50;    ///< "CONVS" 7
constexpr int adjustment = 51;     ///< "CONVS" 8
constexpr int caretaker = 52;      ///< "CONVS" 9
constexpr int recoverable = 22;    ///< "CONVS" 10, grouping 210
constexpr int lift = 70;           ///< another nature of grouping 210
} // namespace nature

/// The lines of one entry as texts, "line kind account D|C amount" (0 for no amount) and, on
/// nature and VAT lines, "nature rate link", in line order.
inline std::string describe(const tables::Mvtecr& line)
{
    static const std::map<int, std::string> kinds = {{0, "N"}, {2, "F"}, {3, "B"}, {9, "V"}};
    std::string text =
        std::to_string(line.ligne) + " " + kinds.at(line.typtiers) + " " + std::string(line.compte) + " ";
    if (!line.mtdebt.isZero())
        text += "D" + line.mtdebt.toString(2);
    else
        text += line.mtcrdt.isZero() ? "0" : "C" + line.mtcrdt.toString(2);
    if (line.typtiers == 0 || line.typtiers == 9)
        text += " n" + std::to_string(line.nnature) + " t" + line.taux.toString() + " r" +
                std::to_string(line.refligne);
    return text;
}

inline std::vector<std::string> entryLines(const ConversionRun& run, int ecriture)
{
    std::vector<std::string> lines;
    for (const auto& line : run.ledger.lines())
        if (line.ecriture == ecriture)
            lines.push_back(describe(line));
    return lines;
}

/// Every entry's debits equal its credits.
inline void expectBalancedEntries(const ConversionRun& run)
{
    std::map<int, Decimal> imbalance;
    for (const auto& line : run.ledger.lines())
        imbalance[line.ecriture] += line.mtdebt - line.mtcrdt;
    for (const auto& [ecriture, sum] : imbalance)
        EXPECT_EQ(sum, Decimal{}) << "entry " << ecriture;
}

struct ChargeFixture : testing::Test
{
    tables::Installation installation;
    RecordingFeedback feedback;
    ConversionRun run{.installation = installation,
                      .feedback = feedback,
                      .codes = ConversionCodes({
                          {.table = "CHARG", .code = 1, .charac = "ACH"},
                          {.table = "TRESO", .code = 1, .charac = "BQ"},
                          {.table = "CONVS", .code = 26, .charac = "61100000"},
                      })};

    ChargeFixture()
    {
        run.propr = 1;
        run.owner = {.code = 1, .tva1 = "44560000"};
        run.tparam.vatLabel = "TVA";
        run.tparam.paymentPrefix = "Règlement";
        run.tparam.nonDeductibleNature = nature::nonDeductible;
        run.tparam.householdWasteNature = nature::householdWaste;
        run.tparam.propertyTaxNature = nature::propertyTax;
        run.tparam.propertyTaxWithWasteNature = nature::taxWithWaste;
        run.tparam.loanInterestNature = nature::interest;
        run.tparam.loanCapitalNature = nature::capital;
        run.tparam.coOwnershipInvoiceNature = nature::coOwnership;
        run.tparam.coOwnershipAdjustmentNature = nature::adjustment;
        run.tparam.caretakerNature = nature::caretaker;
        run.tparam.recoverableCoOwnershipNature = nature::recoverable;

        run.suppliers = {{.code_fic = 1, .propr = 1, .code = 7, .compta = "40100007"},
                         {.code_fic = 2, .propr = 1, .code = 3, .compta = "40100003"}};
        run.banks = {{.propr = 1, .code = 1, .compta = "51200001"}};
        run.banqdefaut = 100;
        int codeFic = 0;
        auto charge = [&](int code, const char* name, int regroup) {
            run.charges.push_back({.code_fic = ++codeFic,
                                   .code = code,
                                   .nom = name,
                                   .regroup = regroup,
                                   .compta = "611000" + std::to_string(code)});
        };
        charge(nature::water, "Eau froide", 220);
        charge(nature::repairs, "Entretien", 224);
        run.charges.back().compta = " 0";
        charge(nature::nonDeductible, "Charge non déductible", 229);
        charge(nature::householdWaste, "Ordures ménagères", 227);
        charge(nature::propertyTax, "Taxe foncière", 227);
        charge(nature::taxWithWaste, "Taxe foncière et OM", 227);
        charge(nature::interest, "Intérêts", 250);
        charge(nature::capital, "Capital", 250);
        charge(nature::coOwnership, "Facture copropriété", 226);
        charge(nature::adjustment, "Régularisation copropriété", 226);
        charge(nature::caretaker, "Gardien", 226);
        charge(nature::recoverable, "Gardien/Ménages", 210);
        charge(nature::lift, "Ascenseur", 210);

        run.lots = {{.propr = 1, .imm = 1, .code = 1, .general = 1, .base2 = 1000},
                    {.propr = 1, .imm = 1, .code = 2, .nbmill2 = 300},
                    {.propr = 1, .imm = 1, .code = 3, .nbmill2 = 700},
                    {.propr = 1, .imm = 1, .code = 4}};
    }

    /// The last charge nature of `code`.
    tables::Nature& charge(int code)
    {
        auto found = std::ranges::find(run.charges.rbegin(), run.charges.rend(), code, &tables::Nature::code);
        return *found;
    }

    /// A supplier invoice of supplier 7 on the building's own record, dated 1 March 2011.
    static v35::Compta invoice(int piece, int chargeNature, Decimal ht, Decimal vat, int dc = 1)
    {
        v35::Compta row;
        row.propr = 1;
        row.imm = 1;
        row.lot = 1;
        row.cf = static_cast<int>(v35::PartySide::Supplier);
        row.piece = piece;
        row.codcf = 7;
        row.codcharg = chargeNature;
        row.libelle = "Facture " + std::to_string(piece);
        row.dat3 = day(1, 3);
        row.dc = dc;
        row.montant_ht = ht;
        row.tva = vat;
        return row;
    }

    /// The charge-invoice steps in the driver's order: the split, then the ordinary invoices.
    void convertInvoices()
    {
        convertSpecialCharges(run);
        convertChargeInvoices(run);
    }

    std::vector<std::string> entry(int ecriture) const { return entryLines(run, ecriture); }
    void expectBalanced() const { expectBalancedEntries(run); }
};

} // namespace drf::conversion::charges_test
