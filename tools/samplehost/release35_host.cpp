/*
 * Builds a host of release 3.5 in memory, as vectors of table rows, and writes each vector out as
 * a table. Owners, buildings, lots, tenants and accounting rows are reached through small handles
 * that hold the host and the row's codes or index, and look the row up again on each use, so they
 * stay good while the vectors grow. Accounting rows all go through Release35Host::add, which
 * numbers them. buildLargeRelease35Host drives the same handles with a seeded generator to fill a
 * host of a chosen size.
 */
#include "samplehost/release35_host.h"

#include "base/error.h"
#include "samplehost/table_writer.h"
#include "tables/catalogue.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <fstream>
#include <random>

namespace drf::samplehost {

namespace {

namespace v35 = tables::v35;

// NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding): fields in the order of the columns below
struct NatureSeed
{
    // The seed lists below fill these fields by position, so a change of order here must be made
    // there too.
    int code;
    std::string_view name;
    int grouping;
    std::string_view account;
    std::string_view journal;
};

// Account "0" and the empty journal are copied to the table as they stand; natureOf checks
// nothing.
constexpr NatureSeed revenueSeeds[] = {
    {release35::rent, "Loyer", 101, "706000", "LO"},
    {release35::provisions, "Provisions sur charges", 210, "708000", "LO"},
    {release35::taxRefund, "Taxe foncière refacturée", 102, "708400", "LO"},
    {release35::otherRevenue, "Autres recettes", 103, "708800", ""},
    {release35::feesBilled, "Honoraires refacturés", 310, "0", "LO"},
    {release35::deposit, "Dépôt de garantie", 0, "165000", "LO"},
    {release35::depositCall, "Appel de dépôt de garantie", 0, "165000", "LO"},
};

constexpr NatureSeed chargeSeeds[] = {
    {release35::repairs, "Travaux d'entretien", 320, "615000", "AC"},
    {release35::nonDeductible, "Charges non déductibles", 0, "671000", "AC"},
    {release35::householdWaste, "Taxe d'enlèvement des ordures", 330, "635200", "AC"},
    {release35::propertyTax, "Taxe foncière", 330, "635100", "AC"},
    {release35::propertyTaxWithWaste, "Taxe foncière et ordures", 330, "635110", "AC"},
    {release35::loanInterest, "Intérêts d'emprunt", 340, "661100", "AC"},
    {release35::loanCapital, "Capital emprunté remboursé", 0, "164000", "AC"},
    {release35::coOwnershipInvoice, "Appel de copropriété", 380, "614100", "AC"},
    {release35::coOwnershipAdjustment, "Régularisation de copropriété", 390, "614200", "AC"},
    {release35::caretaker, "Salaire du gardien", 310, "641000", "AC"},
    {release35::agentFees, "Honoraires du mandataire", 310, "622600", "AC"},
    {release35::insurance, "Assurance", 350, "616000", "AC"},
    {release35::water, "Eau", 210, "0", "AC"},
    {release35::recoverableCoOwnership, "Charges de copropriété récupérables", 210, "614000", "AC"},
};

// Each grouping named by the two lists above has its row here, 0 included. A seed with a new
// grouping needs a new row, or its nature would point at nothing.
constexpr std::pair<int, std::string_view> groupingSeeds[] = {
    {0, "Non déductible"},
    {101, "Loyers encaissés"},
    {102, "Dépenses du propriétaire payées par le locataire"},
    {103, "Subventions et indemnités d'assurance"},
    {210, "Charges récupérables"},
    {310, "Frais d'administration et de gestion"},
    {320, "Réparations, entretien et amélioration"},
    {330, "Impositions"},
    {340, "Intérêts d'emprunt"},
    {350, "Primes d'assurance"},
    {380, "Provisions pour charges de copropriété payées"},
    {390, "Régularisation des provisions de copropriété"},
};

// The key comes from the caller because revenues and charges go to two tables, each numbered from
// 1.
tables::Nature natureOf(const NatureSeed& seed, int codeFic)
{
    tables::Nature n;
    n.code_fic = codeFic;
    n.code = seed.code;
    n.nom = seed.name;
    n.regroup = seed.grouping;
    n.compta = seed.account;
    n.journ = seed.journal;
    return n;
}

// Gives 1 for an empty table, then 2, 3 and so on. It must be called before the row is appended,
// and keys stay unique only as long as no row is removed.
template <class Row> int nextKey(const std::vector<Row>& rows)
{
    return static_cast<int>(rows.size()) + 1;
}

// Serves both associates and joint owners. The row's code_fic is left to the caller, since the two
// kinds go to different tables with their own keys.
v35::Assoc associateRow(int code, int owner, std::string_view name, Decimal shares)
{
    v35::Assoc a;
    a.code = code;
    a.mandat = owner;
    a.nom = name;
    a.pnom = "Claude";
    a.adr1 = fmt::format("{} rue des Associés", code);
    a.codp = 75011;
    a.ville = "Paris";
    a.sadr1 = "75";
    a.sville = "Paris";
    // Keeps the day within 1 to 28: code 1 gives the 2nd, code 27 the 28th, code 28 the 1st.
    a.date = Date::fromYmd(1960, 1, code % 28 + 1);
    a.coeffn = shares;
    return a;
}

/// An accounting row of `owner` on a lot, with its party, nature, label, date and sense.
v35::Compta accountingRow(int owner, int imm, int lot, v35::PartySide side, int party, int nature,
                          std::string_view label, Date date, int dc)
{
    // Amounts, payments and the piece number are left for the caller. A piece still at 0 tells
    // add() to give the row a new number.
    v35::Compta row;
    row.propr = owner;
    row.imm = imm;
    row.lot = lot;
    row.cf = static_cast<int>(side);
    row.codcf = party;
    row.codcharg = nature;
    row.libelle = label;
    row.dat3 = date;
    // The callers here use 2 for what a tenant is asked to pay and for a payment to a supplier, 1
    // for a tenant's payment or benefit. A supplier's invoice takes its sense from its options.
    row.dc = dc;
    return row;
}

} // namespace

// --- rows ----------------------------------------------------------------------------------------

v35::Compta& Release35Row::record() const
{
    // Reached by index, because add() may move the whole vector. The handle survives that, but a
    // reference obtained here must not be kept across a later add().
    return host_->compta[index_];
}

int Release35Row::piece() const
{
    return record().piece;
}

// Writes the payment into the first free slot of the row, so successive calls fill the slots in
// order: two halves of a rent take the first and the second. The amount is not compared with what
// is due, and a fourth payment throws.
Release35Row& Release35Row::pay(Decimal amount, When date, int bank, std::string_view cheque)
{
    auto& row = record();
    // A slot with a date counts as taken even when it is not marked paid.
    for (auto slot : row.paymentSlots())
        if (!slot.paid() && slot.date.isEmpty()) {
            slot.date = date.date;
            slot.amount = amount;
            slot.bank = bank;
            // Code 1 is "Chèque" in the movements table that the constructor fills; it is set even
            // when no cheque number is given.
            slot.mvt = 1;
            slot.cheque = cheque;
            // The loop works on a copy of the slot, so without this call the payment would be
            // lost.
            row.setSlot(slot);
            return *this;
        }
    throw Error("Les trois règlements de cette pièce sont pris");
}

// Changes the stored row directly. Totals are not worked out again, and a piece number set here
// does not move the host's counter.
Release35Row& Release35Row::with(const std::function<void(v35::Compta&)>& change)
{
    change(record());
    return *this;
}

// --- tenants ---------------------------------------------------------------------------------------

tables::Client& Release35Tenant::record() const
{
    return host_->tenantRecord(owner_, code_);
}

Release35Tenant& Release35Tenant::with(const std::function<void(tables::Client&)>& change)
{
    change(record());
    return *this;
}

// Books the call as one row and, when there is housing benefit, a second row for the benefit. The
// call keeps its full amount: the benefit is not taken off, so whoever pays the rent must subtract
// it first.
Release35Row Release35Tenant::rent(const RentCall& call)
{
    auto row = accountingRow(owner_, imm_, lot_, v35::PartySide::Tenant, code_, release35::rent, call.libelle,
                             call.date ? call.date->date : host_->firstDay(), 2);
    row.loyer = call.loyer;
    row.charg = call.charg;
    row.autre1 = call.autres[0];
    row.autre2 = call.autres[1];
    row.autre3 = call.autres[2];
    row.autre4 = call.autres[3];
    // Sums the provisions and the four other amounts. With a rent of 600.00, charges of 50.00 and
    // one other amount of 15.00, charges is 65.00 and both montant_ht and ttc are 665.00 when
    // there is no VAT.
    row.charges = call.charg + row.autre1 + row.autre2 + row.autre3 + row.autre4;
    row.tva = call.tva;
    row.tvacharg = call.tvacharg;
    row.dtbail = call.dtbail;
    row.montant_ht = call.loyer + row.charges + call.dtbail;
    // tvacharg is not added here because it is the part of tva that bears on the charges; adding
    // it would count it twice.
    row.ttc = row.montant_ht + call.tva;
    row.apl = call.housingBenefit.isZero() ? 0 : 1;
    auto rent = host_->add(row);
    if (!call.housingBenefit.isZero()) {
        auto benefit = accountingRow(owner_, imm_, lot_, v35::PartySide::Tenant, code_, release35::rent,
                                     "Allocation logement", row.dat3, 1);
        // The shared piece number links the benefit to its rent, so the rent has to be added
        // first. The benefit row gets no payment here; it is paid through benefitOf().
        benefit.piece = rent.piece();
        benefit.reglt = v35::isolatedPayment;
        benefit.apl = 1;
        benefit.montant_ht = call.housingBenefit;
        benefit.ttc = call.housingBenefit;
        host_->add(benefit);
    }
    return rent;
}

// Finds the benefit row that rent() booked for this call, so that it can be paid on its own.
Release35Row Release35Tenant::benefitOf(const Release35Row& rent) const
{
    const auto& called = rent.record();
    // The search can start at the rent's own row since the benefit is always added after it.
    for (std::size_t i = rent.index_; i < host_->compta.size(); ++i) {
        const auto& row = host_->compta[i];
        // Tenant codes are counted per owner and so repeat from one owner to another; the piece
        // number is what singles out the call.
        if (row.isIsolatedPayment() && row.apl > 0 && row.piece == called.piece && row.codcf == code_) {
            Release35Row found;
            found.host_ = host_;
            found.index_ = i;
            return found;
        }
    }
    throw Error("Ce loyer n'a pas d'allocation logement");
}

// Asks the tenant for a single amount outside the monthly rent, dated on the host's first day when
// no date is given.
Release35Row Release35Tenant::invoice(int nature, Decimal amount, Decimal vat, std::optional<When> date,
                                      std::string_view label)
{
    auto row = accountingRow(owner_, imm_, lot_, v35::PartySide::Tenant, code_, nature, label,
                             date ? date->date : host_->firstDay(), 2);
    row.montant_ht = amount;
    row.tva = vat;
    row.ttc = amount + vat;
    return host_->add(row);
}

// A payment tied to no call: it gets a piece number of its own. The amount is written twice, as
// the row's total and in its first payment slot, where pay() also puts the bank.
Release35Row Release35Tenant::payment(Decimal amount, When date, int bank, int nature)
{
    auto row =
        accountingRow(owner_, imm_, lot_, v35::PartySide::Tenant, code_, nature, "Règlement", date.date, 1);
    row.reglt = v35::isolatedPayment;
    row.montant_ht = amount;
    row.ttc = amount;
    auto added = host_->add(row);
    added.pay(amount, date, bank);
    return added;
}

// --- lots and buildings ------------------------------------------------------------------------------

tables::Lot& Release35Lot::record() const
{
    return host_->lotRecord(owner_, imm_, code_);
}

Release35Lot& Release35Lot::with(const std::function<void(tables::Lot&)>& change)
{
    change(record());
    return *this;
}

// Two counters are at work: code_fic runs over all the tenants of the host, while code runs within
// the owner.
Release35Tenant Release35Lot::tenant(std::string_view name, std::optional<When> entree)
{
    auto& state = host_->state(owner_);
    tables::Client c;
    c.code_fic = nextKey(host_->tenants);
    c.propr = owner_;
    c.imm = imm_;
    c.lot = code_;
    c.code = state.nextTenant++;
    c.nom = name.empty() ? fmt::format("Locataire {}", c.code) : std::string(name);
    c.entree = entree ? entree->date : Date{};
    // The account is 411 and the code on five digits: tenant 7 gets 41100007.
    c.compt1 = fmt::format("411{:05}", c.code);
    host_->tenants.push_back(c);
    Release35Tenant t;
    t.host_ = host_;
    t.owner_ = owner_;
    t.code_ = c.code;
    t.imm_ = imm_;
    t.lot_ = code_;
    return t;
}

// On the handle given by self(), code_ is 0 and the invoice is booked on the building as a whole.
Release35Row Release35Lot::invoice(int supplier, int nature, Decimal amount, Decimal vat,
                                   const SupplierInvoice& options)
{
    auto row = accountingRow(owner_, imm_, code_, v35::PartySide::Supplier, supplier, nature, options.libelle,
                             options.date ? options.date->date : host_->firstDay(), options.dc);
    row.montant_ht = amount;
    row.tva = vat;
    row.ttc = amount + vat;
    // charges and tvacharg are the split part of the amount and of its VAT, not additions to them,
    // which is why ttc leaves them out.
    row.charges = options.charges;
    row.tvacharg = options.tvacharg;
    row.repart = options.repart;
    row.qte = options.qte;
    return host_->add(row);
}

Release35Row Release35Lot::supplierPayment(int supplier, int nature, Decimal amount, When date, int bank)
{
    auto row = accountingRow(owner_, imm_, code_, v35::PartySide::Supplier, supplier, nature,
                             "Règlement fournisseur", date.date, 2);
    row.reglt = v35::isolatedPayment;
    row.montant_ht = amount;
    row.ttc = amount;
    auto added = host_->add(row);
    added.pay(amount, date, bank);
    return added;
}

// Records two states of a lot's meter, at the start and the end of a period, with that lot's share
// of the water invoice numbered `piece`. The consumption is second minus first and is not stored.
Release35Lot& Release35Lot::reading(int piece, When from, Decimal first, When to, Decimal second,
                                    Decimal montht, Decimal tva)
{
    v35::Compteur r;
    r.code_fic = nextKey(host_->readings);
    r.propr = owner_;
    r.imm = imm_;
    r.lot = code_;
    r.piece = piece;
    r.crdat1 = from.date;
    r.consom1 = first;
    r.crdat2 = to.date;
    r.consom2 = second;
    r.dc = 1;
    r.montht = montht;
    r.tva = tva;
    host_->readings.push_back(r);
    return *this;
}

Release35Lot& Release35Lot::loan(const v35::Remind1& loan)
{
    // Works on a copy whose key and place are overwritten, so one loan description can serve
    // several lots.
    auto row = loan;
    row.code_fic = nextKey(host_->loans);
    row.codpropr = owner_;
    row.imm = imm_;
    row.lot = code_;
    host_->loans.push_back(row);
    return *this;
}

// Adds a lot to the building and adds its shares to the building's own totals, so that the bases
// always match the lots. Four lots of 100, 150, 200 and 250 shares bring base1 to 700.
Release35Lot Release35Building::lot(std::string_view name, std::initializer_list<Decimal> shares)
{
    auto& building = host_->lotRecord(owner_, imm_, 0);
    tables::Lot l;
    l.code_fic = nextKey(host_->lots);
    l.propr = owner_;
    l.imm = imm_;
    // The next code is the number of lots already in this building plus one. The building's own
    // row has general at 1 and is not counted, so the first lot gets 1.
    l.code =
        static_cast<int>(std::ranges::count_if(
            host_->lots,
            [&](const tables::Lot& x) { return x.propr == owner_ && x.imm == imm_ && x.general == 0; })) +
        1;
    l.nom = name.empty() ? fmt::format("Lot {}", l.code) : std::string(name);
    l.adr1 = building.adr1;
    l.codp = building.codp;
    l.ville = building.ville;
    Decimal* lotShares[] = {&l.nbmill1, &l.nbmill2, &l.nbmill3, &l.nbmill4, &l.nbmill5};
    Decimal* totals[] = {&building.base1, &building.base2, &building.base3, &building.base4, &building.base5};
    std::size_t key = 0;
    for (auto share : shares) {
        // Tested before the arrays are used, so key never goes past their last index, 4.
        if (key == 5)
            throw Error("Un lot a au plus cinq clés de répartition");
        *lotShares[key] = share;
        *totals[key] += share;
        ++key;
    }
    // Must stay after the loop: `building` and `totals` point into this same vector, and growing
    // it may move the rows they point to.
    host_->lots.push_back(l);
    Release35Lot ref;
    ref.host_ = host_;
    ref.owner_ = owner_;
    ref.imm_ = imm_;
    ref.code_ = l.code;
    return ref;
}

// A lot handle on the building's general row, code 0, for what concerns the whole building, such
// as its insurance or water.
Release35Lot Release35Building::self() const
{
    Release35Lot ref;
    ref.host_ = host_;
    ref.owner_ = owner_;
    ref.imm_ = imm_;
    ref.code_ = 0;
    return ref;
}

// --- owners ------------------------------------------------------------------------------------------

tables::Propr& Release35Owner::record() const
{
    return host_->ownerRecord(code_);
}

Release35Owner& Release35Owner::with(const std::function<void(tables::Propr&)>& change)
{
    change(record());
    return *this;
}

// A building is itself a row of the lots table, with code 0 and general at 1. Its share totals
// start empty and are filled by Release35Building::lot.
Release35Building Release35Owner::building(std::string_view name)
{
    auto& state = host_->state(code_);
    tables::Lot b;
    b.code_fic = nextKey(host_->lots);
    b.propr = code_;
    b.imm = state.nextImm++;
    b.code = 0;
    b.general = 1;
    b.nom = name.empty() ? fmt::format("Immeuble {}", b.imm) : std::string(name);
    b.adr1 = fmt::format("{} avenue des Platanes", b.imm);
    b.codp = 69003;
    b.ville = "Lyon";
    host_->lots.push_back(b);
    Release35Building ref;
    ref.host_ = host_;
    ref.owner_ = code_;
    ref.imm_ = b.imm;
    return ref;
}

// An isolated lot has imm 0 and takes its code from a counter of the owner. It has an address of
// its own and no shares, as there is no building to divide.
Release35Lot Release35Owner::lot(std::string_view name)
{
    auto& state = host_->state(code_);
    tables::Lot l;
    l.code_fic = nextKey(host_->lots);
    l.propr = code_;
    l.imm = 0;
    l.code = state.nextIsolatedLot++;
    l.nom = name.empty() ? fmt::format("Lot isolé {}", l.code) : std::string(name);
    l.adr1 = fmt::format("{} rue du Port", l.code);
    l.codp = 13002;
    l.ville = "Marseille";
    host_->lots.push_back(l);
    Release35Lot ref;
    ref.host_ = host_;
    ref.owner_ = code_;
    ref.imm_ = 0;
    ref.code_ = l.code;
    return ref;
}

// Adds a share-count row at each call, so call it once per owner. The associates' shares are not
// checked against `parts`.
Release35Owner& Release35Owner::company(Decimal parts, int sci)
{
    record().sci = sci;
    host_->shareCounts.push_back({.code_fic = nextKey(host_->shareCounts), .propr = code_, .parts = parts});
    return *this;
}

// Sets the owner's type only; unlike company(), it records no total of shares.
Release35Owner& Release35Owner::jointOwnership()
{
    record().sci = 4;
    return *this;
}

Release35Owner& Release35Owner::associate(std::string_view name, Decimal shares)
{
    auto row = associateRow(host_->state(code_).nextAssociate++, code_, name, shares);
    row.code_fic = nextKey(host_->associates);
    host_->associates.push_back(row);
    return *this;
}

// Shares its code counter with associate(), but the rows go to another table, with keys of its
// own.
Release35Owner& Release35Owner::jointOwner(std::string_view name, Decimal shares)
{
    auto row = associateRow(host_->state(code_).nextAssociate++, code_, name, shares);
    row.code_fic = nextKey(host_->jointOwners);
    host_->jointOwners.push_back(row);
    return *this;
}

// --- the host ----------------------------------------------------------------------------------------

Release35Host::Release35Host(int year)
    : year_(year)
{
    // The code tables come first so that accounts booked later find their natures, groupings and
    // payment kinds.
    for (const auto& seed : revenueSeeds)
        revenues.push_back(natureOf(seed, nextKey(revenues)));
    for (const auto& seed : chargeSeeds)
        charges.push_back(natureOf(seed, nextKey(charges)));
    for (auto [code, name] : groupingSeeds)
        groupings.push_back({.code_fic = nextKey(groupings), .code = code, .nom = std::string(name)});
    rates = {{.code_fic = 1, .code = 1, .taux = 40}, {.code_fic = 2, .code = 2, .taux = 60}};
    titles = {{.code_fic = 1, .code = 1, .nom = "Monsieur"}, {.code_fic = 2, .code = 2, .nom = "Madame"}};
    mandates = {{.code_fic = 1, .code = 1, .nom = "Mandat de gestion"}};
    vatRates = {{.code_fic = 1, .code = 1, .taux = Decimal::parse("19.6").value(), .nom = "Taux normal"}};
    indices = {{.code_fic = 1, .code = 1, .date = Date::fromYmd(year - 1, 10, 1), .valeur = 1200}};
    movements = {{.code_fic = 1, .code = 1, .nom = "Chèque"}, {.code_fic = 2, .code = 2, .nom = "Virement"}};
    // The first bank gets code 1, the code that the large host's loan and many of its payments
    // refer to.
    bank("Banque principale");
}

// Owner codes start at 1 and states_ follows the order of owners, so owner 3 is at index 2. An
// unknown code throws.
Release35Host::OwnerState& Release35Host::state(int owner)
{
    return states_.at(static_cast<std::size_t>(owner - 1));
}

tables::Propr& Release35Host::ownerRecord(int owner)
{
    return owners.at(static_cast<std::size_t>(owner - 1));
}

// All three codes are compared because lot codes repeat: lot 1 of a building and isolated lot 1
// differ only by imm. The reference is good until a lot is added.
tables::Lot& Release35Host::lotRecord(int owner, int imm, int code)
{
    for (auto& l : lots)
        if (l.propr == owner && l.imm == imm && l.code == code)
            return l;
    throw Error(fmt::format("Lot {}/{}/{} inconnu", owner, imm, code));
}

tables::Client& Release35Host::tenantRecord(int owner, int code)
{
    for (auto& t : tenants)
        if (t.propr == owner && t.code == code)
            return t;
    throw Error(fmt::format("Locataire {}/{} inconnu", owner, code));
}

Release35Owner Release35Host::owner(std::string_view name)
{
    tables::Propr p;
    p.code_fic = nextKey(owners);
    p.code = static_cast<int>(owners.size()) + 1;
    p.nom = name.empty() ? fmt::format("Propriétaire {}", p.code) : std::string(name);
    p.adr1 = fmt::format("{} boulevard Central", p.code);
    p.codp = 75008;
    p.ville = "Paris";
    p.compt1 = fmt::format("412{:05}", p.code);
    owners.push_back(p);
    // One state for each owner, pushed together with its row; state() and ownerRecord() rely on
    // both lists having the same order and length.
    states_.emplace_back();
    Release35Owner ref;
    ref.host_ = this;
    ref.code_ = p.code;
    return ref;
}

int Release35Host::supplier(std::string_view name)
{
    tables::Fourniss f;
    f.code_fic = nextKey(suppliers);
    f.code = static_cast<int>(suppliers.size()) + 1;
    f.nom = name.empty() ? fmt::format("Fournisseur {}", f.code) : std::string(name);
    f.compta = fmt::format("401{:05}", f.code);
    suppliers.push_back(f);
    return f.code;
}

int Release35Host::bank(std::string_view name)
{
    tables::Banque b;
    b.code_fic = nextKey(banks);
    b.code = static_cast<int>(banks.size()) + 1;
    b.nom = name.empty() ? fmt::format("Banque {}", b.code) : std::string(name);
    b.intit = b.nom;
    b.compta = fmt::format("512{:03}", b.code);
    banks.push_back(b);
    return b.code;
}

// A row without a piece number takes the next one; a row that brings its own pushes the counter
// past it if needed. With the counter at 3, a row numbered 5 moves it to 6, and a benefit row also
// numbered 5 leaves it there.
Release35Row Release35Host::add(v35::Compta row)
{
    if (row.piece == 0)
        row.piece = nextPiece_++;
    else
        nextPiece_ = std::max(nextPiece_, row.piece + 1);
    row.code_fic = nextKey(compta);
    compta.push_back(std::move(row));
    Release35Row ref;
    ref.host_ = this;
    ref.index_ = compta.size() - 1;
    return ref;
}

void Release35Host::write(const std::filesystem::path& folder, Release35Tables optional,
                          bool executable) const
{
    std::filesystem::create_directories(folder);
    // The result of the search is used without a test, so each name passed below must exist in
    // release35Tables().
    auto description = [](std::string_view name) -> const tables::TableSpec& {
        return *tables::findTable(tables::release35Tables(), name);
    };
    writeTable(folder, description("compta"), compta);
    writeTable(folder, description("compteur"), readings);
    writeTable(folder, description("propr"), owners);
    writeTable(folder, description("client"), tenants);
    writeTable(folder, description("lot"), lots);
    writeTable(folder, description("banque"), banks);
    writeTable(folder, description("fourniss"), suppliers);
    writeTable(folder, description("mandat"), mandates);
    writeTable(folder, description("charg"), charges);
    writeTable(folder, description("civilite"), titles);
    writeTable(folder, description("reduc"), rates);
    writeTable(folder, description("regroup"), groupings);
    writeTable(folder, description("revenus"), revenues);
    writeTable(folder, description("tva"), vatRates);
    writeTable(folder, description("indic"), indices);
    writeTable(folder, description("mvt"), movements);
    if (optional.loans)
        writeTable(folder, description("remind1"), loans);
    // These three tables go together and are written even when they have no rows.
    if (optional.associates) {
        writeTable(folder, description("sci"), shareCounts);
        writeTable(folder, description("assoc"), associates);
        writeTable(folder, description("indiv"), jointOwners);
    }
    // Opening the stream is enough to create the file, which stays empty.
    if (executable)
        std::ofstream(folder / "velm35.exe", std::ios::binary);
}

namespace {

/// `amount` × `percent` / 100, to the cent.
Decimal percentOf(Decimal amount, Decimal percent)
{
    // For example, 5.5 % of 31.20 is 1.716, which gives 1.72.
    return Decimal::mulDiv(amount, percent, 100).round(2);
}

/// A loan of 6,000.00 at 6 % over twelve months from 15 January of the host's year, and its instalments: the
/// same amount each month, of which the interest on what is still owed.
struct LargeHostLoan
{
    // The rate of 6 % a year is applied as 0.5 % a month.
    static constexpr int months = 12;
    Decimal instalment = Decimal::parse("516.40").value();
    std::array<Decimal, months> interest{};

