// Speed of the calculation runs on the largest host there can be: 999 owners keeping a year of
// accounts day by day, their entries interleaved in one ledger of about a million lines.
//
//   AllOwners/N   every owner of an N-owner host, from the host's files to `foncier` synced;
//                 "first_s" is the first run, "last_s" the third, over the rows the others left
//   OneOwner      one owner of the 999-owner host
//   ReadBooks/N   reading the books of every owner of an N-owner host, from the host's files
//   Allocation/N  the allocation alone, over books already in memory
//
// Each run reports the peak resident memory of the process so far ("peak_MB").

#include "computation/allocation.h"
#include "computation/host_books.h"
#include "computation/paid_ledger.h"
#include "tables/catalogue.h"
#include "tables/layouts.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <unistd.h>

namespace drf {
namespace {

using namespace drf::literals;
namespace fs = std::filesystem;

// The fiscal period given to every calculation, reading and allocation below. ownerYear() dates
// its invoices, rents and loan repayments inside it.
const Period year2011{Date::fromYmd(2011, 1, 1), Date::fromYmd(2011, 12, 31)};

// Linux gives ru_maxrss in kilobytes, hence the division by 1024. The figure is a high-water mark
// that never falls, so a benchmark that runs after a larger one in the same process shows at least
// the larger one's peak.
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

/// One entry of an owner, before entry numbers are given.
struct PendingEntry
{
    // The sort key of writeHost(), which numbers an owner's entries in date order.
    Date date;
    // In posting order: the positions are referred to by refligne and by the shares' ligne. The
    // owner, entry and line numbers stay unset until writeHost() fills them.
    std::vector<tables::Mvtecr> lines;
    std::vector<tables::Repartition> shares; ///< for the entry's second line
};

// Pads to four digits, so 7 gives "0007". One owner uses 146 keys, 36 for rent calls and 110 for
// invoices, and the count starts again for the next owner.
std::string key(int n)
{
    return fmt::format("{:04d}", n);
}

// Fills what the lines of an entry have in common. The caller adds the account or lot, the amount
// and the matching key, and writeHost() adds the numbering.
tables::Mvtecr ledgerLine(Date date, int typtiers, int typnature, int complt)
{
    tables::Mvtecr line;
    line.date = date;
    line.typtiers = typtiers;
    line.typnature = typnature;
    line.complt = complt;
    line.libel = "Ligne du livre";
    return line;
}

/// A year of one owner: monthly rents of three tenants and their payments, 110 supplier invoices
/// with VAT (one in ten distributed over two lots) paid three weeks later, monthly loan repayments
/// and a few bank transfers: 1,000 lines, about 320 paid rows.
std::vector<PendingEntry> ownerYear(int owner)
{
    // The 1,000 lines are 36 rent calls of 3 lines with 36 payments of 2 (180), 110 invoices of 5
    // lines with 110 payments of 2 (770), 12 repayments of 3 (36) and 7 transfers of 2 (14). That
    // makes 311 entries. Changing any of these loops changes the size of the ledger that the
    // benchmarks measure.
    std::vector<PendingEntry> entries;
    int matching = 0;
    for (int month = 1; month <= 12; ++month)
        for (int tenant = 1; tenant <= 3; ++tenant) {
            Date called = Date::fromYmd(2011, month, 1);
            std::string account = fmt::format("411{:05d}", tenant);
            std::string k = key(++matching);
            // Varies with tenant and owner but not with the month: tenant 2 of owner 10 pays 400 +
            // 100 + 3 = 503. The call then debits the tenant 563 and credits 503 of rent and 60 of
            // provisions, so the entry balances.
            Decimal rent = Decimal(400 + 50 * tenant + owner % 7);
            PendingEntry call{called, {}, {}};
            auto party = ledgerLine(called, 1, 0, 1);
            party.code = tenant;
            party.compte.assign(account);
            party.mtdebt = rent + 60;
            party.lettrage.assign(k);
            party.nnature = 10;
            call.lines.push_back(party);
            int lot = tenant == 3 ? 3 : tenant;
            // Tenant 3 rents lot 3, which has imm 0; tenants 1 and 2 rent lots 1 and 2 of imm 1.
            // writeHost() gives the same pairs to the lot and client rows, so the three places
            // have to change together.
            int imm = tenant == 3 ? 0 : 1;
            auto loyer = ledgerLine(called, 0, 1, 1);
            loyer.imm = imm;
            loyer.lot = lot;
            loyer.mtcrdt = rent;
            loyer.nnature = 1;
            call.lines.push_back(loyer);
            // Copied from the rent line to keep its lot and its date; only the amount and the
            // nature differ.
            auto provisions = loyer;
            provisions.mtcrdt = 60;
            provisions.nnature = 2;
            call.lines.push_back(provisions);
            entries.push_back(call);

            // Five to seven days after the call, so even the December rents, called on the 1st,
            // are paid by the 8th, within the year.
            Date paid = called.addDays(4 + tenant);
            PendingEntry payment{paid, {}, {}};
            auto pay = ledgerLine(paid, 1, 3, 3);
            pay.code = tenant;
            pay.compte.assign(account);
            pay.mtcrdt = rent + 60;
            // The same key as on the call, with the opposite amount on the same account: this
            // pairs the payment with what it pays.
            pay.lettrage.assign(k);
            pay.piece.assign(fmt::format("CHQ{}", matching));
            payment.lines.push_back(pay);
            auto bank = ledgerLine(paid, 3, 3, 3);
            bank.compte = "512000";
            bank.mtdebt = rent + 60;
            payment.lines.push_back(bank);
            entries.push_back(payment);
        }
    for (int n = 0; n < 110; ++n) {
        // Integer division spreads the invoices over the year: n = 0 falls on 1 January and n =
        // 109 on day offset 361, 28 December. As payment comes 21 days later, the last six
        // invoices (n = 104 to 109) are paid in January 2012, outside year2011.
        Date invoiced = Date::fromYmd(2011, 1, 1).addDays(n * 365 / 110);
        int supplier = 1 + n % 5;
        std::string account = fmt::format("401{:05d}", supplier);
        std::string k = key(++matching);
        // Between 100.45 and 999.45, spread by n and owner without random numbers, so that every
        // process writes the same host. For n = 1 and owner 1 it is 100 + 38 + 0.45 = 138.45.
        Decimal work = Decimal(100 + (n * 37 + owner) % 900) + 0.45_dec;
        Decimal cover = Decimal(20 + n % 30);
        // Each VAT amount is rounded before it enters the supplier's total, so that the entry
        // balances to the cent. With work 138.45 and cover 21, VAT is 27.14 and 4.12, and the
        // supplier is credited 190.71.
        Decimal vatWork = (work * 0.196_dec).round(2);
        Decimal vatCover = (cover * 0.196_dec).round(2);
        PendingEntry invoice{invoiced, {}, {}};
        auto party = ledgerLine(invoiced, 2, 0, 0);
        party.code = supplier;
        party.compte.assign(account);
        party.mtcrdt = work + cover + vatWork + vatCover;
        party.lettrage.assign(k);
        invoice.lines.push_back(party);
        int lot = 1 + n % 3;
        auto repairs = ledgerLine(invoiced, 0, 2, 0);
        repairs.imm = lot == 3 ? 0 : 1;
        repairs.lot = lot;
        repairs.mtdebt = work;
        repairs.nnature = n % 4 == 0 ? 13 : 10;
        // A nature line and its VAT line point at each other by position in the entry, counted
        // from 1: supplier 1, repairs 2, VAT on repairs 3, insurance 4, VAT on insurance 5. These
        // numbers hold only while the lines are pushed below in that order.
        repairs.refligne = 3;
        // Copied before the distribution below changes the repairs line, so the insurance keeps
        // its own lot even when the repairs are shared between two lots.
        auto insurance = repairs;
        insurance.mtdebt = cover;
        insurance.nnature = 12;
        insurance.refligne = 5;
        // Builds the VAT line that belongs to the nature line at position natureLine, with the
        // same nature code.
        auto vatOf = [&](Decimal vat, int natureLine, int nnature) {
            auto line = ledgerLine(invoiced, 9, 2, 0);
            line.mtdebt = vat;
            line.refligne = natureLine;
            line.nnature = nnature;
            return line;
        };
        // True for n = 0, 10, ... 100, eleven invoices an owner. The repairs line then moves to
        // lot 0 of imm 1, and the shares say how much of it goes to lots 1 and 2.
        if (n % 10 == 0) {
            repairs.imm = 1;
            repairs.lot = 0;
            repairs.reptyp = 1;
            for (int share = 1; share <= 2; ++share) {
                tables::Repartition r;
                r.imm = 1;
                r.lot = share;
                r.quotepart = Decimal(share * 400);
                // The first lot takes a third, rounded, and the second takes the remainder, so the
                // two always add up to the work. For work 101.45 they are 33.82 and 67.63. The
                // quotas 400 and 800 set above are in the same proportion.
                Decimal part = share == 1 ? (work / 3).round(2) : work - (work / 3).round(2);
                r.mtdebtht = part;
                r.mtdebtva = (part * 0.196_dec).round(2);
                // The position of the repairs line within the invoice.
                r.ligne = 2;
                invoice.shares.push_back(r);
            }
        }
        invoice.lines.push_back(repairs);
        invoice.lines.push_back(vatOf(vatWork, 2, repairs.nnature));
        invoice.lines.push_back(insurance);
        invoice.lines.push_back(vatOf(vatCover, 4, 12));
        entries.push_back(invoice);

        Date paid = invoiced.addDays(21);
        PendingEntry payment{paid, {}, {}};
        auto pay = ledgerLine(paid, 2, 3, 3);
        pay.code = supplier;
        pay.compte.assign(account);
        // Pays the whole supplier line in one go, VAT included, under the key of the invoice.
        pay.mtdebt = party.mtcrdt;
        pay.lettrage.assign(k);
        payment.lines.push_back(pay);
        auto bank = ledgerLine(paid, 3, 3, 3);
        bank.compte = "512000";
        bank.mtcrdt = party.mtcrdt;
        payment.lines.push_back(bank);
        entries.push_back(payment);
    }
    for (int month = 1; month <= 12; ++month) {
        Date due = Date::fromYmd(2011, month, 10);
        PendingEntry repayment{due, {}, {}};
        auto interest = ledgerLine(due, 0, 0, 6);
        interest.imm = 1;
        interest.lot = 1;
        interest.code = 11;
        // Interest falls by one each month while the insurance stays at 10, and the bank line
        // follows: 79 + 10 = 89 in January, 68 + 10 = 78 in December.
        interest.mtdebt = Decimal(80 - month);
        repayment.lines.push_back(interest);
        auto insurance = interest;
        insurance.code = 12;
        insurance.mtdebt = 10;
        repayment.lines.push_back(insurance);
        auto bank = ledgerLine(due, 3, 0, 6);
        bank.compte = "512000";
        bank.mtcrdt = Decimal(90 - month);
        repayment.lines.push_back(bank);
        entries.push_back(repayment);
    }
    // Transfers between the owner's two bank accounts, on the 20th of January to July. They carry
    // no lot, nature or matching key.
    for (int n = 0; n < 7; ++n) {
        Date moved = Date::fromYmd(2011, 1 + n, 20);
        PendingEntry transfer{moved, {}, {}};
        auto from = ledgerLine(moved, 3, 0, 3);
        from.compte = "512000";
        from.mtcrdt = 1000;
        auto to = ledgerLine(moved, 3, 0, 3);
        to.compte = "512100";
        to.mtdebt = 1000;
        transfer.lines = {from, to};
        entries.push_back(transfer);
    }
    return entries;
}

template <class Row>
void writeTable(const fs::path& folder, std::string_view name, const std::vector<Row>& rows)
{
    // The host's catalogue is searched first and the module's second, so one function serves the
    // tables of both. The name has to be in one of them.
    const auto* description = tables::findTable(tables::hostTables(), name);
    if (description == nullptr)
        description = tables::findTable(tables::installedTables(), name);
    auto table = tables::createTable(folder, *description, false);
    tables::appendAll<Row>(table, rows);
    // The tags come last, when the rows are already in the table.
    tables::addTags(table, *description);
}

/// Writes an N-owner host and an empty module beside it; returns its installation.
tables::Installation writeHost(const fs::path& root, int owners)
{
    auto installation = tables::Installation::forModuleFolder(root / "drf");
    installation.velmdata = root / "Data";
    installation.versionvelm = tables::HostRelease::V40;
    for (const auto& folder : {installation.velmdata, installation.velmdrfd, installation.velmdrfs})
        fs::create_directories(folder);

    std::vector<tables::Propr> propr;
    std::vector<tables::Lot> lots;
    std::vector<tables::Client> tenants;
    // Holds the entries of all owners together, each with its owner, because they have to be
    // sorted across owners before they can be numbered.
    std::vector<std::pair<int, PendingEntry>> all;
    for (int owner = 1; owner <= owners; ++owner) {
        tables::Propr p;
        p.code = owner;
        p.nom = fmt::format("Propriétaire {:03d}", owner);
        p.tva = owner % 2;
        propr.push_back(p);
        // Building 1 has its general lot 0 and lots 1 and 2; lot 3 stands alone under imm 0 and is
        // the one lot with a reduction code, whose rate is written to reduc below. These are the
        // lots that ownerYear() posts to.
        for (auto [imm, code, general] : {std::tuple{1, 0, 1}, {1, 1, 0}, {1, 2, 0}, {0, 3, 0}}) {
            tables::Lot l;
            l.propr = owner;
            l.imm = imm;
            l.code = code;
            l.general = general;
            l.reduc = code == 3 ? 1 : 0;
            lots.push_back(l);
        }
        for (int tenant = 1; tenant <= 3; ++tenant) {
            tables::Client c;
            c.propr = owner;
            c.imm = tenant == 3 ? 0 : 1;
            c.lot = tenant == 3 ? 3 : tenant;
            c.code = tenant;
            c.entree = Date::fromYmd(2005, 1, 1);
            c.tvaon = tenant == 1 ? 6 : 0;
            tenants.push_back(c);
        }
        for (auto& entry : ownerYear(owner))
            all.emplace_back(owner, std::move(entry));
    }
    // Sorting by date alone interleaves the owners. The sort is stable so that entries of the same
    // day keep their order and the numbering comes out the same in every process. Whole entries
    // are moved, so the lines of one entry stay together.
    std::stable_sort(all.begin(), all.end(),
                     [](const auto& a, const auto& b) { return a.second.date < b.second.date; });

    std::vector<tables::Mvtecr> ledger;
    std::vector<tables::Repartition> shares;
    std::map<int, int> entryNumbers;
    for (auto& [owner, entry] : all) {
        // A new owner starts at 0 in the map, so the first entry gets 1. Each owner has its own
        // sequence in date order, running to 311.
        int number = ++entryNumbers[owner];
        int ligne = 0;
        for (auto& line : entry.lines) {
            line.propr = owner;
            line.ecriture = number;
            // Counting from 1 in posting order is what makes the refligne and ligne values set in
            // ownerYear() point at the right lines.
            line.ligne = ++ligne;
            ledger.push_back(line);
        }
        // A share finds its ledger line by owner, entry number and ligne, so it has to take the
        // number just given to its entry.
        for (auto& share : entry.shares) {
            share.propr = owner;
            share.ecriture = number;
            shares.push_back(share);
        }
    }

    auto nature = [](int code, int regroup) {
        tables::Nature n;
        n.code = code;
        n.regroup = regroup;
        return n;
    };
    writeTable(installation.velmdata, "propr", propr);
    writeTable(installation.velmdata, "lot", lots);
    writeTable(installation.velmdata, "client", tenants);
    writeTable(installation.velmdata, "mvtecr", ledger);
    writeTable(installation.velmdata, "repartition", shares);
    // The codes are the nnature values of the ledger: rent 1 goes to group 101 and provisions 2 to
    // 210; in charg, repairs are 10 or 13 (320 or 310) and insurance is 12 (350). A new nature in
    // ownerYear() needs a row here.
    writeTable(installation.velmdata, "revenus", std::vector{nature(1, 101), nature(2, 210)});
    writeTable(installation.velmdata, "charg",
               std::vector{nature(10, 320), nature(11, 340), nature(12, 350), nature(13, 310)});
    tables::Reduc rate;
    rate.code = 1;
    rate.taux = 30;
    writeTable(installation.velmdata, "reduc", std::vector{rate});
    std::vector<tables::Codeliste> codes;
    for (int group : {101, 102, 103, 104}) {
        tables::Codeliste c;
        c.table = "DRF03";
        c.code = group;
        c.vali = group;
        codes.push_back(c);
    }
    writeTable(installation.velmdrfs, "codeliste", codes);
    // The module's tables are created without rows, so the first calculation on a host starts from
    // an empty foncier. The row type is spelled out because an empty list gives nothing to deduce
    // it from.
    writeTable(installation.velmdrfd, "foncier", std::vector<tables::Foncier>{});
    writeTable(installation.velmdrfd, "cmodeselect", std::vector<tables::Cmodeselect>{});
    return installation;
}

/// The host of N owners, written once per process in a temporary folder by a child process, so
/// that the memory it takes to build does not count in the runs' peak.
const tables::Installation& host(int owners)
{
    // The benchmarks keep the returned reference while they run; entries of a std::map stay in
    // place when another host is added.
    static std::map<int, tables::Installation> hosts;
    auto found = hosts.find(owners);
    if (found == hosts.end()) {
        // Built before the fork, so the name carries the parent's process number, which Cleanup
        // looks for. Any folder left under that name by an earlier process is removed first.
        auto root = fs::temp_directory_path() / fmt::format("drf-bench-{}-{}", getpid(), owners);
        fs::remove_all(root);
        pid_t child = fork();
        if (child == 0) {
            writeHost(root, owners);
            // Leaves without running static destructors or flushing the output buffers copied from
            // the parent, which could otherwise print the same text twice.
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // What writeHost() returned is gone with the child's memory, so the parent derives the
        // same paths again. They have to match those set in writeHost().
        auto installation = tables::Installation::forModuleFolder(root / "drf");
        installation.velmdata = root / "Data";
        found = hosts.emplace(owners, installation).first;
    }
    return found->second;
}

// Its one static object is destroyed when the process ends normally, after the last benchmark, and
// removes every host this process wrote. The dash after the process number keeps process 12 from
// matching the folders of process 123.
struct Cleanup
{
    ~Cleanup()
    {
        for (auto& entry : fs::directory_iterator(fs::temp_directory_path()))
            if (entry.path().filename().string().starts_with(fmt::format("drf-bench-{}-", getpid())))
                fs::remove_all(entry.path());
    }
} cleanup;

CalculationSettings settings2011()
{
    CalculationSettings settings;
    settings.annee = 2011;
    settings.fiscal = year2011;
    return settings;
}

void AllOwners(benchmark::State& state)
{
    const auto& installation = host(static_cast<int>(state.range(0)));
    RecordingFeedback feedback;
    std::size_t rows = 0;
    std::vector<double> seconds;
    for ([[maybe_unused]] auto _ : state) {
        // Timed by hand as well, because the library reports one mean over the runs and would hide
        // the difference between the first and the later ones.
        auto start = std::chrono::steady_clock::now();
        auto results = calculdrftspropr(installation, settings2011(), feedback);
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // Reset in each run, so that the counter gives the rows of one run and not of three.
        rows = 0;
        for (const auto& r : results)
            rows += r.rows;
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["first_s"] = seconds.front();
    state.counters["last_s"] = seconds.back();
}
// The fixed count of three runs matters: without it the library would make trial calls first, and
// "first_s" would no longer time the run over an empty foncier. The sizes go up because the peak
// memory can only grow.
BENCHMARK(AllOwners)->Arg(100)->Arg(300)->Arg(999)->Unit(benchmark::kMillisecond)->Iterations(3);

void OneOwner(benchmark::State& state)
{
    // The host is shared with AllOwners/999. After that benchmark, foncier already holds the rows
    // of all owners; when OneOwner is run alone through a filter, it starts empty.
    const auto& installation = host(999);
    std::size_t rows = 0;
    for ([[maybe_unused]] auto _ : state)
        rows = calculdrf(installation, 500, settings2011()).rows;
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(OneOwner)->Unit(benchmark::kMillisecond)->Iterations(5);

void ReadBooks(benchmark::State& state)
{
    const auto& installation = host(static_cast<int>(state.range(0)));
    AllocationSettings allocation;
    allocation.fiscal = year2011;
    std::size_t lines = 0;
    // Taken after host() and before the loop, so that the differences below cover the readings
    // alone.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    for ([[maybe_unused]] auto _ : state) {
        // Declared inside the loop, so the time of a run includes freeing the books as well as
        // reading them.
        auto books = readBooks(installation, allocation, std::nullopt);
        lines = 0;
        for (const auto& [code, owner] : books)
            lines += owner.ledger.size();
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // The library divides such a counter by the number of runs: 500,000 faults over five runs show
    // as 100,000.
    auto perRun = [](double total) { return benchmark::Counter(total, benchmark::Counter::kAvgIterations); };
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    state.counters["lines"] = static_cast<double>(lines);
    // Fresh memory costs the system a page fault for each page: shown apart from the reading.
    state.counters["faults"] = perRun(static_cast<double>(after.ru_minflt - before.ru_minflt));
    state.counters["sys_ms"] = perRun(ms(after.ru_stime) - ms(before.ru_stime));
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(ReadBooks)->Arg(100)->Arg(999)->Unit(benchmark::kMillisecond)->Iterations(5);

void Allocation(benchmark::State& state)
{
    const auto& installation = host(static_cast<int>(state.range(0)));
    AllocationSettings allocation;
    allocation.fiscal = year2011;
    // Read once, outside the timed loop. Every run allocates over the same books, so reading them
    // counts in no run.
    auto books = readBooks(installation, allocation, std::nullopt);
    auto shared = readSharedTables(installation);
    std::size_t rows = 0;
    for ([[maybe_unused]] auto _ : state) {
        rows = 0;
        for (const auto& [code, owner] : books)
            rows += ventilreglt(owner, shared, allocation).size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(Allocation)->Arg(999)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace drf

BENCHMARK_MAIN();
