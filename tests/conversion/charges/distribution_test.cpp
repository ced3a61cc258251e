/*
 * Runs the charge steps on a small building and checks how an invoice's charge line is spread over
 * the lots, by shares or by meter readings. The invoice and payment steps fill the ledger first;
 * distributeCharges then marks the charge line with key, base and dates and adds its rows to
 * run.added, along with any meters and meter types it creates. The helpers rows and line read
 * these two results back by entry number. What the part or the readings leave of the line goes to
 * a last row on the invoice's own lot, so that the rows add up to the line.
 */
#include "charge_fixture.h"

#include <algorithm>

namespace drf::conversion::charges_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The fixture's building with a tenant in lot 2 and one who left lot 3 before the invoices.
struct Distribution : ChargeFixture
{
    Distribution()
    {
        // Invoices carry the date of 1 March 2011 by default, so lot 2 is charged to tenant 5,
        // while lot 3, left on 31 January, gives rows with tenant 0.
        run.tenants = {{.propr = 1, .imm = 1, .lot = 2, .code = 5, .entree = day(1, 1, 2010)},
                       {.propr = 1, .imm = 1, .lot = 3, .code = 6, .sortie = day(31, 1)}};
    }

    // A partVat of 0 leaves the VAT to be worked out: 600.00 of an invoice of 1,000.00 and 200.00
    // then spreads 120.00 of VAT.
    static v35::Compta distributed(v35::Compta row, int key, Decimal part, Decimal partVat)
    {
        row.repart = key;
        row.charges = part;
        row.tvacharg = partVat;
        return row;
    }

    /// Every step of the charges, in the driver's order.
    void convert()
    {
        // Distribution comes last because its rows refer to entry and line numbers that the
        // earlier steps assign. The payments run before it so that their lines, which carry the
        // same voucher, are there to be left alone.
        convertInvoices();
        convertChargePayments(run);
        distributeCharges(run);
    }

    /// The rows of an entry as "lot tenant shares D|C ht vat".
    std::vector<std::string> rows(int ecriture) const
    {
        std::vector<std::string> texts;
        for (const auto& row : run.added.repartition) {
            if (row.ecriture != ecriture)
                continue;
            EXPECT_EQ(row.ligne, 2);
            // A row with no amount on either side reads as D, which is why the lot without shares
            // shows "D0.00 0.00" even under a credit note.
            bool credit = !row.mtcrdtht.isZero() || !row.mtcrdtva.isZero();
            texts.push_back(std::to_string(row.lot) + " " + std::to_string(row.code) + " " +
                            row.quotepart.toString() + " " +
                            (credit ? "C" + row.mtcrdtht.toString(2) + " " + row.mtcrdtva.toString(2)
                                    : "D" + row.mtdebtht.toString(2) + " " + row.mtdebtva.toString(2)));
        }
        return texts;
    }

    // The line must exist, as the search result is dereferenced directly. The search goes by entry
    // and line number without looking at the owner, and the reference holds only as long as the
    // ledger's lines are not added to or replaced.
    const tables::Mvtecr& line(int ecriture, int ligne) const
    {
        return *std::ranges::find_if(run.ledger.lines(), [&](const tables::Mvtecr& l) {
            return l.ecriture == ecriture && l.ligne == ligne;
        });
    }
};

TEST_F(Distribution, WhatThePartLeavesOfTheLineStaysOnTheInvoicesOwnLot)
{
    // 1,000.00 of water and 200.00 VAT, of which 600.00 is spread by key 2 over 300, 700 and 0
    // shares out of 1,000: the VAT spread is 600 × 200 / 1,000, and 400.00 and 80.00 remain.
    auto water = distributed(invoice(10, nature::water, 1000.00_eur, 200.00_eur), 2, 600.00_eur, 0.00_eur);
    water.setSlot({.number = 1, .date = day(5, 3), .amount = 1200.00_eur, .bank = 1});
    run.compta = {water};
    convert();

    // Lot 2 takes 600.00 × 300 / 1,000 = 180.00 and 120.00 × 300 / 1,000 = 36.00 of VAT. The last
    // row is the remainder: it has 0 shares because it is not part of the spread.
    EXPECT_THAT(rows(1), ElementsAre("2 5 300 D180.00 36.00", "3 0 700 D420.00 84.00", "4 0 0 D0.00 0.00",
                                     "1 0 0 D400.00 80.00"));
    const auto& charge = line(1, 2);
    EXPECT_EQ(charge.reptyp, 2);
    EXPECT_EQ(charge.repbase, 1000);
    EXPECT_EQ(charge.repdeb, day(1, 3));
    EXPECT_EQ(charge.repfin, day(1, 3));
    EXPECT_EQ(line(2, 2).reptyp, 0)
        << "the bank line of the payment shares the voucher, not the distribution";
    for (const auto& row : run.added.repartition) {
        EXPECT_EQ(row.imm, 1);
        EXPECT_EQ(row.repdeb, day(1, 3));
    }
}

