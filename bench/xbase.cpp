// The table layer on a ledger of a million rows of about 190 bytes (some 190 MB), warm cache:
// picking one owner's rows, decoding every row into compact structs, and appending 300,000 rows in
// one transaction as `tables::appendRows` does (one buffer, reset to the blank record for each row),
// each beside a plain read of the same file.

#include "xbase/table.h"

#include "platform/file.h"

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>

using namespace drf;
using namespace drf::xbase;

namespace {

namespace fs = std::filesystem;

constexpr int ledgerRows = 1'000'000;
constexpr int appendedRows = 300'000;
// Owners take turns by row number, so each has 10,000 of the million rows.
constexpr int owners = 100;

// The order is a contract: fillLine and decodeAll address fields by position, PROPR being 0 and
// PIECEV35 26. A field inserted or moved here shifts the numbers in both. The widths add up to 189
// bytes, and the deletion mark makes a record of 190.
std::vector<FieldInfo> ledgerFields()
{
    return {FieldInfo::numeric("PROPR", 4),
            FieldInfo::numeric("IMM", 4),
            FieldInfo::numeric("LOT", 4),
            FieldInfo::character("JOURNAL", 2),
            FieldInfo::numeric("ECRITURE", 8),
            FieldInfo::numeric("LIGNE", 4),
            FieldInfo::date("DATE"),
            FieldInfo::numeric("TYPTIERS", 1),
            FieldInfo::numeric("CODE", 6),
            FieldInfo::character("COMPTE", 10),
            FieldInfo::character("LIBEL", 40),
            FieldInfo::numeric("MTDEBT", 12, 2),
            FieldInfo::numeric("MTCRDT", 12, 2),
            FieldInfo::character("LETTRAGE", 4),
            FieldInfo::character("PIECE", 10),
            FieldInfo::numeric("TYPNATURE", 1),
            FieldInfo::numeric("NNATURE", 4),
            FieldInfo::numeric("COMPLT", 2),
            FieldInfo::numeric("REPBASE", 12, 3),
            FieldInfo::numeric("TAUX", 6, 2),
            FieldInfo::numeric("REFLIGNE", 4),
            FieldInfo::numeric("REPTYP", 1),
            FieldInfo::date("REPDEB"),
            FieldInfo::date("REPFIN"),
            FieldInfo::character("TCOMPTEUR", 4),
            FieldInfo::numeric("GROUPE", 4),
            FieldInfo::numeric("PIECEV35", 6)};
}

/// A ledger line as the payment allocation holds it: numbers, dates and short texts, no heap parts.
struct LedgerLine
{
    // The integer types are chosen to hold the field widths: eight digits of ECRITURE fit 32 bits,
    // and the two of COMPLT fit 8 bits. The arrays below have the widths of COMPTE, LIBEL and
    // LETTRAGE.
    std::int32_t propr, imm, lot, ecriture, ligne, code, nnature, refligne;
    std::int8_t typtiers, typnature, complt, reptyp;
    Date date, repdeb, repfin;
    Decimal mtdebt, mtcrdt, repbase, taux;
    std::array<char, 10> compte;
    std::array<char, 40> libel;
    std::array<char, 4> lettrage;
};

// Pads with spaces and cuts at N, without a terminating zero: "AB" copied into four characters
// becomes "AB" and two spaces. Filling first matters because the text may be shorter than the
// array.
template <std::size_t N> void copyText(std::array<char, N>& to, std::string_view from)
{
    to.fill(' ');
    std::copy_n(from.begin(), std::min(N, from.size()), to.begin());
}

/// The values of ledger line `n`, as a calculation holds them before writing: owners take turns,
/// so each owner's rows are spread over the file.
struct LineValues
{
    int n;
    Date date;
    std::string compte;
    std::string libel;
};

LineValues lineValues(int n)
{
    return {n, Date::fromYmd(2010 + n % 2, 1 + n % 12, 1 + n % 28), "411" + std::to_string(n % 1000),
            "Loyer et provisions sur charges " + std::to_string(n)};
}

// Sets 15 of the 27 fields and leaves the others, such as MTCRDT and PIECE, as they are in the
// buffer, so the caller must pass a blank record.
void fillLine(RecordBuffer& row, const LineValues& line)
{
    int n = line.n;
    row.setInteger(0, n % owners);
    row.setInteger(1, n % 7);
    row.setInteger(2, n % 13);
    row.setText(3, "VT");
    row.setInteger(4, n / 3);
    row.setInteger(5, n % 3 + 1);
    row.setDate(6, line.date);
    row.setInteger(7, n % 4);
    row.setInteger(8, n % 500);
    row.setText(9, line.compte);
    row.setText(10, line.libel);
    row.setNumber(11, Decimal::fromUnits(static_cast<std::int64_t>(n % 100000) * 10000));
    row.setText(13, n % 5 == 0 ? "AB" : "");
    row.setNumber(18, Decimal(n % 1000));
    row.setNumber(19, Decimal::fromUnits(19'600'000));
}

fs::path benchFolder()
{
    auto folder = fs::temp_directory_path() / "drf-bench-xbase";
    fs::create_directories(folder);
    return folder;
}

/// The ledger, made once and kept between runs.
const fs::path& ledgerPath()
{
    // Made by the first benchmark that asks, before its timed loop starts.
    static const fs::path ledger = [] {
        auto path = benchFolder() / "mvtecr.dbf";
        // Both the table and its index must be there for the ledger to be reused. Only their
        // presence is checked, so after a change to ledgerFields, fillLine or ledgerRows the files
        // have to be deleted by hand for the change to show.
        if (fs::exists(path) && fs::exists(fs::path(path).replace_extension(".cdx")))
            return path;
        // Clears what a partial set of files may have left before creating the table; removing a
        // file that does not exist is no error.
        for (auto extension : {".dbf", ".cdx", ".fpt"})
            fs::remove(fs::path(path).replace_extension(extension));
        auto table = Table::create(path, ledgerFields());
        {
            // The block ends the transaction's life before the tag is added to the table.
            Transaction transaction({&table});
            for (int n = 0; n < ledgerRows; ++n) {
                auto row = table.blank();
                fillLine(row, lineValues(n));
                table.append(row);
            }
            transaction.commit();
        }
        // Added after the load, so the index is built over the finished rows. pickOneOwner seeks
        // through this tag.
        table.addTag({.name = "PROPR", .expression = "propr"});
        return path;
    }();
    return ledger;
}

// The yardstick for the other benchmarks: the ledger's bytes in blocks of 1 MiB, with nothing
// decoded.
void plainRead(benchmark::State& state)
{
    auto file = platform::File::open(ledgerPath(), platform::OpenMode::Read);
    std::string block(1 << 20, '\0');
    for ([[maybe_unused]] auto _ : state) {
        std::uint64_t total = 0;
        for (std::uint64_t at = 0;; at += block.size()) {
            auto n = file.readAt(at, block);
            total += n;
            // A short block marks the end of the file. When the size is an exact multiple of the
            // block, one more read returns 0 and ends the loop.
            if (n < block.size())
                break;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(ledgerPath())));
}

// Finds owner 42 through the index and reads each record by its number. The 10,000 matches stand
// 100 records apart, about 19,000 bytes, so hardly any two are neighbours in a block.
void pickOneOwner(benchmark::State& state)
{
    auto table = Table::open(ledgerPath(), OpenMode::Shared);
    int montant = table.requireField("mtdebt");
    for ([[maybe_unused]] auto _ : state) {
        Decimal total;
        for (auto recno : table.seek("propr", Value(42))) {
            auto row = table.read(recno);
            total += row.view().number(montant);
        }
        benchmark::DoNotOptimize(total);
    }
}

// The same sum without the index: all million records pass through the reader, and deleted ones
// are skipped here by hand.
void pickOneOwnerByScan(benchmark::State& state)
{
    auto table = Table::open(ledgerPath(), OpenMode::Shared);
    int propr = table.requireField("propr");
    int montant = table.requireField("mtdebt");
    for ([[maybe_unused]] auto _ : state) {
        Decimal total;
        RecordReader reader(table);
        while (auto row = reader.next())
            if (!row->deleted() && row->textView(propr) == "  42")
                total += row->number(montant);
        benchmark::DoNotOptimize(total);
    }
}

// Decodes 22 of the 27 fields; JOURNAL, PIECE, TCOMPTEUR, GROUPE and PIECEV35 have no place in
// LedgerLine and are passed over.
void decodeAll(benchmark::State& state)
{
    auto table = Table::open(ledgerPath(), OpenMode::Shared);
    // Kept outside the loop because clear leaves the capacity in place: the first iteration pays
    // for the memory and later ones reuse it.
    std::vector<LedgerLine> lines;
    for ([[maybe_unused]] auto _ : state) {
        lines.clear();
        lines.reserve(table.recordCount());
        RecordReader reader(table);
        while (auto r = reader.next()) {
            if (r->deleted())
                continue;
            // The reference is good only until the next emplace_back, so the line is filled
            // completely within this pass.
            LedgerLine& line = lines.emplace_back();
            line.propr = static_cast<std::int32_t>(r->integer(0));
            line.imm = static_cast<std::int32_t>(r->integer(1));
            line.lot = static_cast<std::int32_t>(r->integer(2));
            line.ecriture = static_cast<std::int32_t>(r->integer(4));
            line.ligne = static_cast<std::int32_t>(r->integer(5));
            line.date = r->date(6);
            line.typtiers = static_cast<std::int8_t>(r->integer(7));
            line.code = static_cast<std::int32_t>(r->integer(8));
            copyText(line.compte, r->textView(9));
            copyText(line.libel, r->textView(10));
            line.mtdebt = r->number(11);
            line.mtcrdt = r->number(12);
            copyText(line.lettrage, r->textView(13));
            line.typnature = static_cast<std::int8_t>(r->integer(15));
            line.nnature = static_cast<std::int32_t>(r->integer(16));
            line.complt = static_cast<std::int8_t>(r->integer(17));
            line.repbase = r->number(18);
            line.taux = r->number(19);
            line.refligne = static_cast<std::int32_t>(r->integer(20));
            line.reptyp = static_cast<std::int8_t>(r->integer(21));
            line.repdeb = r->date(22);
            line.repfin = r->date(23);
        }
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["rows"] = static_cast<double>(lines.size());
}

// The values are worked out before the loop, so the time covers filling the buffers, appending and
// committing, not building dates and strings.
void appendInOneTransaction(benchmark::State& state)
{
    auto path = benchFolder() / "append.dbf";
    std::vector<LineValues> lines;
    lines.reserve(appendedRows);
    for (int n = 0; n < appendedRows; ++n)
        lines.push_back(lineValues(n));
    for ([[maybe_unused]] auto _ : state) {
        // Each iteration needs an empty table, and deleting the old files and creating new ones is
        // kept off the clock.
        state.PauseTiming();
        for (auto extension : {".dbf", ".cdx"})
            fs::remove(fs::path(path).replace_extension(extension));
        // Unlike the shared ledger, this table has its tag from the start, so the cost of indexing
        // the new rows falls within the timed part.
        auto table = Table::create(path, ledgerFields(), {{.name = "PROPR", .expression = "propr"}});
        state.ResumeTiming();
        Transaction transaction({&table});
        const auto blank = table.blank();
        auto row = blank;
        for (const auto& line : lines) {
            // Puts back the blank values in the fields that fillLine does not set.
            row = blank;
            fillLine(row, line);
            table.append(row);
        }
        transaction.commit();
    }
}

} // namespace

BENCHMARK(plainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(pickOneOwner)->Unit(benchmark::kMillisecond);
BENCHMARK(pickOneOwnerByScan)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeAll)->Unit(benchmark::kMillisecond);
// Three iterations are fixed here, rather than letting the library choose a number from the
// running time.
BENCHMARK(appendInOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
