/// `repartition`: the owner's supplier invoices that V35 spread over the lots of their building,
/// by one of five share keys or by meter readings, become distribution rows joined to the charge
/// line of their entry (line 2), and that line is marked with its kind of distribution. The payment
/// allocation then reads the rows in place of the line, so together they carry the whole line:
/// when V35 spread only a part of it, the rest stays on the invoice's own building and lot as one
/// more row. Nor do the rows ever carry more than the line: a part that V35 recorded above its
/// invoice spreads the line's own amount.
///
/// An invoice that cannot be spread (no entry, a building without its own record, a key total of
/// 0, no readings) keeps its line whole, and the other invoices go on. Each share is rounded to the
/// cent on its own and nothing carries the remainder, so the rows of a key may miss the spread
/// amount by a few cents.

#include "base/text.h"
#include "conversion/charges/charge_entries.h"
#include "conversion/families.h"
#include "conversion/family.h"

#include <algorithm>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace drf::conversion {

namespace {

constexpr int distributedLine = 2;                  ///< the charge line of an invoice entry
constexpr int meterKey = 9;                         ///< `repart` of an invoice spread by meters
constexpr std::size_t meterTypeCharacters = 10;     ///< a meter type is a charge name cut to this
constexpr std::size_t lineMeterTypeCharacters = 10; ///< width of `tcompteur` on a ledger line

bool byKey(int repart)
{
    return repart >= 1 && repart <= 5;
}

/// The meter type of a charge name, and the comparable form of a stored type.
std::string meterType(std::string_view name)
{
    return toUpper(leftCharacters(trim(name), meterTypeCharacters));
}

/// Codes packed into one hash key: two of 16 bits (building, lot or line) and one of 32 (voucher or entry).
std::uint64_t packed(int a, int b, int c = 0)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint16_t>(a)) << 48) |
           (static_cast<std::uint64_t>(static_cast<std::uint16_t>(b)) << 32) | static_cast<std::uint32_t>(c);
}

/// What V35 spread of an invoice, excluding VAT and VAT: its recoverable part, with the VAT read
/// by the case of the part as the split of the invoice reads it.
struct Amounts
{
    Decimal ht;
    Decimal vat;
};

Amounts amountsToSpread(const v35::Compta& invoice)
{
    const Decimal h = invoice.montant_ht;
    const Decimal t = invoice.tva;
    const Decimal c = invoice.charges;
    const Decimal tc = invoice.tvacharg;
    if (c + tc == h + t && c == h)
        return {c, tc};
    if (c + tc < h + t && c < h)
        return {c, vatShare(c, t, h)};
    if (c == h + t && tc.isZero())
        return {h, t};
    return {c, tc};
}

/// `spread`, each amount held to what the line carries of it when that is not negative.
Amounts withinLine(Amounts spread, Amounts line)
{
    auto held = [](Decimal amount, Decimal carried) {
        return carried >= Decimal{} && amount > carried ? carried : amount;
    };
    return {held(spread.ht, line.ht), held(spread.vat, line.vat)};
}

/// The owner's rows that the distribution joins, indexed once.
class OwnerIndex
{
public:
    explicit OwnerIndex(ConversionRun& run)
        : run_(run)
    {
        for (const auto& lot : run.lots) {
            if (lot.propr != run.propr)
                continue;
            recordsOf_[lot.imm].push_back(&lot);
            if (lot.isBuildingRecord())
                buildings_.try_emplace(lot.imm, &lot);
            else
                lotsOf_[lot.imm].push_back(&lot);
        }
        for (const auto& tenant : run.tenants)
            if (tenant.propr == run.propr)
                tenantsOf_[packed(tenant.imm, tenant.lot)].push_back(&tenant);
        for (const auto& reading : run.readings)
            if (reading.propr == run.propr && reading.general == 0)
                readingsOf_[packed(reading.imm, 0, reading.piece)].push_back(&reading);
        auto& lines = run.ledger.lines();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto& line = lines[i];
            if (line.propr != run.propr)
                continue;
            lineAt_.emplace(packed(0, line.ligne, line.ecriture), i);
            bool chargeLine = line.ligne == distributedLine && line.lineKind() == tables::LineKind::Nature &&
                              line.natureKind() == tables::NatureKind::Charge;
            if (!chargeLine)
                continue;
            auto [at, added] = invoiceLine_.try_emplace(packed(line.imm, line.lot, line.piecev35), i);
            if (!added && line.ecriture < lines[at->second].ecriture)
                at->second = i;
        }
        charges_ = detail::lastByCode(run.charges, [](const tables::Nature&) { return true; });
    }

    const tables::Lot* building(int imm) const { return find(buildings_, imm); }
    /// The lots of a building (not its own record), in table order.
    std::span<const tables::Lot* const> lotsOf(int imm) const { return listed(lotsOf_, imm); }
    /// Every record of a building, its own included, in table order.
    std::span<const tables::Lot* const> recordsOf(int imm) const { return listed(recordsOf_, imm); }
    std::span<const v35::Compteur* const> readingsOf(int imm, int piece) const
    {
        return listed(readingsOf_, packed(imm, 0, piece));
    }

    /// The charge line of the invoice's entry: line 2 of the first of the owner's entries of the
    /// invoice's building and lot that carries its voucher with a charge line there.
    tables::Mvtecr* invoiceLine(const v35::Compta& invoice) const
    {
        auto found = invoiceLine_.find(packed(invoice.imm, invoice.lot, invoice.piece));
        return found == invoiceLine_.end() ? nullptr : &run_.ledger.lines()[found->second];
    }
    /// The VAT line linked to a nature line; nullptr when it has none.
    const tables::Mvtecr* vatLineOf(const tables::Mvtecr& line) const
    {
        if (line.refligne <= 0)
            return nullptr;
        auto found = lineAt_.find(packed(0, line.refligne, line.ecriture));
        return found == lineAt_.end() ? nullptr : &run_.ledger.lines()[found->second];
    }

    /// The tenant of a lot on `day`, the one who came last when several are; 0 when none.
    int tenantOn(int imm, int lot, Date day) const
    {
        const tables::Client* present = nullptr;
        for (const auto* tenant : listed(tenantsOf_, packed(imm, lot)))
            if (tenant->presentOn(day) && (!present || present->entree <= tenant->entree))
                present = tenant;
        return present ? present->code : 0;
    }

    std::string chargeName(int code) const
    {
        auto found = charges_.find(code);
        return found == charges_.end() ? std::string() : found->second->nom;
    }