    LargeHostLoan()
    {
        Decimal owed = 6000;
        for (auto& share : interest) {
            // In January, 0.5 % of 6,000.00 is 30.00, so 486.40 of the instalment is capital and
            // 5,513.60 stays owed. February's interest is then 27.57. Each month needs the balance
            // left by the one before, hence the running subtraction.
            share = percentOf(owed, Decimal::parse("0.5").value());
            owed -= instalment - share;
        }
    }

    v35::Remind1 row(int lender, int year) const
    {
        return {.codfourn = lender,
                .banq = 1,
                .type = 1,
                .jourda = 15,
                .mois = 1,
                .annee = year,
                .periode = months,
                .taux = 6,
                .montant = 6000,
                .mensualite = instalment,
                .libelle = "Prêt travaux"};
    }
};

} // namespace

void buildLargeRelease35Host(Release35Host& host, LargeRelease35Size size)
{
    // All the variety comes from this one generator, so the same seed gives the same host in a
    // given build. Adding, removing or moving a draw changes everything booked after it.
    std::mt19937 random(size.seed);
    auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    // The bounds are in cents: 30000 to 90000 stands for 300.00 to 900.00.
    auto cents = [&](int from, int to) { return Decimal::fromUnits(std::int64_t{pick(from, to)} * 10'000); };
    auto dayOf = [&](int month) { return When(Date::fromYmd(host.year(), month, pick(1, 28))); };
    const Decimal normalRate = Decimal::parse("19.6").value();
    const Decimal reducedRate = Decimal::parse("5.5").value();
    const Decimal contributionRate = Decimal::parse("2.5").value();
    const Decimal pricePerCubicMetre = Decimal::parse("3.12").value();
    const LargeHostLoan loan;

    std::vector<int> suppliers;
    suppliers.reserve(12);
    for (int i = 0; i < 12; ++i)
        suppliers.push_back(host.supplier());
    // On a host fresh from its constructor this is bank 2, which the payments below use alongside
    // bank 1.
    host.bank("Banque secondaire");
    // The division drops the remainder: 1000 rows for 3 owners give 333 each.
    const std::size_t rowsPerOwner = static_cast<std::size_t>(size.comptaRows / std::max(size.owners, 1));

    for (int o = 0; o < size.owners; ++o) {
        auto owner = host.owner();
        // In each ten owners, the fourth is a company and the eighth a joint ownership; the others
        // are plain.
        if (o % 10 == 3)
            owner.company(1000).associate("Associé A", 600).associate("Associé B", 400);
        else if (o % 10 == 7)
            owner.jointOwnership().jointOwner("Indivisaire A", 50).jointOwner("Indivisaire B", 50);
        auto building = owner.building();
        std::vector<Release35Lot> lots;
        lots.reserve(5); // four in the building, one isolated
        for (int l = 0; l < 4; ++l)
            lots.push_back(building.lot("", {Decimal(100 + 50 * l)}));
        lots.push_back(owner.lot());
        std::vector<Release35Tenant> tenants;
        tenants.reserve(lots.size());
        for (auto& lot : lots)
            tenants.push_back(lot.tenant());
        // Every other owner lets the isolated lot as business premises, its rent subject to VAT;
        // every third has borrowed on the first flat.
        const bool businessLease = o % 2 == 1;
        const bool borrowed = o % 3 == 0;
        const int lender = suppliers[0];
        if (borrowed)
            lots[0].loan(loan.row(lender, host.year()));

        // Counted from the current size, so rows already in the host do not shorten this owner's
        // share.
        const auto limit = host.compta.size() + rowsPerOwner;
        // After December the months start again at January of the same year. Each pass books at
        // least the one entry of the switch, so the loop always ends.
        for (int month = 1; host.compta.size() < limit; month = month % 12 + 1) {
            for (std::size_t t = 0; t < tenants.size(); ++t) {
                auto& tenant = tenants[t];
                // Leaves the tenants only; the switch below still runs, so an owner can end a few
                // rows past its limit.
                if (host.compta.size() >= limit)
                    break;
                RentCall call{.loyer = cents(30000, 90000),
                              .charg = cents(0, 8000),
                              .date = When(Date::fromYmd(host.year(), month, 1))};
                bool contribution = false;
                // Index 4 is the isolated lot, pushed last. With a rent of 500.00 and charges of
                // 40.00, tvacharg is 7.84 and tva 98.00 + 7.84 = 105.84.
                if (businessLease && t == 4) {
                    call.tvacharg = percentOf(call.charg, normalRate);
                    call.tva = percentOf(call.loyer, normalRate) + call.tvacharg;
                } else {
                    if (pick(0, 9) == 0)
                        call.housingBenefit = cents(5000, 20000);
                    // One chance in twenty without housing benefit, one in two with it, so that
                    // rents carrying both turn up often enough.
                    contribution = pick(0, call.housingBenefit.isZero() ? 19 : 1) == 0;
                    if (contribution)
                        call.autres[1] = percentOf(call.loyer, contributionRate);
                }
                auto called = tenant.rent(call);
                // The contribution passed as autres[1] was stored in autre2; this gives it its
                // label.
                if (contribution)
                    called.with([](v35::Compta& row) {
                        row.ch4 = 1;
                        row.libautr2 = "CRL";
                    });
                // The benefit is paid on its own row further down, so it is left out of what the
                // tenant pays.
                auto due = called.record().ttc - call.housingBenefit;
                // One payment in seven has bank 0, the others bank 1 or 2.
                int bank = pick(0, 6) == 0 ? 0 : pick(1, 2);
                // The tests follow one another: one rent in twenty comes with a deposit, one in
                // five of the rest is paid in two halves, and one in ten of what then remains is
                // not paid at all.
                if (pick(0, 19) == 0) {
                    // A new lease: the deposit is called on the rent's notice and paid with it.
                    auto deposit = cents(30000, 90000);
                    // add() first gives the deposit a number of its own, then the rent's replaces
                    // it, so one piece number is skipped. The payment for both goes on the rent's
                    // row; the deposit row gets none.
                    tenant.invoice(release35::depositCall, deposit, {}, call.date, "Dépôt de garantie")
                        .with([&](v35::Compta& row) { row.piece = called.piece(); });
                    called.pay(due + deposit, dayOf(month), bank);
                } else if (pick(0, 4) == 0) {
                    // The second payment is the difference, not another half, so the two add up to
                    // the amount due however the first was rounded.
                    auto part = Decimal::mulDiv(due, 1, 2).round(2);
                    called.pay(part, dayOf(month), bank).pay(due - part, dayOf(month), bank);
                } else if (pick(0, 9) != 0)
                    called.pay(due, dayOf(month), bank);
                if (!call.housingBenefit.isZero())
                    tenant.benefitOf(called).pay(call.housingBenefit, dayOf(month), 1);
            }
            // The lot and the supplier are drawn on every pass, even for the cases that do not use
            // them.
            auto& lot = lots[static_cast<std::size_t>(pick(0, 4))];
            int supplier = suppliers[static_cast<std::size_t>(pick(0, 11))];
            // One further entry per month. Values 10 and 11, and 9 for an owner without a loan, go
            // to the default.
            switch (pick(0, 11)) {
            case 0:
                // The payment is drawn apart from the amount, so it may fall short of it or exceed
                // it.
                tenants[0]
                    .invoice(release35::taxRefund, cents(1000, 20000), {}, dayOf(month))
                    .pay(cents(1000, 2000), dayOf(month), 1);
                break;
            case 1:
                tenants[1].payment(cents(1000, 5000), dayOf(month), pick(0, 2));
                break;
            case 2:
                lot.invoice(supplier, release35::repairs, cents(5000, 90000), cents(0, 9000),
                            {.date = dayOf(month)})
                    .pay(cents(1000, 9000), dayOf(month), pick(0, 2));
                break;
            case 3:
                building.self()
                    .invoice(supplier, release35::insurance, cents(10000, 60000), {},
                             {.repart = 1, .date = dayOf(month)})
                    .pay(cents(10000, 60000), dayOf(month), 1);
                break;
            case 4: {
                auto tax = cents(50000, 150000);
                // A tenth of the tax is split off: 100.00 out of 1,000.00.
                lot.invoice(supplier, release35::propertyTax, tax, {},
                            {.charges = Decimal::mulDiv(tax, 1, 10).round(2), .date = dayOf(month)})
                    .pay(tax, dayOf(month), 1);
                break;
            }
            case 5: {
                // Water, partly recoverablePart, with the VAT of the whole and of the recoverablePart part.
                auto amount = cents(2000, 20000);
                // At most 20.00, the least that `amount` can be, so the part never exceeds the
                // whole.
                auto recoverablePart = cents(1000, 2000);
                lot.invoice(supplier, release35::water, amount, percentOf(amount, reducedRate),
                            {.charges = recoverablePart,
                             .tvacharg = percentOf(recoverablePart, reducedRate),
                             .date = dayOf(month)})
                    .pay(cents(1000, 20000), dayOf(month), 2);
                break;
            }
            case 6:
                // Booked with sense 2 and left without a payment.
                lot.invoice(supplier, release35::repairs, cents(1000, 5000), {},
                            {.dc = 2, .date = dayOf(month)});
                break;
            case 7: {
                // A co-ownership call with VAT, of which the recoverablePart charges are a part.
                auto amount = cents(20000, 120000);
                // One to nine tenths, so the part is neither nothing nor the whole invoice.
                auto recoverablePart = Decimal::mulDiv(amount, pick(1, 9), 10).round(2);
                auto vat = percentOf(amount, normalRate);
                building.self()
                    .invoice(supplier, release35::coOwnershipInvoice, amount, vat,
                             {.charges = recoverablePart,
                              .tvacharg = percentOf(recoverablePart, normalRate),
                              .repart = pick(0, 1),
                              .date = dayOf(month)})
                    .pay(amount + vat, dayOf(month), pick(0, 2));
                break;
            }
            case 8: {
                // Water for the whole building, spread over its four flats by their meters.
                auto from = When(Date::fromYmd(host.year(), month, 1));
                auto to = When(Date::fromYmd(host.year(), month, 28));
                std::array<int, 4> used{};
                std::array<Decimal, 4> shares{};
                std::array<Decimal, 4> vats{};
                Decimal recoverablePart, meteredVat;
                int consumed = 0;
                for (std::size_t l = 0; l < used.size(); ++l) {
                    used[l] = pick(0, 40);
                    // Each flat's share is rounded before it is summed, so the invoice's
                    // recoverable part equals the sum of the readings to the cent. A flat that
                    // used 10 has 31.20 and a VAT of 1.72; a flat that used nothing has 0.
                    shares[l] = (Decimal(used[l]) * pricePerCubicMetre).round(2);
                    vats[l] = percentOf(shares[l], reducedRate);
                    recoverablePart += shares[l];
                    meteredVat += vats[l];
                    consumed += used[l];
                }
                // Half of the invoices carry a subscription. It enters the amount and the VAT but
                // not the recoverable part, since no meter accounts for it.
                auto subscription = pick(0, 1) == 0 ? Decimal{} : cents(1000, 5000);
                auto invoice =
                    building.self().invoice(supplier, release35::water, recoverablePart + subscription,
                                            meteredVat + percentOf(subscription, reducedRate),
                                            {.charges = recoverablePart,
                                             .tvacharg = meteredVat,
                                             .repart = 9,
                                             .qte = Decimal(consumed),
                                             .date = to,
                                             .libelle = "Eau"});
                // The total is read back from the row, so the payment matches the invoice exactly.
                invoice.pay(invoice.record().ttc, dayOf(month), 1);
                for (std::size_t l = 0; l < used.size(); ++l) {
                    // The first index grows with the month: in March it lies between 300 and 350,
                    // and the second is at most 40 above.
                    int first = 100 * month + pick(0, 50);
                    lots[l].reading(invoice.piece(), from, Decimal(first), to, Decimal(first + used[l]),
                                    shares[l], vats[l]);
                }
                break;
            }
            case 9:
                if (borrowed) {
                    // The lender's invoice of the month's instalment, its interest the split part.
                    auto due = When(Date::fromYmd(host.year(), month, 15));
                    lots[0]
                        .invoice(lender, release35::loanCapital, loan.instalment, {},
                                 {.charges = loan.interest[static_cast<std::size_t>(month - 1)],
                                  .date = due,
                                  .libelle = "Échéance"})
                        .pay(loan.instalment, due, 1);
                    break;
                }
                // Without a loan there is no instalment to book, so the pass becomes a plain
                // supplier payment.
                [[fallthrough]];
            default:
                lot.supplierPayment(supplier, release35::repairs, cents(1000, 9000), dayOf(month),
                                    pick(0, 2));
                break;
            }
        }
    }
}

} // namespace drf::samplehost
