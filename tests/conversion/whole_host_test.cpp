// Whole release-3.5 hosts converted and computed: a small one with one row of each kind, whose
// ledger and return are worked out by hand below, and a large random one held to the rules that
// any conversion keeps.

#include "installed_host.h"

#include "computation/cerfa_tables.h"
#include "computation/form_lines.h"
#include "computation/paid_ledger.h"
#include "conversion/copies.h"

#include <algorithm>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace drf {
static void PrintTo(Decimal value, std::ostream* out)
{
    *out << value.toString();
}
namespace conversion {
namespace {

using namespace drf::literals;
using testing_host::InstalledHost;
namespace natures = samplehost::release35;

const Period year2011{Date::fromYmd(2011, 1, 1), Date::fromYmd(2011, 12, 31)};

void startAndCompute(InstalledHost& installed, int propr)
{
    CalculationSettings settings;
    settings.conversion = year2011;
    settings.fiscal = year2011;
    calculdrf(installed.installation, propr, settings, [&](int owner, const CalculationSettings& s) {
        convertir(installed.installation,
                  {.propr = owner, .period = s.conversion, .today = Date::fromYmd(2011, 6, 1)},
                  installed.feedback);
    });
}

std::vector<tables::Foncier> paidRows(const InstalledHost& installed, int propr)
{
    auto rows = tables::readFile<tables::Foncier>(installed.installation.velmdrfd / "foncier.dbf");
    std::erase_if(rows, [&](const auto& r) { return r.propr != propr; });
    return rows;
}

std::map<int, Decimal> paidByGroup(const InstalledHost& installed, int propr)
{
    std::map<int, Decimal> sums;
    for (const auto& r : paidRows(installed, propr))
        sums[r.regroup] += r.ht;
    return sums;
}

std::map<std::string, Decimal> form2044(const InstalledHost& installed, int propr)
{
    auto lots = installed.rows<tables::Lot>("lot");
    auto lines = bouclelecture(propr, "2044", paidRows(installed, propr),
                               readCerfaTables(installed.installation.velmdrfd), Dwellings(lots));
    std::map<std::string, Decimal> amounts;
    for (const auto& line : lines.cerfat2)
        amounts[line.rub] = line.montant;
    return amounts;
}

/// Durand owns "Les Tilleuls", two flats of 600 and 400 thousandths. In 2011:
/// - Martin, in flat 1, is called a rent of 500.00 with 50.00 of provisions on 1 January, of which
///   the housing-benefit payer pays 200.00 on 10 January and Martin the 350.00 left on 5 January;
/// - Martin is billed 80.00 of property tax on 1 March and pays it on 15 March, and pays 30.00
///   more on 1 April with no bill (an isolated payment);
/// - the plumber's invoice of 100.00 and 20.00 of VAT on flat 1 is paid on 10 February;
/// - the property tax of 900.00, of which 100.00 of household waste, is paid on 15 October;
/// - the building's insurance of 300.00, shared by thousandths, is paid on 1 June;
/// - the plumber is paid 50.00 more on 5 May with no invoice.
samplehost::Release35Host durand()
{
    samplehost::Release35Host host;
    int plumber = host.supplier("Plomberie Martin");
    int taxOffice = host.supplier("Trésor public");
    int insurer = host.supplier("Assurances du Rhône");
    auto owner = host.owner("Durand");
    auto building = owner.building("Les Tilleuls");
    auto flat = building.lot("Appartement 1", {600});
    building.lot("Appartement 2", {400});
    auto martin = flat.tenant("Martin");
    auto rent = martin.rent({.loyer = 500.00_eur, .charg = 50.00_eur, .housingBenefit = 200.00_eur});
    rent.pay(350.00_eur, "05/01/2011", 1);
    martin.benefitOf(rent).pay(200.00_eur, "10/01/2011", 1);
    martin.invoice(natures::taxRefund, 80.00_eur, {}, samplehost::When("01/03/2011"))
        .pay(80.00_eur, "15/03/2011", 1);
    martin.payment(30.00_eur, "01/04/2011", 1);
    flat.invoice(plumber, natures::repairs, 100.00_eur, 20.00_eur, {.date = samplehost::When("01/02/2011")})
        .pay(120.00_eur, "10/02/2011", 1);
    flat.invoice(taxOffice, natures::propertyTax, 900.00_eur, {},
                 {.charges = 100.00_eur, .date = samplehost::When("01/10/2011")})
        .pay(900.00_eur, "15/10/2011", 1);
    building.self()
        .invoice(insurer, natures::insurance, 300.00_eur, {},
                 {.repart = 1, .date = samplehost::When("01/05/2011")})
        .pay(300.00_eur, "01/06/2011", 1);
    flat.supplierPayment(plumber, natures::repairs, 50.00_eur, "05/05/2011", 1);
    return host;
}

TEST(WholeHost, ASmallHostsLedgerAndReturnAsWorkedOutByHand)
{
    InstalledHost installed;
    installed.write(durand());
    initpropr(installed.installation);
    startAndCompute(installed, 1);

    auto ledger = installed.rows<tables::Mvtecr>("mvtecr");
    std::map<int, std::pair<Decimal, Decimal>> entries;
    for (const auto& l : ledger) {
        entries[l.ecriture].first += l.mtdebt;
        entries[l.ecriture].second += l.mtcrdt;
    }
    // Five invoices: rent, tax refund, plumber, property tax, insurance. Eight payments: the
    // tenant's rent, the benefit payer's, the refund, the tenant's isolated one, and the plumber's,
    // the tax, the insurance and the plumber's isolated one.
    EXPECT_EQ(entries.size(), 13u);
    for (const auto& [entry, sides] : entries)
        EXPECT_EQ(sides.first, sides.second) << "entry " << entry;

    auto paid = paidByGroup(installed, 1);
    EXPECT_EQ(paid[101], 500.00_eur); // 300.00 of the tenant's payment and the 200.00 of benefit
    EXPECT_EQ(paid[210], 50.00_eur);  // the provisions, paid by the tenant
    EXPECT_EQ(paid[102], 80.00_eur);  // the tax refunded
    EXPECT_EQ(paid[320], 100.00_eur); // repairs before VAT
    EXPECT_EQ(paid[330], 900.00_eur); // 800.00 of property tax and 100.00 of household waste
    EXPECT_EQ(paid[350], 300.00_eur); // insurance, 180.00 and 120.00 over the two flats

    auto form = form2044(installed, 1);
    EXPECT_EQ(form["211"], 500.00_eur);
    EXPECT_EQ(form["212"], 80.00_eur);
    EXPECT_EQ(form["215"], 580.00_eur);
    EXPECT_EQ(form["223"], 300.00_eur);
    EXPECT_EQ(form["224"], 100.00_eur);
    EXPECT_EQ(form["227"], 900.00_eur);
}

/// Every live record of the copy's owner tables, as text without the record identifiers, of the
/// owners for which `keep` is true.
std::string copyOf(const InstalledHost& installed, const std::function<bool(int)>& keep)
{
    std::ostringstream text;
    for (std::string_view name :
         {"propr", "client", "lot", "banque", "fourniss", "plan", "associndiv", "mvtecr", "repartition",
          "echeancier", "annuite", "compteur", "histocompteur"}) {
        auto table = xbase::Table::open(installed.data(name), xbase::OpenMode::ReadOnly);
        int owner = table.requireField(name == "propr" ? "code" : "propr");
        xbase::RecordReader reader(table);
        while (auto record = reader.next()) {
            if (record->deleted() || !keep(static_cast<int>(record->integer(owner))))
                continue;
            text << name;
            for (int f = 0; f < static_cast<int>(table.fields().size()); ++f) {
                const auto& field = table.fields()[static_cast<std::size_t>(f)];
                if (field.name != "CODE_FIC")
                    text << '|' << (field.type == xbase::FieldType::Memo ? record->memo(f) : record->text(f));
            }
            text << '\n';
        }
    }
    return text.str();
}

/// The vouchers of `host`'s supplier invoices whose recoverable part is split from the rest with
/// the VAT shared between the two: each share of the VAT is rounded to the cent on its own, as the
/// older release did, so their sum may miss the invoice's VAT by one cent and the entry with it.
std::set<std::pair<int, int>> splitWithVat(const samplehost::Release35Host& host)
{
    std::set<std::pair<int, int>> vouchers;
    for (const auto& row : host.compta)
        if (row.cf == static_cast<int>(tables::v35::PartySide::Supplier) && !row.isIsolatedPayment() &&
            row.tva > Decimal{} && row.charges > Decimal{} && row.charges < row.montant_ht &&
            row.charges + row.tvacharg < row.montant_ht + row.tva)
            vouchers.emplace(row.propr, row.piece);
    return vouchers;
}

/// What of the families' harder cases a converted host holds, to show that the random hosts reach
/// them all.
struct Reached
{
    int rentVat = 0;
    int contributionsWithBenefit = 0;
    int depositsPaidWithRent = 0;
    int meterShares = 0;
    int splitVat = 0;
    int matchedInstalments = 0;
};

/// Converts every owner of a large random host from `seed`, then one of them again, and checks the
/// rules that any conversion keeps.
void convertAndCheck(unsigned seed, Reached& reached)
{
    constexpr int owners = 6;
    samplehost::Release35Host host;
    samplehost::buildLargeRelease35Host(host, {.owners = owners, .comptaRows = 2000, .seed = seed});
    InstalledHost installed;
    installed.write(host);
    initpropr(installed.installation);
    for (int propr = 1; propr <= owners; ++propr)
        installed.convert(propr);

    auto ledger = installed.rows<tables::Mvtecr>("mvtecr");
    const auto split = splitWithVat(host);
    std::map<std::pair<int, int>, Decimal> balance;
    std::map<std::pair<int, int>, int> voucher, vatLines;
    std::set<std::pair<int, int>> contribution, benefit;
    std::map<int, Decimal> banked;
    for (const auto& l : ledger) {
        std::pair entry{l.propr, l.ecriture};
        balance[entry] += l.mtdebt - l.mtcrdt;
        voucher[entry] = l.piecev35;
        if (l.typtiers == static_cast<int>(tables::LineKind::Bank))
            banked[l.propr] += l.mtdebt + l.mtcrdt;
        if (l.typtiers == static_cast<int>(tables::LineKind::Vat)) {
            ++vatLines[entry];
            reached.rentVat += l.typnature == static_cast<int>(tables::NatureKind::Revenue);
        }
        // The deposit called on a rent's notice is a line of that rent's payment entry.
        reached.depositsPaidWithRent += l.complt == 3 && l.compte.view().starts_with("165");
        if (l.typtiers == static_cast<int>(tables::LineKind::Contribution))
            contribution.insert(entry);
        if (l.repbase > Decimal{})
            benefit.insert(entry);
    }
    reached.contributionsWithBenefit += static_cast<int>(
        std::ranges::count_if(contribution, [&](const auto& entry) { return benefit.contains(entry); }));
    for (const auto& [entry, difference] : balance) {
        const bool splitEntry = split.contains({entry.first, voucher[entry]}) && vatLines[entry] == 2;
        reached.splitVat += splitEntry;
        if (splitEntry && difference.abs() == 0.01_eur)
            continue;
        EXPECT_EQ(difference, Decimal{})
            << "owner " << entry.first << " entry " << entry.second << " voucher " << voucher[entry];
    }

    std::map<int, Decimal> slots;
    for (const auto& row : host.compta)
        for (const auto& slot : row.paymentSlots())
            if (slot.paid() && year2011.contains(slot.date))
                slots[row.propr] += slot.amount;
    EXPECT_EQ(banked, slots) << "each payment slot of the year is one bank line of its amount";

    for (const auto& share : installed.rows<tables::Repartition>("repartition"))
        reached.meterShares += !share.c2date.isEmpty();
    for (const auto& annuity : installed.rows<tables::Annuite>("annuite"))
        reached.matchedInstalments += annuity.ecriture > 0;

    const int converted = static_cast<int>(seed % owners) + 1;
    auto others = copyOf(installed, [&](int propr) { return propr != converted; });
    auto own = copyOf(installed, [&](int propr) { return propr == converted; });
    installed.convert(converted);
    EXPECT_TRUE(copyOf(installed, [&](int propr) { return propr != converted; }) == others)
        << "converting owner " << converted << " leaves the others as they were";
    EXPECT_TRUE(copyOf(installed, [&](int propr) { return propr == converted; }) == own)
        << "converting owner " << converted << " again changes nothing";
}

TEST(WholeHost, LargeRandomHostsKeepTheRulesOfEveryConversion)
{
    Reached reached;
    for (unsigned seed = 35; seed < 35 + 2; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        convertAndCheck(seed, reached);
    }
    EXPECT_GT(reached.rentVat, 0);
    EXPECT_GT(reached.contributionsWithBenefit, 0);
    EXPECT_GT(reached.depositsPaidWithRent, 0);
    EXPECT_GT(reached.meterShares, 0);
    EXPECT_GT(reached.splitVat, 0);
    EXPECT_GT(reached.matchedInstalments, 0);
}

/// The lines of `text`, sorted: the copy's rows whatever their order in the files.
std::vector<std::string> sortedLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::ranges::sort(lines);
    return lines;
}

TEST(WholeHost, OwnersConvertedInOneRunComeOutAsEachConvertedAlone)
{
    constexpr int owners = 6;
    samplehost::Release35Host host;
    samplehost::buildLargeRelease35Host(host, {.owners = owners, .comptaRows = 2000, .seed = 36});
    auto every = [](int) { return true; };

    InstalledHost alone;
    alone.write(host);
    initpropr(alone.installation);
    for (int propr = 1; propr <= owners; ++propr)
        alone.convert(propr);

    InstalledHost together;
    together.write(host);
    initpropr(together.installation);
    // Owner 2 was converted before and is converted again within the run; owner 6 is left out.
    together.convert(2);
    convertOwners(together.installation, {5, 1, 2, 3, 4},
                  {.period = year2011, .today = Date::fromYmd(2011, 6, 1)}, together.feedback);
    together.convert(6);

    auto expected = sortedLines(copyOf(alone, every));
    ASSERT_GT(expected.size(), 1000u);
    EXPECT_TRUE(sortedLines(copyOf(together, every)) == expected);
    EXPECT_EQ(together.rows<tables::Nature>("charg").size(), alone.rows<tables::Nature>("charg").size());
}

} // namespace
} // namespace conversion
} // namespace drf