private:
    template <class Map> static typename Map::mapped_type find(const Map& map, typename Map::key_type key)
    {
        auto found = map.find(key);
        return found == map.end() ? nullptr : found->second;
    }
    template <class Map>
    static std::span<const typename Map::mapped_type::value_type> listed(const Map& map,
                                                                         typename Map::key_type key)
    {
        auto found = map.find(key);
        if (found == map.end())
            return {};
        return found->second;
    }

    ConversionRun& run_;
    std::unordered_map<int, const tables::Lot*> buildings_;
    std::unordered_map<int, std::vector<const tables::Lot*>> lotsOf_;
    std::unordered_map<int, std::vector<const tables::Lot*>> recordsOf_;
    std::unordered_map<std::uint64_t, std::vector<const tables::Client*>> tenantsOf_;
    std::unordered_map<std::uint64_t, std::vector<const v35::Compteur*>> readingsOf_;
    std::unordered_map<std::uint64_t, std::size_t> lineAt_;      ///< (line, entry) → position
    std::unordered_map<std::uint64_t, std::size_t> invoiceLine_; ///< (building, lot, voucher) → position
    std::unordered_map<int, const tables::Nature*> charges_;
};

/// Puts a share on `side`: excluding VAT and VAT alike, the other side 0.
void setShare(tables::Repartition& row, Side side, Decimal ht, Decimal vat)
{
    bool debit = side == Side::Debit;
    row.mtdebtht = debit ? ht : Decimal{};
    row.mtcrdtht = debit ? Decimal{} : ht;
    row.mtdebtva = debit ? vat : Decimal{};
    row.mtcrdtva = debit ? Decimal{} : vat;
}

/// Distributes the invoices of one conversion, and adds the meters that their readings need.
class Distribution
{
public:
    explicit Distribution(ConversionRun& run)
        : run_(run)
        , index_(run)
    {
        for (const auto& type : run.meterTypes)
            meterTypes_.insert(meterType(type.code));
        for (const auto& meter : run.meters)
            if (meter.propr == run.propr)
                buildingMeters_.insert(meterOf(meter.imm, meterType(meter.type)));
    }

    void distribute(const v35::Compta& invoice)
    {
        auto side = sideOf(invoice.dc);
        auto* line = index_.invoiceLine(invoice);
        if (!side || !line)
            return;
        if (byKey(invoice.repart))
            byShares(invoice, *side, *line);
        else if (invoice.repart == meterKey)
            byMeters(invoice, *side, *line);
    }

private:
    tables::Repartition row(const v35::Compta& invoice, const tables::Mvtecr& line, int lot) const
    {
        tables::Repartition row;
        row.propr = run_.propr;
        row.imm = invoice.imm;
        row.lot = lot;
        row.code = index_.tenantOn(invoice.imm, lot, invoice.dat3);
        row.repdeb = invoice.dat3;
        row.repfin = invoice.dat3;
        row.ecriture = line.ecriture;
        row.ligne = line.ligne;
        return row;
    }

    static void mark(tables::Mvtecr& line, const v35::Compta& invoice, int reptyp, Decimal repbase)
    {
        line.repdeb = invoice.dat3;
        line.repfin = invoice.dat3;
        line.repbase = repbase;
        line.reptyp = reptyp;
    }

