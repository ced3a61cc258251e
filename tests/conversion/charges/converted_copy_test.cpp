/*
 * Checks a converted copy on disk through an independent reader, Python's dbfread, against what
 * the charge steps compute in memory for the same owner. The sample host is written out and
 * converted, then the same host and owner go through convertCharges in a SampleRun. readCopy and
 * computed turn both results into the same line texts, ledger lines first and distribution rows
 * after them, so one comparison covers both tables. A change to a text on one side has to be made
 * on the other as well.
 */
#include "charge_fixture.h"
#include "conversion/installed_host.h"
#include "sample_run.h"
#include "xbase/outside_readers.h"

#include <sstream>

namespace drf::conversion::charges_test {
namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

/// The owner's ledger lines and distribution rows as dbfread reads them from the copy, in the
/// texts of `ledgerTexts` and `shareTexts`.
std::vector<std::string> readCopy(const testing_host::InstalledHost& installed, int owner)
{
    // The script stands between double quotes in the command, so its own strings use single
    // quotes. It takes the folder and the owner as arguments and sorts by entry, line and lot. A
    // typtiers other than 0, 2, 3 or 9 raises a KeyError, so the output then falls short of the
    // expected texts.
    return linesOf(xbase::testing::run(
        "/usr/bin/python3 -c \"import dbfread,sys\n"
        "def rows(name):\n"
        "  t=dbfread.DBF(sys.argv[1]+'/'+name+'.dbf', encoding='cp1252', load=True)\n"
        "  return sorted(({k.lower():v for k,v in r.items()} for r in t.records if "
        "r['PROPR']==int(sys.argv[2])),"
        " key=lambda r:(r['ecriture'],r['ligne'],r.get('lot',0)))\n"
        "def side(d,c): return 'D%.2f'%d if d else ('C%.2f'%c if c else '0')\n"
        "for r in rows('mvtecr'):\n"
        "  s='%d %d %s %s "
        "'%(r['ecriture'],r['ligne'],{0:'N',2:'F',3:'B',9:'V'}[r['typtiers']],r['compte'].strip())"
        "+side(r['mtdebt'],r['mtcrdt'])\n"
        "  if r['typtiers'] in (0,9): s+=' n%d t%g r%d'%(r['nnature'],r['taux'],r['refligne'])\n"
        "  if r['reptyp']: s+=' by %d of %g'%(r['reptyp'],r['repbase'])\n"
        "  print(s)\n"
        "for r in rows('repartition'):\n"
        "  print('share %d/%d lot %d tenant %d %g %s "
        "%s'%(r['ecriture'],r['ligne'],r['lot'],r['code'],r['quotepart'],"
        "side(r['mtdebtht'],r['mtcrdtht']),side(r['mtdebtva'],r['mtcrdtva'])))\" '" +
        installed.installation.velmdata.string() + "' " + std::to_string(owner)));
}

/// The same texts of what the charge steps give in memory.
std::vector<std::string> computed(const ConversionRun& run)
{
    // The debit is looked at first and a zero on both sides gives "0", in the same order as side()
    // in the script.
    auto side = [](Decimal debit, Decimal credit) {
        return !debit.isZero() ? "D" + debit.toString(2) : credit.isZero() ? "0" : "C" + credit.toString(2);
    };
    std::vector<std::string> texts;
    // Rows keep their order in memory, while the script sorts its own, so the comparison also
    // requires the steps to deliver entries, lines and lots in ascending order.
    for (const auto& line : run.ledger.lines()) {
        auto text = std::to_string(line.ecriture) + " " + describe(line);
        if (line.reptyp != 0)
            text += " by " + std::to_string(line.reptyp) + " of " + line.repbase.toString();
        texts.push_back(text);
    }
    for (const auto& row : run.added.repartition)
        texts.push_back("share " + std::to_string(row.ecriture) + "/" + std::to_string(row.ligne) + " lot " +
                        std::to_string(row.lot) + " tenant " + std::to_string(row.code) + " " +
                        row.quotepart.toString() + " " + side(row.mtdebtht, row.mtcrdtht) + " " +
                        side(row.mtdebtva, row.mtcrdtva));
    return texts;
}

TEST(ConvertedCopy, AnotherReaderFindsTheChargeEntriesAndSharesInTheCopy)
{
    auto durand = durandHost();
    testing_host::InstalledHost installed;
    installed.write(durand.host);
    installed.convert(durand.owner);

    SampleRun sample(durand.host, durand.owner);
    convertCharges(sample.run);
    auto expected = computed(sample.run);
    // The count and one literal line pin the expected side down first: without them, two empty
    // lists would compare as equal.
    ASSERT_EQ(expected.size(), 17u);
    EXPECT_EQ(expected[1], "1 2 N 61100013 D600.00 n13 t5.5 r3 by 2 of 1000");
    EXPECT_EQ(readCopy(installed, durand.owner), expected);
}

} // namespace
} // namespace drf::conversion::charges_test
