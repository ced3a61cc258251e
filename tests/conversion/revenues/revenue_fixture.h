#pragma once
/// A small converted owner for the tenant-side families: owner 1 with tenant 5 on lot 2 of
/// building 1, the revenue natures of a V35 host and the code lists that the families read.

#include "conversion/families.h"
#include "conversion/family.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace drf::conversion::testing {

using namespace drf::literals;

namespace nature {
constexpr int rent = 1;         // grouping 101
constexpr int provisions = 2;   // grouping 210
constexpr int otherRevenue = 4; // grouping 103
constexpr int deposit = 6;      // grouping 0
constexpr int depositCall = 7;  // grouping 0
constexpr int bareRent = 8;     // grouping 101, no account and no journal
constexpr int agentFee = 11;    // grouping 310
constexpr int parking = 12;     // grouping 101 too, but its first row is replaced by a later one
} // namespace nature

constexpr int tenant = 5;
constexpr int bank = 3;
constexpr int provisionalBank = 100;

inline Date day(int d, int m, int y = 2011)
{
    return Date::fromYmd(y, m, d);
}

struct RevenueFixture : ::testing::Test
{
    tables::Installation installation;
    RecordingFeedback feedback;
    ConversionRun run{.installation = installation, .feedback = feedback, .codes = codes()};

    static ConversionCodes codes()
    {
        return ConversionCodes({{.table = "CONVS", .code = 16, .charac = "Loyer"},
                                {.table = "CONVS", .code = 17, .charac = "Provisions sur charges"},
                                {.table = "CONVS", .code = 24, .vali = nature::agentFee},
                                {.table = "CONVS", .code = 25, .charac = "70600000"},
                                {.table = "CONVS", .code = 28, .charac = "16500005"},
                                {.table = "LOYER", .code = 19, .charac = "'TVA ' + TRIM(libelle)"},
                                {.table = "LOYER", .code = 21, .charac = "'TVA charges'"},
                                {.table = "LOYER", .code = 22, .charac = "LOY"},
                                {.table = "TRESO", .code = 1, .charac = "BQ"}});
    }

    RevenueFixture()
    {
        run.propr = 1;
        auto& p = run.tparam;
        p.provisionNature = nature::provisions;
        p.benefitPayerAccount = "46700000";
        p.contributionAccount = "44580000";
        p.paymentPrefix = "Règlement";
        p.vatLabel = "TVA";
        p.depositNature = nature::deposit;
        p.depositCallNature = nature::depositCall;
        p.agentFeeNature = nature::agentFee;
        run.owner = {.code = 1, .tva2 = "44570000"};
        run.tenants = {{.code_fic = 1, .propr = 1, .imm = 1, .lot = 2, .code = tenant, .compt1 = "41100005"}};
        run.lots = {{.propr = 1, .imm = 1, .code = 1, .general = 1}, {.propr = 1, .imm = 1, .code = 2}};
        run.revenues = {
            {.code_fic = 1, .code = nature::rent, .regroup = 101, .compta = "70600001", .journ = "LO"},
            {.code_fic = 2, .code = nature::provisions, .regroup = 210, .compta = "70800002"},
            {.code_fic = 3,
             .code = nature::otherRevenue,
             .regroup = 103,
             .compta = "70800004",
             .journ = "VT"},
            {.code_fic = 4, .code = nature::deposit, .compta = "16500000"},
            {.code_fic = 5, .code = nature::depositCall, .compta = "16500000"},
            {.code_fic = 6, .code = nature::bareRent, .regroup = 101, .compta = " 0 "},
            {.code_fic = 7, .code = nature::agentFee, .regroup = 310, .compta = "70800011"},
            {.code_fic = 8, .code = nature::parking, .regroup = 210, .compta = "70600012"},
            {.code_fic = 9, .code = nature::parking, .regroup = 101, .compta = "70600012"}};
        run.banks = {{.propr = 1, .code = bank, .compta = "51200003"},
                     {.propr = 1, .code = provisionalBank, .compta = "51200100"}};
        run.banqdefaut = provisionalBank;
    }

    /// A tenant row of owner 1 on lot 2 of building 1.
    v35::Compta row(int piece, int natureCode, int dc = 2)
    {
        v35::Compta r;
        r.propr = 1;
        r.imm = 1;
        r.lot = 2;
        r.piece = piece;
        r.cf = 1;
        r.codcf = tenant;
        r.codcharg = natureCode;
        r.dc = dc;
        r.dat3 = day(1, 3);
        r.libelle = "Loyer mars ";
        return r;
    }

    /// A rent row: `charges` holds the provision and the other amounts, as V35 stores it.
    v35::Compta rent(int piece, Decimal loyer, Decimal charg, int dc = 2)
    {
        auto r = row(piece, nature::rent, dc);
        r.loyer = loyer;
        r.charg = charg;
        r.charges = charg;
        return r;
    }

    /// The housing-benefit payer's row of a rent row, paid in its first slot.
    v35::Compta benefitOf(const v35::Compta& rentRow, Decimal amount, int paidTo = bank)
    {
        auto r = row(rentRow.piece, rentRow.codcharg, 1);
        r.reglt = v35::isolatedPayment;
        r.apl = rentRow.apl;
        r.ttc = amount;
        r.libelle = "AL mars";
        r.setSlot({.number = 1, .date = day(10, 3), .amount = amount, .mvt = 4, .bank = paidTo});
        return r;
    }

    /// Each line as "entry.line kind account D|C amount n<nnature>", with its rate, link and
    /// housing-benefit base when it has them.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        for (const auto& l : run.ledger.lines())
            out.push_back(describe(l));
        return out;
    }

    static std::string describe(const tables::Mvtecr& l)
    {
        static constexpr std::string_view kinds[] = {"nature", "tenant", "supplier", "bank",         "?",
                                                     "?",      "?",      "?",        "contribution", "vat"};
        std::string s = std::to_string(l.ecriture) + "." + std::to_string(l.ligne) + " " +
                        std::string(kinds[l.typtiers]) + " " + l.compte.str() + " " +
                        (l.mtdebt.isZero() && !l.mtcrdt.isZero() ? "C" + l.mtcrdt.toString(2)
                                                                 : "D" + l.mtdebt.toString(2)) +
                        " n" + std::to_string(l.nnature);
        if (!l.taux.isZero())
            s += " t" + l.taux.toString();
        if (l.refligne != 0)
            s += " r" + std::to_string(l.refligne);
        if (!l.repbase.isZero())
            s += " b" + l.repbase.toString(2);
        return s;
    }

    /// True when every entry's debits equal its credits.
    bool allBalanced() const
    {
        for (const auto& [entry, difference] : imbalances())
            if (!difference.isZero())
                return false;
        return true;
    }

    /// Debits less credits of each entry of the owner; 0 for a balanced one.
    std::map<int, Decimal> imbalances() const
    {
        std::map<int, Decimal> out;
        for (const auto& l : run.ledger.lines())
            if (l.propr == run.propr)
                out[l.ecriture] += l.mtdebt - l.mtcrdt;
        return out;
    }
};

} // namespace drf::conversion::testing
