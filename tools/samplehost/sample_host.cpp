#include "samplehost/sample_host.h"

#include "samplehost/table_writer.h"

#include "base/error.h"
#include "tables/catalogue.h"
#include "tables/layouts.h"

#include <algorithm>
#include <fmt/format.h>

namespace drf::samplehost {

namespace {

using tables::EntryKind;
using tables::LineKind;
using tables::NatureKind;

constexpr std::string_view rentJournal = "LO";
constexpr std::string_view chargeJournal = "AC";
constexpr std::string_view bankJournal = "BQ";
constexpr std::string_view loanJournal = "EM";
constexpr int chequeMovement = 1;

Date parseDate(std::string_view french)
{
    auto date = Date::parseFrench(french);
    if (!date || date->isEmpty())
        throw Error("Date illisible : " + std::string(french));
    return *date;
}

std::string tenantAccount(int code)
{
    return fmt::format("411{:05}", code);
}
std::string benefitAccount()
{
    return "41190000";
}
std::string supplierAccount(int code)
{
    return fmt::format("401{:05}", code);
}
std::string bankAccount(int code)
{
    return fmt::format("512{:03}", code);
}

// NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding): fields in the order of the columns below
struct NatureSeed
{
    int code;
    std::string_view name;
    int grouping;
    std::string_view account;
};

constexpr NatureSeed revenueSeeds[] = {
    {rent.code, "Loyer", 101, "706100"},
    {provisions.code, "Provisions sur charges", 210, "708300"},
    {taxRefund.code, "Taxe foncière refacturée", 102, "708400"},
    {grant.code, "Subventions et indemnités", 103, "740000"},
    {feesBilled.code, "Frais refacturés", 310, "708800"},
};

constexpr NatureSeed chargeSeeds[] = {
    {repairs.code, "Travaux d'entretien", 320, "615200"},
    {insurance.code, "Assurance", 350, "616000"},
    {propertyTax.code, "Taxe foncière", 330, "635100"},
    {managementFees.code, "Honoraires de gestion", 310, "622600"},
    {recoverable.code, "Charges récupérables", 210, "614000"},
    {coownership.code, "Provisions de copropriété", 380, "614100"},
    {loanCapital.code, "Capital emprunté remboursé", 0, "164000"},
    {loanInterest.code, "Intérêts d'emprunt", 340, "661100"},
    {loanInsurance.code, "Assurance emprunteur", 350, "616100"},
    {eviction.code, "Frais d'éviction", 370, "622700"},
};

struct GroupingSeed
{
    int code;
    std::string_view name;
};

constexpr GroupingSeed groupingSeeds[] = {
    {0, "Non déductible"},
    {101, "Loyers encaissés"},
    {102, "Dépenses du propriétaire payées par le locataire"},
    {103, "Subventions et indemnités d'assurance"},
    {104, "Valeur locative des locaux réservés"},
    {210, "Charges récupérables"},
    {310, "Frais d'administration et de gestion"},
    {320, "Réparations, entretien et amélioration"},
    {330, "Impositions"},
    {340, "Intérêts d'emprunt"},
    {350, "Primes d'assurance"},
    {360, "Charges récupérables non récupérées"},
    {370, "Indemnités d'éviction et frais de relogement"},
    {380, "Provisions pour charges de copropriété payées"},
    {390, "Régularisation des provisions de copropriété"},
};

tables::Nature natureOf(const NatureSeed& seed, std::string_view journal)
{
    tables::Nature n;
    n.code = seed.code;
    n.nom = seed.name;
    n.regroup = seed.grouping;
    n.compta = seed.account;
    n.journ = journal;
    return n;
}

template <class Row> int nextRecordKey(const std::vector<Row>& rows)
{
    return static_cast<int>(rows.size()) + 1;
}

} // namespace

When::When(const char* french)
    : date(parseDate(french))
{}

When::When(std::string_view french)
    : date(parseDate(french))
{}

// --- the host ------------------------------------------------------------------------------------

SampleHost::SampleHost(int year)
    : year_(year)
{
    for (const auto& seed : revenueSeeds)
        revenues.push_back(natureOf(seed, rentJournal));
    for (const auto& seed : chargeSeeds)
        charges.push_back(natureOf(seed, chargeJournal));
    for (const auto& seed : groupingSeeds)
        groupings.push_back({.code = seed.code, .nom = std::string(seed.name)});
    rate(1, 40).rate(2, 60);
    titles = {{.code = 1, .nom = "Monsieur"}, {.code = 2, .nom = "Madame"}, {.code = 3, .nom = "Société"}};
    journals = {{.code = "LO", .nom = "Loyers"},
                {.code = "AC", .nom = "Achats"},
                {.code = "BQ", .nom = "Banque"},
                {.code = "EM", .nom = "Emprunts"}};
}

SampleHost& SampleHost::rate(int code, Decimal taux)
{
    auto it =
        std::find_if(rates.begin(), rates.end(), [&](const tables::Reduc& r) { return r.code == code; });
    if (it != rates.end())
        it->taux = taux;
    else
        rates.push_back({.code = code, .taux = taux});
    return *this;
}

OwnerRef SampleHost::owner(std::string_view name)
{
    tables::Propr p;
    p.code = static_cast<int>(owners.size()) + 1;
    p.nom = name.empty() ? fmt::format("Propriétaire {:03}", p.code) : std::string(name);
    p.tit = 1;
    p.adr1 = fmt::format("{} rue des Tilleuls", p.code);
    p.codp = 75011;
    p.ville = "Paris";
    p.compt1 = fmt::format("467{:03}", p.code);
    p.tva1 = "445660";
    p.tva2 = "445710";
    p.tva3 = "445510";
    p.crl = "447000";
    owners.push_back(p);
    states_.emplace_back();
    OwnerRef ref;
    ref.host_ = this;
    ref.code_ = p.code;
    return ref;
}

LotRef SampleHost::defaultLot()
{
    if (owners.empty())
        owner();
    auto it = std::find_if(lots.begin(), lots.end(),
                           [](const tables::Lot& l) { return l.propr == 1 && l.imm == 0; });
    if (it == lots.end()) {
        OwnerRef first;
        first.host_ = this;
        first.code_ = 1;
        return first.lot();
    }
    LotRef ref;
    ref.host_ = this;
    ref.owner_ = 1;
    ref.code_ = it->code;
    return ref;
}

TenantRef SampleHost::tenant(std::string_view name)
{
    return defaultLot().tenant(name);
}

SupplierRef SampleHost::defaultSupplier()
{
    if (owners.empty())
        owner();
    SupplierRef ref;
    ref.host_ = this;
    ref.owner_ = 1;
    auto it = std::find_if(suppliers.begin(), suppliers.end(),
                           [](const tables::Fourniss& f) { return f.propr == 1; });
    if (it != suppliers.end()) {
        ref.code_ = it->code;
        return ref;
    }
    OwnerRef first;
    first.host_ = this;
    first.code_ = 1;
    return first.supplier();
}

tables::Propr& SampleHost::ownerRecord(int owner)
{
    return owners.at(owner - 1);
}

SampleHost::OwnerState& SampleHost::state(int owner)
{
    return states_.at(owner - 1);
}

std::uint64_t SampleHost::keyOf(int a, int b, int c)
{
    return (std::uint64_t(std::uint32_t(a)) << 40) | (std::uint64_t(std::uint32_t(b) & 0xFFFFF) << 20) |
           (std::uint32_t(c) & 0xFFFFF);
}

void SampleHost::addLot(const tables::Lot& lot)
{
    lotAt_[keyOf(lot.propr, lot.imm, lot.code)] = lots.size();
    if (lot.imm > 0)
        lotsOfBuilding_[keyOf(lot.propr, lot.imm)].push_back(lots.size());
    lots.push_back(lot);
}

tables::Lot& SampleHost::lotRecord(int owner, int imm, int code)
{
    if (auto it = lotAt_.find(keyOf(owner, imm, code)); it != lotAt_.end())
        return lots[it->second];
    throw Error(fmt::format("Lot inconnu : {:03} {:03} {:03}", owner, imm, code));
}

tables::Client& SampleHost::tenantRecord(int owner, int code)
{
    if (auto it = tenantAt_.find(keyOf(owner, code)); it != tenantAt_.end())
        return tenants[it->second];
    throw Error(fmt::format("Locataire inconnu : {:03} {:05}", owner, code));
}

const tables::Fourniss& SampleHost::supplierRecord(int owner, int code) const
{
    if (auto it = supplierAt_.find(keyOf(owner, code)); it != supplierAt_.end())
        return suppliers[it->second];
    throw Error(fmt::format("Fournisseur inconnu : {:03} {:05}", owner, code));
}

const tables::Banque& SampleHost::bankOf(int owner)
{
    if (auto it = bankAt_.find(keyOf(owner)); it != bankAt_.end())
        return banks[it->second];
    tables::Banque b;
    b.propr = owner;
    b.code = 1;
    b.intit = "Compte courant";
    b.nom = "Banque des Tilleuls";
    b.compta = bankAccount(b.code);
    bankAt_[keyOf(owner)] = banks.size();
    banks.push_back(b);
    addAccount(owner, b.compta, b.nom);
    return banks.back();
}

std::string SampleHost::nextMatchingKey(int owner)
{
    int n = state(owner).nextMatching++;
    return fmt::format("A{:03}", n);
}

int SampleHost::nextEntry(int owner)
{
    return state(owner).nextEntry++;
}

void SampleHost::addAccount(int owner, std::string code, std::string name)
{
    if (!accountNames_.insert(std::to_string(owner) + "/" + code).second)
        return;
    accounts.push_back({.propr = owner, .code = std::move(code), .nom = std::move(name)});
}

const tables::Nature& SampleHost::revenue(int code) const
{
    for (const auto& n : revenues)
        if (n.code == code)
            return n;
    throw Error("Nature de revenu inconnue : " + std::to_string(code));
}

const tables::Nature& SampleHost::charge(int code) const
{
    for (const auto& n : charges)
        if (n.code == code)
            return n;
    throw Error("Nature de charge inconnue : " + std::to_string(code));
}

int SampleHost::tenantOn(int owner, int imm, int lot, Date day) const
{
    auto it = tenantsOfLot_.find(keyOf(owner, imm, lot));
    if (it == tenantsOfLot_.end())
        return 0;
    for (auto position : it->second)
        if (tenants[position].presentOn(day))
            return tenants[position].code;
    return 0;
}

tables::Mvtecr SampleHost::line(int owner, int imm, int lot, std::string_view journal, int entry,
                                Date date) const
{
    tables::Mvtecr l;
    l.propr = owner;
    l.imm = imm;
    l.lot = lot;
    l.journal = journal;
    l.ecriture = entry;
    l.date = date;
    return l;
}

void SampleHost::book(std::vector<tables::Mvtecr> lines)
{
    int number = 1;
    for (auto& l : lines) {
        l.ligne = number++;
        l.code_fic = static_cast<int>(ledger.size()) + 1;
        ledger.push_back(l);
    }
}

// --- owners, buildings, lots -------------------------------------------------------------------------

tables::Propr& OwnerRef::record() const
{
    return host_->ownerRecord(code_);
}

OwnerRef& OwnerRef::with(const std::function<void(tables::Propr&)>& change)
{
    change(record());
    return *this;
}

OwnerRef& OwnerRef::company(Decimal shares, int sci)
{
    record().sci = sci;
    record().nbparts = shares;
    record().tit = 3;
    record().matric = fmt::format("RCS PARIS {:09}", 400000000 + code_);
    record().respons = "Gérant " + record().nom;
    return *this;
}

OwnerRef& OwnerRef::jointOwnership(Decimal shares)
{
    record().sci = 4;
    record().nbparts = shares;
    return *this;
}

OwnerRef& OwnerRef::associate(std::string_view name, Decimal shares)
{
    tables::Associndiv a;
    a.code = host_->state(code_).nextAssociate++;
    a.propr = code_;
    a.nom = name;
    a.tit = 1;
    a.adr1 = fmt::format("{} avenue des Associés", a.code);
    a.codp = 69003;
    a.ville = "Lyon";
    a.quotepart = shares;
    host_->associates.push_back(a);
    return *this;
}

BuildingRef OwnerRef::building(std::string_view name)
{
    int imm = host_->state(code_).nextImm++;
    tables::Lot own;
    own.propr = code_;
    own.imm = imm;
    own.code = 0;
    own.general = 1;
    own.nom = name.empty() ? fmt::format("Immeuble {:03}", imm) : std::string(name);
    own.adr1 = fmt::format("{} boulevard des Immeubles", imm);
    own.codp = 75012;
    own.ville = "Paris";
    own.typ = 9;
    host_->addLot(own);
    BuildingRef ref;
    ref.host_ = host_;
    ref.owner_ = code_;
    ref.imm_ = imm;
    return ref;
}

LotRef OwnerRef::lot(std::string_view name)
{
    tables::Lot l;
    l.propr = code_;
    l.imm = 0;
    l.code = host_->state(code_).nextIsolatedLot++;
    l.nom = name.empty() ? fmt::format("Lot {:03}", l.code) : std::string(name);
    l.adr1 = fmt::format("{} place des Lots", l.code);
    l.codp = 75013;
    l.ville = "Paris";
    l.typ = 1;
    host_->addLot(l);
    LotRef ref;
    ref.host_ = host_;
    ref.owner_ = code_;
    ref.code_ = l.code;
    return ref;
}

SupplierRef OwnerRef::supplier(std::string_view name)
{
    tables::Fourniss f;
    f.propr = code_;
    f.code = host_->state(code_).nextSupplier++;
    f.nom = name.empty() ? fmt::format("Fournisseur {:05}", f.code) : std::string(name);
    f.adr1 = "Zone artisanale";
    f.codp = 93100;
    f.ville = "Montreuil";
    f.compta = supplierAccount(f.code);
    host_->supplierAt_[SampleHost::keyOf(code_, f.code)] = host_->suppliers.size();
    host_->suppliers.push_back(f);
    host_->addAccount(code_, f.compta, f.nom);
    SupplierRef ref;
    ref.host_ = host_;
    ref.owner_ = code_;
    ref.code_ = f.code;
    return ref;
}

LotRef BuildingRef::lot(std::string_view name, std::initializer_list<Decimal> shares)
{
    int code = static_cast<int>(host_->lotsOfBuilding_[SampleHost::keyOf(owner_, imm_)].size());
    tables::Lot l = host_->lotRecord(owner_, imm_, 0);
    l.general = 0;
    l.code = code;
    l.nom = name.empty() ? fmt::format("Lot {:03}", code) : std::string(name);
    l.typ = 1;
    Decimal* counts[] = {&l.nbmill1, &l.nbmill2, &l.nbmill3, &l.nbmill4, &l.nbmill5};
    Decimal* totals[] = {&l.base1, &l.base2, &l.base3, &l.base4, &l.base5};
    for (auto* total : totals)
        *total = {};
    std::size_t key = 0;
    for (auto share : shares)
        if (key < 5)
            *counts[key++] = share;
    host_->addLot(l);
    auto& own = host_->lotRecord(owner_, imm_, 0);
    own.base1 += l.nbmill1;
    own.base2 += l.nbmill2;
    own.base3 += l.nbmill3;
    own.base4 += l.nbmill4;
    own.base5 += l.nbmill5;
    LotRef ref;
    ref.host_ = host_;
    ref.owner_ = owner_;
    ref.imm_ = imm_;
    ref.code_ = code;
    return ref;
}

LotRef BuildingRef::self() const
{
    LotRef ref;
    ref.host_ = host_;
    ref.owner_ = owner_;
    ref.imm_ = imm_;
    ref.code_ = 0;
    return ref;
}

Bill BuildingRef::invoice(const SupplierRef& supplier, std::initializer_list<ChargeLine> lines,
                          const InvoiceOptions& options)
{
    return host_->chargeInvoice(owner_, imm_, 0, supplier, lines, options);
}

tables::Lot& LotRef::record() const
{
    return host_->lotRecord(owner_, imm_, code_);
}

LotRef& LotRef::with(const std::function<void(tables::Lot&)>& change)
{
    change(record());
    return *this;
}

TenantRef LotRef::tenant(std::string_view name, std::optional<When> entree)
{
    tables::Client c;
    c.propr = owner_;
    c.imm = imm_;
    c.lot = code_;
    c.code = host_->state(owner_).nextTenant++;
    c.nom = name.empty() ? fmt::format("Locataire {:05}", c.code) : std::string(name);
    if (entree)
        c.entree = entree->date;
    c.compt1 = tenantAccount(c.code);
    c.caf = benefitAccount();
    c.titre = "Monsieur";
    c.adr1 = record().adr1;
    c.codp = record().codp;
    c.ville = record().ville;
    host_->tenantAt_[SampleHost::keyOf(owner_, c.code)] = host_->tenants.size();
    host_->tenantsOfLot_[SampleHost::keyOf(owner_, imm_, code_)].push_back(host_->tenants.size());
    host_->tenants.push_back(c);
    host_->addAccount(owner_, c.compt1, c.nom);
    host_->addAccount(owner_, c.caf, "Caisse d'allocations familiales");
    TenantRef ref;
    ref.host_ = host_;
    ref.owner_ = owner_;
    ref.code_ = c.code;
    return ref;
}

Bill LotRef::invoice(const SupplierRef& supplier, std::initializer_list<ChargeLine> lines,
                     const InvoiceOptions& options)
{
    return host_->chargeInvoice(owner_, imm_, code_, supplier, lines, options);
}

LotRef& LotRef::repayLoan(const SupplierRef& lender, std::initializer_list<ChargeLine> lines, When date,
                          std::string_view label)
{
    auto& host = *host_;
    const auto& bank = host.bankOf(owner_);
    int entry = host.nextEntry(owner_);
    std::vector<tables::Mvtecr> entryLines;
    Decimal total;
    tables::Annuite instalment;
    for (const auto& charge : lines) {
        const auto& nature = host.charge(charge.nature.code);
        auto l = host.line(owner_, imm_, code_, loanJournal, entry, date.date);
        l.typtiers = static_cast<int>(LineKind::Nature);
        l.code = nature.code;
        l.compte = nature.compta;
        l.libel = label;
        l.mtdebt = charge.amount;
        l.typnature = static_cast<int>(NatureKind::Charge);
        l.nnature = nature.code;
        l.complt = static_cast<int>(EntryKind::LoanRepayment);
        entryLines.push_back(l);
        total += charge.amount;
        if (charge.nature.code == loanCapital.code)
            instalment.mtamortis += charge.amount;
        else if (charge.nature.code == loanInterest.code)
            instalment.mtinteret += charge.amount;
        else
            instalment.mtassur += charge.amount;
    }
    auto b = host.line(owner_, imm_, code_, loanJournal, entry, date.date);
    b.typtiers = static_cast<int>(LineKind::Bank);
    b.code = bank.code;
    b.compte = bank.compta;
    b.libel = label;
    b.mtcrdt = total;
    b.typnature = static_cast<int>(NatureKind::Payment);
    b.complt = static_cast<int>(EntryKind::LoanRepayment);
    entryLines.push_back(b);
    host.book(std::move(entryLines));

    auto schedule =
        std::find_if(host.schedules.begin(), host.schedules.end(), [&](const tables::Echeancier& e) {
            return e.propr == owner_ && e.imm == imm_ && e.lot == code_;
        });
    if (schedule == host.schedules.end()) {
        tables::Echeancier e;
        e.propr = owner_;
        e.imm = imm_;
        e.lot = code_;
        e.code = bank.code;
        e.tiers = lender.code();
        e.echeancier =
            static_cast<int>(std::count_if(host.schedules.begin(), host.schedules.end(),
                                           [&](const tables::Echeancier& s) { return s.propr == owner_; })) +
            1;
        e.debut = date.date;
        e.mtannuite = total;
        e.libelgen = "Prêt immobilier";
        e.libelregl = std::string(label);
        e.nnaturecap = loanCapital.code;
        e.nnatureint = loanInterest.code;
        e.nnatureass = loanInsurance.code;
        host.schedules.push_back(e);
        schedule = host.schedules.end() - 1;
    }
    schedule->fin = date.date;
    schedule->nbannuite += 1;
    schedule->totalttc += total;
    instalment.propr = owner_;
    instalment.imm = imm_;
    instalment.lot = code_;
    instalment.echeancier = schedule->echeancier;
    instalment.annuite = schedule->nbannuite;
    instalment.date = date.date;
    instalment.dateregl = date.date;
    instalment.ecriture = entry;
    instalment.code = bank.code;
    host.instalments.push_back(instalment);
    return *this;
}

// --- tenants and bills ---------------------------------------------------------------------------------

tables::Client& TenantRef::record() const
{
    return host_->tenantRecord(owner_, code_);
}

TenantRef& TenantRef::with(const std::function<void(tables::Client&)>& change)
{
    change(record());
    return *this;
}

TenantRef& TenantRef::leaves(When date)
{
    record().sortie = date.date;
    return *this;
}

Bill TenantRef::callRent(std::initializer_list<RevenueLine> lines, RentOptions options)
{
    auto& host = *host_;
    const auto tenant = record();
    Date date = options.date ? options.date->date : Date::fromYmd(host.year(), 1, 1);
    int entry = host.nextEntry(owner_);
    auto base = [&] {
        auto l = host.line(owner_, tenant.imm, tenant.lot, rentJournal, entry, date);
        l.libel = options.label;
        l.complt = static_cast<int>(EntryKind::RentInvoice);
        return l;
    };

    Bill bill;
    bill.host_ = host_;
    bill.owner_ = owner_;
    bill.entry_ = entry;
    bill.party_ = LineKind::Tenant;
    bill.partyCode_ = tenant.code;
    bill.imm_ = tenant.imm;
    bill.lot_ = tenant.lot;
    bill.account_ = tenant.compt1;
    bill.matchingKey_ = host.nextMatchingKey(owner_);
    for (const auto& r : lines)
        bill.total_ += r.amount + r.vat;

    std::vector<tables::Mvtecr> entryLines;
    auto total = base();
    total.typtiers = static_cast<int>(LineKind::Tenant);
    total.code = tenant.code;
    total.compte = tenant.compt1;
    total.mtdebt = bill.total_;
    total.lettrage = bill.matchingKey_;
    total.typnature = static_cast<int>(NatureKind::Call);
    total.nnature = tables::rent_line::tenantTotal;
    entryLines.push_back(total);

    for (const auto& r : lines) {
        const auto& nature = host.revenue(r.nature.code);
        auto l = base();
        l.typtiers = static_cast<int>(LineKind::Nature);
        l.compte = nature.compta;
        l.mtcrdt = r.amount;
        l.typnature = static_cast<int>(NatureKind::Revenue);
        l.nnature = nature.code;
        if (r.nature.code == rent.code)
            l.repbase = options.housingBenefit;
        if (r.vat.isZero()) {
            entryLines.push_back(l);
            continue;
        }
        int number = static_cast<int>(entryLines.size()) + 1;
        l.taux = (r.vat * 100 / r.amount).round(4);
        l.refligne = number + 1;
        entryLines.push_back(l);
        auto v = l;
        v.typtiers = static_cast<int>(LineKind::Vat);
        v.compte = host.ownerRecord(owner_).tva2;
        v.mtcrdt = r.vat;
        v.repbase = {};
        v.refligne = number;
        entryLines.push_back(v);
    }

    if (!options.housingBenefit.isZero()) {
        bill.benefit_ = options.housingBenefit;
        bill.benefitAccount_ = tenant.caf;
        bill.benefitKey_ = host.nextMatchingKey(owner_);
        auto credited = base();
        credited.typtiers = static_cast<int>(LineKind::Tenant);
        credited.code = tenant.code;
        credited.compte = tenant.compt1;
        credited.mtcrdt = options.housingBenefit;
        credited.lettrage = bill.matchingKey_;
        credited.nnature = tables::rent_line::benefitCredited;
        entryLines.push_back(credited);
        auto payer = base();
        payer.typtiers = static_cast<int>(LineKind::Tenant);
        payer.code = tenant.code;
        payer.compte = tenant.caf;
        payer.mtdebt = options.housingBenefit;
        payer.lettrage = bill.benefitKey_;
        payer.nnature = tables::rent_line::benefitPayer;
        entryLines.push_back(payer);
    }
    host.book(std::move(entryLines));
    return bill;
}

Bill SampleHost::chargeInvoice(int owner, int imm, int lot, const SupplierRef& supplier,
                               std::initializer_list<ChargeLine> lines, const InvoiceOptions& options)
{
    const auto& party = supplierRecord(owner, supplier.code());
    Date date = options.date ? options.date->date : Date::fromYmd(year_, 1, 1);
    Date from = options.from ? options.from->date : Date::fromYmd(year_, 1, 1);
    Date to = options.to ? options.to->date : Date::fromYmd(year_, 12, 31);
    int entry = nextEntry(owner);
    auto base = [&] {
        auto l = line(owner, imm, lot, chargeJournal, entry, date);
        l.libel = options.label;
        l.complt = static_cast<int>(EntryKind::ChargeInvoice);
        return l;
    };

    Bill bill;
    bill.host_ = this;
    bill.owner_ = owner;
    bill.entry_ = entry;
    bill.party_ = LineKind::Supplier;
    bill.partyCode_ = party.code;
    bill.imm_ = imm;
    bill.lot_ = lot;
    bill.account_ = party.compta;
    bill.matchingKey_ = nextMatchingKey(owner);
    for (const auto& c : lines)
        bill.total_ += c.amount + c.vat;

    std::vector<tables::Mvtecr> entryLines;
    auto head = base();
    head.typtiers = static_cast<int>(LineKind::Supplier);
    head.code = party.code;
    head.compte = party.compta;
    head.mtcrdt = bill.total_;
    head.lettrage = bill.matchingKey_;
    head.typnature = static_cast<int>(NatureKind::Call);
    entryLines.push_back(head);

    std::vector<std::size_t> distributed;
    for (const auto& c : lines) {
        const auto& nature = charge(c.nature.code);
        auto l = base();
        l.typtiers = static_cast<int>(LineKind::Nature);
        l.compte = nature.compta;
        l.mtdebt = c.amount;
        l.typnature = static_cast<int>(NatureKind::Charge);
        l.nnature = nature.code;
        int number = static_cast<int>(entryLines.size()) + 1;
        if (options.distributionKey > 0) {
            l.reptyp = options.distributionKey;
            l.repdeb = from;
            l.repfin = to;
            l.repbase = lotRecord(owner, imm, 0).base(options.distributionKey);
            distributed.push_back(entryLines.size());
        }
        if (!c.vat.isZero()) {
            l.taux = (c.vat * 100 / c.amount).round(4);
            l.refligne = number + 1;
        }
        entryLines.push_back(l);
        if (!c.vat.isZero()) {
            auto v = l;
            v.typtiers = static_cast<int>(LineKind::Vat);
            v.compte = ownerRecord(owner).tva1;
            v.mtdebt = c.vat;
            v.reptyp = 0;
            v.repbase = {};
            v.refligne = number;
            entryLines.push_back(v);
        }
    }
    for (std::size_t i = 0; i < entryLines.size(); ++i)
        entryLines[i].ligne = static_cast<int>(i) + 1;
    for (auto index : distributed) {
        auto vat =
            entryLines[index].refligne > 0 ? entryLines[entryLines[index].refligne - 1].mtdebt : Decimal();
        distribute(entryLines[index], vat, options.distributionKey, from, to);
    }
    book(std::move(entryLines));
    return bill;
}

void SampleHost::distribute(const tables::Mvtecr& chargeLine, Decimal vat, int key, Date from, Date to)
{
    Decimal base = chargeLine.repbase;
    if (base.isZero())
        throw Error(fmt::format("Immeuble {:03} {:03} : aucun tantième sous la clé {}", chargeLine.propr,
                                chargeLine.imm, key));
    for (auto position : lotsOfBuilding_[keyOf(chargeLine.propr, chargeLine.imm)]) {
        const auto& l = lots[position];
        if (l.general == 1 || l.nbmill(key).isZero())
            continue;
        tables::Repartition r;
        r.propr = l.propr;
        r.imm = l.imm;
        r.lot = l.code;
        r.code = tenantOn(l.propr, l.imm, l.code, chargeLine.date);
        r.repdeb = from;
        r.repfin = to;
        r.quotepart = l.nbmill(key);
        r.mtdebtht = Decimal::mulDiv(chargeLine.mtdebt, r.quotepart, base).round(2);
        r.mtdebtva = Decimal::mulDiv(vat, r.quotepart, base).round(2);
        r.ecriture = chargeLine.ecriture;
        r.ligne = chargeLine.ligne;
        distribution.push_back(r);
    }
}

void SampleHost::payment(int owner, int imm, int lot, LineKind party, int partyCode,
                         const std::string& account, const std::string& matchingKey, Decimal amount,
                         bool received, Date date, std::string_view label)
{
    const auto& bank = bankOf(owner);
    int entry = nextEntry(owner);
    auto base = [&] {
        auto l = line(owner, imm, lot, bankJournal, entry, date);
        l.libel = label;
        l.typnature = static_cast<int>(NatureKind::Payment);
        l.nnature = chequeMovement;
        l.complt = static_cast<int>(EntryKind::Payment);
        return l;
    };
    auto third = base();
    third.typtiers = static_cast<int>(party);
    third.code = partyCode;
    third.compte = account;
    third.lettrage = matchingKey;
    auto b = base();
    b.typtiers = static_cast<int>(LineKind::Bank);
    b.code = bank.code;
    b.compte = bank.compta;
    b.piece = fmt::format("CHQ{:07}", entry);
    (received ? third.mtcrdt : third.mtdebt) = amount;
    (received ? b.mtdebt : b.mtcrdt) = amount;
    book({third, b});
}

Bill& Bill::pay(Decimal amount, When date, std::string_view label)
{
    bool received = party_ != LineKind::Supplier;
    host_->payment(owner_, imm_, lot_, party_, partyCode_, account_, matchingKey_, amount, received,
                   date.date, label);
    return *this;
}

Bill& Bill::payBenefit(When date, std::string_view label)
{
    if (benefit_.isZero())
        throw Error("Cet appel n'a pas d'allocation logement");
    host_->payment(owner_, imm_, lot_, LineKind::Tenant, 0, benefitAccount_, benefitKey_, benefit_, true,
                   date.date, label);
    return *this;
}

// --- writing -----------------------------------------------------------------------------------------

namespace {

using samplehost::writeTable;

template <class Row>
void writeTable(const std::filesystem::path& folder, std::string_view name, const std::vector<Row>& rows)
{
    writeTable(folder, *tables::findTable(tables::hostTables(), name), rows);
}

/// The owner table of a host that has not been upgraded: no `valnomp`, no tags `sci` and `nosci`.
tables::TableSpec notUpgraded(const tables::TableSpec& description)
{
    auto old = description;
    std::erase_if(old.fields, [](const xbase::FieldInfo& f) { return f.name == "VALNOMP"; });
    std::erase_if(old.tags,
                  [](const xbase::TagDefinition& t) { return t.name == "SCI" || t.name == "NOSCI"; });
    return old;
}

} // namespace

void SampleHost::write(const std::filesystem::path& folder, WriteOptions options) const
{
    std::filesystem::create_directories(folder);
    const auto& proprSpec = *tables::findTable(tables::hostTables(), "propr");
    writeTable(folder, options.upgradedOwnerTable ? proprSpec : notUpgraded(proprSpec), owners);
    writeTable(folder, "lot", lots);
    writeTable(folder, "client", tenants);
    writeTable(folder, "fourniss", suppliers);
    writeTable(folder, "banque", banks);
    writeTable(folder, "plan", accounts);
    writeTable(folder, "journaux", journals);
    writeTable(folder, "associndiv", associates);
    writeTable(folder, "revenus", revenues);
    writeTable(folder, "charg", charges);
    writeTable(folder, "regroup", groupings);
    writeTable(folder, "reduc", rates);
    writeTable(folder, "civilite", titles);
    writeTable(folder, "mvtecr", ledger);
    writeTable(folder, "repartition", distribution);
    writeTable(folder, "echeancier", schedules);
    writeTable(folder, "annuite", instalments);
}

} // namespace drf::samplehost