TEST_F(Distribution, ThePartIsReadAsTheSplitReadsIt)
{
    run.compta = {
        // Entered tax included, without a VAT of its own: the whole invoice is spread.
        distributed(invoice(1, nature::water, 1000.00_eur, 200.00_eur), 2, 1200.00_eur, 0.00_eur),
        // A split invoice spreads its part line, which is line 2: nothing remains.
        distributed(invoice(2, nature::lift, 1000.00_eur, 200.00_eur), 2, 500.00_eur, 100.00_eur),
        // A credit note spreads on the credit side.
        distributed(invoice(3, nature::water, 100.00_eur, 0.00_eur, 2), 2, 100.00_eur, 0.00_eur),
    };
    convert();

    // Had the 1,200.00 been read as an amount before tax, the rows would not stop at 300.00 +
    // 700.00 = 1,000.00 with 60.00 + 140.00 = 200.00 of VAT, which is exactly the invoice.
    EXPECT_THAT(rows(2), ElementsAre("2 5 300 D300.00 60.00", "3 0 700 D700.00 140.00", "4 0 0 D0.00 0.00"));
    EXPECT_THAT(rows(1), ElementsAre("2 5 300 D150.00 30.00", "3 0 700 D350.00 70.00", "4 0 0 D0.00 0.00"));
    EXPECT_THAT(rows(3), ElementsAre("2 5 300 C30.00 0.00", "3 0 700 C70.00 0.00", "4 0 0 D0.00 0.00"));
    EXPECT_EQ(line(1, 2).nnature, nature::lift) << "the split comes first and takes entry 1";
}

TEST_F(Distribution, APartRecordedAboveItsInvoiceSpreadsNoMoreThanTheLine)
{
    run.compta = {
        // 150.00 and 20.00 of an invoice of 100.00 and 10.00: the rows carry the line, no more.
        distributed(invoice(1, nature::water, 100.00_eur, 10.00_eur), 2, 150.00_eur, 20.00_eur),
        // 90.00 and 30.00 of the same: the VAT is held to the VAT line's 10.00, and 10.00 remains.
        distributed(invoice(2, nature::water, 100.00_eur, 10.00_eur), 2, 90.00_eur, 30.00_eur),
    };
    convert();

    EXPECT_THAT(rows(1), ElementsAre("2 5 300 D30.00 3.00", "3 0 700 D70.00 7.00", "4 0 0 D0.00 0.00"));
    // A proportional VAT would be 90.00 × 10.00 / 100.00 = 9.00. The 3.00 and 7.00 add up to
    // 10.00, so it is the recorded 30.00 that was used, cut down to the VAT line, and the
    // remainder row has no VAT left.
    EXPECT_THAT(rows(2), ElementsAre("2 5 300 D27.00 3.00", "3 0 700 D63.00 7.00", "4 0 0 D0.00 0.00",
                                     "1 0 0 D10.00 0.00"));
}

TEST_F(Distribution, AnInvoiceThatCannotBeSpreadKeepsItsLineAndTheOthersGoOn)
{
    run.lots.push_back({.propr = 1, .imm = 2, .code = 5, .nbmill2 = 10}); // a building without its own record
    auto stranger = distributed(invoice(1, nature::water, 10.00_eur, 0.00_eur), 2, 10.00_eur, 0.00_eur);
    stranger.codcf = 8; // no such supplier: the invoice has no entry
    auto noRecord = distributed(invoice(2, nature::water, 10.00_eur, 0.00_eur), 2, 10.00_eur, 0.00_eur);
    noRecord.imm = 2;
    noRecord.lot = 5;
    auto noTotal = distributed(invoice(3, nature::water, 10.00_eur, 0.00_eur), 3, 10.00_eur, 0.00_eur);
    auto noReadings = distributed(invoice(4, nature::water, 10.00_eur, 0.00_eur), 9, 10.00_eur, 0.00_eur);
    auto spread = distributed(invoice(5, nature::water, 10.00_eur, 0.00_eur), 2, 10.00_eur, 0.00_eur);
    // The first invoice gets no entry, so the other four are entries 1 to 4, and the one that can
    // be spread is entry 4.
    run.compta = {stranger, noRecord, noTotal, noReadings, spread};
    // Another owner's entry that carries voucher 1 on the same building and lot.
    tables::Mvtecr foreign{.propr = 2, .imm = 1, .lot = 1, .ecriture = 1, .ligne = 2, .piecev35 = 1};
    foreign.typnature = 2;
    run.ledger.lines().push_back(foreign);
    convert();

    for (int ecriture : {1, 2, 3}) {
        EXPECT_EQ(line(ecriture, 2).reptyp, 0) << "entry " << ecriture;
        EXPECT_THAT(rows(ecriture), IsEmpty()) << "entry " << ecriture;
    }
    EXPECT_EQ(run.ledger.lines().front().reptyp, 0) << "another owner's entry is never taken";
    EXPECT_THAT(rows(4), ElementsAre("2 5 300 D3.00 0.00", "3 0 700 D7.00 0.00", "4 0 0 D0.00 0.00"));
    EXPECT_THAT(run.added.tcompteur, IsEmpty());
}