    void byShares(const v35::Compta& invoice, Side side, tables::Mvtecr& line)
    {
        const auto* building = index_.building(invoice.imm);
        if (!building)
            return;
        const Decimal base = building->base(invoice.repart);
        if (base <= Decimal{})
            return;
        mark(line, invoice, invoice.repart, base);

        const auto spread = withinLine(amountsToSpread(invoice), carried(line));
        for (const auto* lot : index_.lotsOf(invoice.imm)) {
            auto share = row(invoice, line, lot->code);
            share.quotepart = lot->nbmill(invoice.repart);
            // Rounded to the cent, as the distribution rows keep amounts.
            setShare(share, side, Decimal::mulDiv(spread.ht, share.quotepart, base, 2),
                     Decimal::mulDiv(spread.vat, share.quotepart, base, 2));
            run_.added.repartition.push_back(share);
        }
        keepRest(invoice, side, line, {spread.ht, spread.vat.round(2)});
    }

    void byMeters(const v35::Compta& invoice, Side side, tables::Mvtecr& line)
    {
        auto readings = index_.readingsOf(invoice.imm, invoice.piece);
        if (readings.empty())
            return;
        const std::string name = index_.chargeName(line.nnature);
        const std::string type = meterType(name);
        addMeters(invoice.imm, type);
        mark(line, invoice, meterKey, invoice.qte);
        line.tcompteur = leftCharacters(trim(name), lineMeterTypeCharacters);

        Amounts spread;
        for (const auto* reading : readings) {
            if (auto readingSide = sideOf(reading->dc)) {
                auto share = row(invoice, line, reading->lot);
                share.c1date = reading->crdat1;
                share.c1releve = reading->consom1;
                share.c2date = reading->crdat2;
                share.c2releve = reading->consom2;
                share.quotepart = reading->consom2 - reading->consom1;
                setShare(share, *readingSide, reading->montht, reading->tva);
                run_.added.repartition.push_back(share);
                bool sameSide = *readingSide == side;
                spread.ht += sameSide ? reading->montht : -reading->montht;
                spread.vat += sameSide ? reading->tva : -reading->tva;
            }
            run_.added.histocompteur.push_back({
                .propr = run_.propr,
                .imm = reading->imm,
                .lot = reading->lot,
                .reference = type + " Lot " + std::to_string(reading->lot),
                .type = type,
                .date = reading->crdat2,
                .compteur = reading->consom2,
            });
        }
        keepRest(invoice, side, line, spread);
    }

    /// The meter type, and one meter of that type for each record of the building, when missing.
    void addMeters(int imm, const std::string& type)
    {
        if (meterTypes_.insert(type).second)
            run_.added.tcompteur.push_back({.code = type, .libelle = "Compteur " + type});
        if (!buildingMeters_.insert(meterOf(imm, type)).second)
            return;
        for (const auto* record : index_.recordsOf(imm))
            run_.added.compteur.push_back({
                .propr = run_.propr,
                .imm = imm,
                .lot = record->code,
                .reference = "Lot " + std::to_string(record->code),
                .type = type,
            });
    }

    /// What the line and its VAT line carry.
    Amounts carried(const tables::Mvtecr& line) const
    {
        const auto* vatLine = index_.vatLineOf(line);
        return {line.mtdebt + line.mtcrdt, vatLine ? vatLine->mtdebt + vatLine->mtcrdt : Decimal{}};
    }

    /// What the rows leave of the line and of its VAT line stays on the invoice's own building and lot.
    void keepRest(const v35::Compta& invoice, Side side, const tables::Mvtecr& line, Amounts spread)
    {
        const Amounts whole = carried(line);
        const Decimal ht = whole.ht - spread.ht;
        const Decimal vat = whole.vat - spread.vat;
        if (ht.isNegative() || vat.isNegative() || (ht.isZero() && vat.isZero()))
            return;
        auto rest = row(invoice, line, invoice.lot);
        setShare(rest, side, ht, vat);
        run_.added.repartition.push_back(rest);
    }

    static std::string meterOf(int imm, const std::string& type) { return std::to_string(imm) + '/' + type; }

    ConversionRun& run_;
    OwnerIndex index_;
    std::unordered_set<std::string> meterTypes_;     ///< comparable forms of the meter types
    std::unordered_set<std::string> buildingMeters_; ///< "building/type" of the owner's meters
};

} // namespace

void distributeCharges(ConversionRun& run)
{
    std::vector<const v35::Compta*> invoices;
    for (const auto& row : run.compta)
        if (row.propr == run.propr && row.cf == static_cast<int>(v35::PartySide::Supplier) &&
            !row.isIsolatedPayment() && row.repart > 0 && row.charges > Decimal{} &&
            inConversionPeriod(run.tparam.period, row.dat3))
            invoices.push_back(&row);
    std::ranges::stable_sort(invoices, {}, &v35::Compta::piece);

    Distribution distribution(run);
    for (const auto* invoice : invoices)
        distribution.distribute(*invoice);
}

} // namespace drf::conversion
