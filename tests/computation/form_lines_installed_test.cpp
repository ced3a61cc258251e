// The lines of forms 2044 and 2072 as the module installs them, over one paid row of every
// grouping code: each receipt, charge and total line, worked out by hand.

#include "computation/cerfa_tables.h"
#include "computation/form_lines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace drf {

static void PrintTo(Decimal value, std::ostream* out)
{
    *out << value.toString(2);
}

namespace {

using namespace drf::literals;
using ::testing::ElementsAreArray;

constexpr int owner = 1;

tables::Foncier paid(int regroup, Decimal ht, int crl = 0, Decimal taux = 0)
{
    tables::Foncier row;
    row.propr = owner;
    row.lot = 1;
    row.regroup = regroup;
    row.crl = crl;
    row.taux = taux;
    row.ht = ht;
    row.regltdate = Date::fromYmd(2011, 3, 15);
    return row;
}

/// Rents partly subject to the rental contribution and at a deduction rate of 30 %, and one
/// row of every charge; recoverable charges (210) and loan capital (0) are on no line.
const std::vector<tables::Foncier> rows = {
    paid(101, 1000.00_eur, 6, 30), paid(101, 500.00_eur), paid(102, 40.00_eur),  paid(103, 30.00_eur, 6),
    paid(104, 20.00_eur),          paid(310, 100.00_eur), paid(350, 50.00_eur),  paid(320, 200.00_eur, 6),
    paid(360, 11.00_eur),          paid(370, 7.00_eur),   paid(330, 80.00_eur),  paid(380, 60.00_eur),
    paid(390, 15.00_eur),          paid(340, 90.00_eur),  paid(210, 999.00_eur), paid(0, 333.00_eur),
};

std::vector<std::pair<std::string, Decimal>> installedForm(std::string_view form)
{
    tables::Lot lot;
    lot.propr = owner;
    lot.code = 1;
    const std::vector<tables::Lot> lots = {lot};
    const CerfaTables mapping = readCerfaTables(std::filesystem::path(DRF_MODULE_TREE) / "Datadrf");
    std::vector<std::pair<std::string, Decimal>> lines;
    for (const FormLine& line : bouclelecture(owner, form, rows, mapping, Dwellings(lots)).cerfat2)
        lines.emplace_back(line.rub, line.montant);
    return lines;
}

// Receipts 1,500 + 40 + 30 + 20 = 1,590. Specific deduction: 30 % of the 1,000 at that rate = 300.
// Charges 100 + 20 (one dwelling) + 50 + 200 + 11 + 7 + 80 + 300 + 60 - 15 = 813.
// Result 1,590 - 813 - 90 = 687.

TEST(InstalledForms, Form2044)
{
    const std::vector<std::pair<std::string, Decimal>> expected = {
        {"211", 1500}, {"212", 40},  {"213", 30}, {"214", 20},  {"215", 1590}, {"221", 100}, {"222", 20},
        {"223", 50},   {"224", 200}, {"225", 11}, {"226", 7},   {"227", 80},   {"228", 300}, {"229", 60},
        {"230", 15},   {"240", 813}, {"250", 90}, {"261", 687}, {"262", 0},    {"263", 687},
    };
    EXPECT_THAT(installedForm("2044"), ElementsAreArray(expected));
}

TEST(InstalledForms, Form2072WithItsSummaryLines)
{
    const std::vector<std::pair<std::string, Decimal>> expected = {
        {"1", 1500}, {"2", 40},   {"3", 30},    {"4", 20},   {"5", 1590}, {"6", 100},  {"7", 20},
        {"8", 50},   {"9", 200},  {"10", 11},   {"11", 7},   {"12", 80},  {"13", 60},  {"14", 15},
        {"15", 300}, {"16", 813}, {"17", 90},   {"18", 687}, {"19", 0},   {"20", 0},   {"21", 687},
        {"22", 0},   {"23", 687}, {"28", 1590}, {"29", 813}, {"30", 90},  {"31", 687}, {"32", 200},
    };
    EXPECT_THAT(installedForm("2072"), ElementsAreArray(expected));
}

} // namespace
} // namespace drf