TEST_F(Distribution, MetersSpreadTheReadingsAndAreCreatedOncePerBuildingAndType)
{
    run.meterTypes = {{.code = "chauffage", .libelle = "Compteur CHAUFFAGE"}};
    auto first = distributed(invoice(10, nature::water, 90.00_eur, 9.00_eur), 9, 90.00_eur, 9.00_eur);
    // The quantity becomes the base of the charge line, 30, although the two readings of this
    // voucher add up to 20 + 5 = 25.
    first.qte = 30;
    auto second = distributed(invoice(11, nature::water, 50.00_eur, 0.00_eur), 9, 50.00_eur, 0.00_eur);
    second.dc = 2;
    run.compta = {first, second};
    // A row's shares are the difference of its two readings, 120 - 100 = 20 for lot 2, and its
    // amounts are those recorded with the reading, not computed from the shares. Voucher 11 has no
    // first reading, so its whole 130 counts.
    run.readings = {
        {.propr = 1,
         .imm = 1,
         .lot = 2,
         .piece = 10,
         .crdat1 = day(1, 1),
         .consom1 = 100,
         .crdat2 = day(28, 2),
         .consom2 = 120,
         .dc = 1,
         .montht = 60.00_eur,
         .tva = 6.00_eur},
        {.propr = 1,
         .imm = 1,
         .lot = 3,
         .piece = 10,
         .crdat1 = day(1, 1),
         .consom1 = 40,
         .crdat2 = day(28, 2),
         .consom2 = 45,
         .dc = 1,
         .montht = 15.00_eur,
         .tva = 1.50_eur},
        {.propr = 1,
         .imm = 1,
         .lot = 2,
         .piece = 11,
         .crdat2 = day(31, 3),
         .consom2 = 130,
         .dc = 2,
         .montht = 50.00_eur},
    };
    convert();

    // 90.00 and 9.00 less the readings' 75.00 and 7.50 remain on the building's own record.
    EXPECT_THAT(rows(1), ElementsAre("2 5 20 D60.00 6.00", "3 0 5 D15.00 1.50", "1 0 0 D15.00 1.50"));
    EXPECT_THAT(rows(2), ElementsAre("2 5 130 C50.00 0.00"));
    const auto& charge = line(1, 2);
    EXPECT_EQ(charge.reptyp, 9);
    EXPECT_EQ(charge.repbase, 30);
    EXPECT_EQ(charge.tcompteur, "Eau froide");
    const auto& reading = run.added.repartition.front();
    EXPECT_EQ(reading.c1date, day(1, 1));
    EXPECT_EQ(reading.c1releve, 100);
    EXPECT_EQ(reading.c2date, day(28, 2));
    EXPECT_EQ(reading.c2releve, 120);

    ASSERT_EQ(run.added.tcompteur.size(), 1u);
    EXPECT_EQ(run.added.tcompteur[0].code, "EAU FROIDE");
    EXPECT_EQ(run.added.tcompteur[0].libelle, "Compteur EAU FROIDE");
    std::vector<std::string> meters;
    for (const auto& meter : run.added.compteur)
        meters.push_back(std::to_string(meter.lot) + " " + meter.reference + " " + meter.type);
    EXPECT_THAT(meters, ElementsAre("1 Lot 1 EAU FROIDE", "2 Lot 2 EAU FROIDE", "3 Lot 3 EAU FROIDE",
                                    "4 Lot 4 EAU FROIDE"))
        << "one meter per record of the building, its own included, for the first invoice only";
    // Unlike the meters, the history grows with both invoices: one row per reading, with its
    // second date and second value.
    std::vector<std::string> history;
    for (const auto& h : run.added.histocompteur)
        history.push_back(h.reference + " " + h.date.french() + " " + h.compteur.toString());
    EXPECT_THAT(history, ElementsAre("EAU FROIDE Lot 2 28/02/2011 120", "EAU FROIDE Lot 3 28/02/2011 45",
                                     "EAU FROIDE Lot 2 31/03/2011 130"));

    // A single meter on lot 1, written in lower case, is enough for the building to count as
    // equipped, so lots 2 to 4 get none either. The ledger is replaced as well, so that entry
    // numbers start at 1 again.
    run.added = {};
    run.meterTypes = {{.code = " Eau froide"}};
    run.meters = {{.propr = 1, .imm = 1, .lot = 1, .type = "eau froide"}};
    run.ledger = ConvertedLedger();
    convert();
    EXPECT_THAT(run.added.tcompteur, IsEmpty()) << "types and meters are compared trimmed and upper-cased";
    EXPECT_THAT(run.added.compteur, IsEmpty());
}

} // namespace
} // namespace drf::conversion::charges_test
