#include "output/ui/print/print_dispatch.h"

#include "base/text.h"
#include "computation/declaration_sources.h"
#include "computation/host_books.h"
#include "explorer/bars/report_headings.h"
#include "output/ui/dialogs/declaration_print_dialog.h"
#include "output/xfdf/form_columns.h"
#include "output/xfdf/return_forms.h"
#include "script/interpreter.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace drf {
namespace {

// This code is both what `Nometat` returns for a company, and so the test for one throughout this
// file, and the form name handed to the writers.
constexpr std::string_view companyForm = "2072";
constexpr std::string_view privateForm = "2044";
constexpr std::string_view allAssociates = "Tous les associés";
constexpr std::string_view allOwners = "Tous les propriétaires";

constexpr std::string_view msg903 = "(MSG903) - Veuillez cliquer sur le nom d'un associé.";
constexpr std::string_view msg904 =
    "(MSG904) - Cet imprimé n'est disponible que pour les SCI. Pour obtenir une impression, cliquer sur la "
    "flèche à droite du bouton Imprimer et choisir Déclaration fiscale.";

/// The declaration lists that `imprimreportdrf` prints, with their layouts.
struct ListLayout
{
    std::string_view list;
    std::string_view layout;
};
constexpr ListLayout declarationLayouts[] = {
    {"Déclaration", "RPTDRF"},     {"D2044d", "RPTDRF"},   {"D2072SAN1", "RPTDRF"},
    {"Déclaration2", "RPTDRFADR"}, {"D2044", "RPTDRFADR"},
};

std::vector<tables::Lot> ownerLots(const tables::Installation& installation, int propr)
{
    return ownerRows<tables::Lot>(installation.velmdata, "lot", propr);
}

/// The text of a public variable; empty when it is missing or not a text.
std::string publicText(explorer::ListWindow& window, std::string_view name)
{
    auto value = window.publics().get(name);
    return value.isText() ? value.text() : std::string();
}

/// The owner's line of a report's title: "001 MARTIN Paul".
std::string ownerLabel(const tables::Propr& owner)
{
    auto label = xfdf::digits(owner.code, 3) + " " + std::string(trim(owner.nom)) + " " +
                 std::string(trim(owner.pnom));
    // Drops the blank left over when `pnom` is empty: "001 MARTIN " becomes "001 MARTIN".
    return std::string(trimRight(label));
}

/// `zlibetat` of a declaration report: which form, which year, whose return.
std::string reportTitle(explorer::ListWindow& window, int propr)
{
    auto year = std::to_string(window.declaration().fiscannee);
    // Owner 0 is answered before `readOwner`, as it stands for no single record, and its title
    // names no form. A private owner 1 in 2023 gives "DÉCLARATION 2044 DES REVENUS FONCIERS 2023 -
    // 001 MARTIN Paul".
    if (propr == 0)
        return "DÉCLARATIONS DES REVENUS FONCIERS " + year + " - " + std::string(allOwners);
    auto owner = readOwner(window.installation(), propr);
    return "DÉCLARATION " + Nometat(owner) + " DES REVENUS FONCIERS " + year + " - " + ownerLabel(owner);
}

/// Sets variables for the time of one run, then gives back what they held before.
class TemporaryVariables
{
public:
    TemporaryVariables(Variables& variables, std::span<const HeaderVariable> values)
        : variables_(variables)
    {
        for (const auto& each : values) {
            const Value* before = variables_.find(each.name);
            // The old value is copied before `set` can overwrite what `before` points to. An empty
            // optional records that the variable did not exist, which differs from one that held
            // an empty text.
            saved_.emplace_back(each.name, before ? std::optional<Value>(*before) : std::nullopt);
            variables_.set(each.name, Value(each.value));
        }
    }
    // A copy would restore the same variables a second time, perhaps over newer values.
    TemporaryVariables(const TemporaryVariables&) = delete;
    TemporaryVariables& operator=(const TemporaryVariables&) = delete;

    ~TemporaryVariables()
    {
        // Undone in reverse because a name may occur twice. If `zlibetat` was missing and is set
        // to A, then B, `saved_` holds "missing" and A; going backwards sets A and then erases it,
        // while going forwards would leave A behind.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                variables_.set(it->first, *it->second);
            else
                variables_.erase(it->first);
        }
    }

private:
    Variables& variables_;
    std::vector<std::pair<std::string, std::optional<Value>>> saved_;
};

void openAll(explorer::ListWindow& window, const std::vector<std::filesystem::path>& files)
{
    for (const auto& file : files)
        window.openPdf(file);
}

void open(explorer::ListWindow& window, const std::optional<std::filesystem::path>& file)
{
    // An empty optional opens nothing and shows no message here.
    if (file)
        window.openPdf(*file);
}

/// The owner's form with every address, or over the saved choice; the column warning first when
/// `warn` is set.
void printForm(explorer::ListWindow& window, int propr, int meuble, bool savedChoice, bool warn)
{
    auto sources = xfdf::readFormSources(window.installation(), propr);
    bool company = Nometat(sources.owner.owner) == companyForm;
    // A count equal to the number of columns still fits and gives no warning. The message comes
    // before the writer runs, so the user reads it before the form opens.
    if (warn && xfdf::nblotdrf(sources.owner, meuble) > addressColumns)
        window.feedback().monmessage(tooManyAddresses);
    if (company)
        open(window, xfdf::PDF2072S(sources, companyForm, meuble, savedChoice));
    else
        open(window, xfdf::PDF(sources, privateForm, meuble, savedChoice));
}

void printAnnexes1(explorer::ListWindow& window, int propr, int meuble)
{
    // A private owner leaves here before the form sources are read.
    if (Nometat(window.installation(), propr) != companyForm)
        return;
    auto sources = xfdf::readFormSources(window.installation(), propr);
    openAll(window, xfdf::PDF2072SAN1(sources, companyForm, meuble, xfdf::Annex1Mode::EveryAddress));
}

} // namespace

void imprimpdf(explorer::ListWindow& window, int propr, int meuble, PdfMode mode)
{
    switch (mode) {
    case PdfMode::Direct:
        printForm(window, propr, meuble, false, true);
        break;
    case PdfMode::SelectAddresses:
        // The building and lot stay at their default 0, which address selection requires. The
        // window's own report output goes along, so a report chosen in the dialog does not fall
        // back to the preview default.
        frmimprimdrf(
            window,
            {.propr = propr, .meuble = meuble, .selection = true, .reportOutput = window.reportOutput()});
        break;
    case PdfMode::SavedChoice:
        printForm(window, propr, meuble, true, false);
        break;
    case PdfMode::Annex1:
        printAnnexes1(window, propr, meuble);
        break;
    }
}

void imprimpdfassoc(explorer::ListWindow& window, int propr, int associate, int meuble)
{
    // Tested before the owner is read, so without an associate the user gets MSG903 whatever form
    // the owner files.
    if (associate == 0) {
        window.feedback().monmessage(msg903);
        return;
    }
    if (Nometat(window.installation(), propr) != companyForm) {
        window.feedback().monmessage(msg904);
        return;
    }
    auto sources = xfdf::readFormSources(window.installation(), propr);
    open(window, xfdf::PDFassoc(sources, companyForm, associate, meuble));
}

std::string buildingHeading(const tables::Installation& installation, int propr, int imm, int lot)
{
    // Building "Les Lilas" with lot 4 "Studio" gives "Les Lilas - LOT N°4 Studio"; with lot 0 only
    // "Les Lilas" remains. A name that is not found adds an empty text, not an error.
    auto heading = nomimm(installation, propr, imm);
    if (lot > 0)
        heading += " - LOT N°" + std::to_string(lot) + " " + nomlot(installation, propr, imm, lot);
    return heading;
}

std::string associateHeading(const tables::Installation& installation, int propr, int associate)
{
    // Associate 3 named DUPONT gives "ASSOCIE 3 - DUPONT". For 0 the separator stays in front: " -
    // Tous les associés".
    std::string heading = associate > 0 ? "ASSOCIE " + std::to_string(associate) : std::string();
    return heading + " - " + nomassoc(installation, propr, associate);
}

std::string reportCopyright(explorer::ListWindow& window)
{
    // The separators are kept even when a variable is missing or not a text, so the line can hold
    // empty places.
    return publicText(window, "hcopyright") + " - " + publicText(window, "happli") + " - " +
           publicText(window, "hversion");
}

void imprimreportdrf(explorer::ListWindow& window, int propr, int imm, int lot,
                     const report::ReportOutput& output)
{
    auto list = trim(window.state().list.lvtabname);
    // The name must match exactly, accents and capitals included; only surrounding blanks are
    // forgiven. A new declaration list needs its row in `declarationLayouts` to be printable from
    // here.
    auto found = std::find_if(std::begin(declarationLayouts), std::end(declarationLayouts),
                              [&](const ListLayout& each) { return each.list == list; });
    if (found == std::end(declarationLayouts))
        return;
    imprimreportdrfname(window, propr, imm, lot, found->layout, output);
}

void imprimreportdrfname(explorer::ListWindow& window, int propr, int imm, int lot, std::string_view layout,
                         const report::ReportOutput& output)
{
    runDeclarationReport(window, propr, layout, buildingHeading(window.installation(), propr, imm, lot),
                         output);
}

void imprimreportdrftaux(explorer::ListWindow& window, int propr, int imm, int lot,
                         const report::ReportOutput& output)
{
    // The layout is fixed, so the list on display is not consulted, unlike in `imprimreportdrf`.
    imprimreportdrfname(window, propr, imm, lot, "RPTDRFTAUX", output);
}

void imprimreportdrfassoc(explorer::ListWindow& window, int propr, int associate,
                          const report::ReportOutput& output)
{
    runDeclarationReport(window, propr, "RPTDRFADRASSOC",
                         associateHeading(window.installation(), propr, associate), output);
}

void imprimreportdrftauxassoc(explorer::ListWindow& window, int propr, int associate,
                              const report::ReportOutput& output)
{
    runDeclarationReport(window, propr, "RPTDRFTAUXASSOC",
                         associateHeading(window.installation(), propr, associate), output);
}

void runDeclarationReport(explorer::ListWindow& window, int propr, std::string_view layout,
                          std::string heading, const report::ReportOutput& output,
                          std::span<const HeaderVariable> extra)
{
    // The title is built first of all, so an unknown owner raises its error before a public
    // variable is touched.
    std::vector<HeaderVariable> variables = {{"zlibetat", reportTitle(window, propr)},
                                             {"zlibfiltre1", std::move(heading)},
                                             {"zcopyright", reportCopyright(window)}};
    // Appended last, so an entry of `extra` that repeats one of the three names above wins during
    // the run.
    variables.insert(variables.end(), extra.begin(), extra.end());
    runWindowReport(window, layout, variables, output);
}

void runWindowReport(explorer::ListWindow& window, std::string_view layout,
                     std::span<const HeaderVariable> variables, const report::ReportOutput& output)
{
    // Must stay a named local: an unnamed temporary would give the variables back before the
    // layout runs. Its destructor also restores them when `runReport` throws.
    TemporaryVariables set(window.publics(), variables);
    // Gives the layout's expressions a scope over the public variables, with the header values
    // just set, and over the workspace. It is declared after `set` and so destroyed before the
    // variables are restored.
    Interpreter names({.publics = &window.publics(), .workspace = &window.workspace()});
    report::runReport(explorer::reportsFolder(window.installation(), layout), layout, window.workspace(),
                      names.scope(), output, window.widget());
}

std::string nomimm(const tables::Installation& installation, int propr, int imm)
{
    for (const auto& row : ownerLots(installation, propr))
        if (row.imm == imm && row.general == 1)
            return std::string(trim(row.nom));
    return {};
}

std::string nomlot(const tables::Installation& installation, int propr, int imm, int lot)
{
    for (const auto& row : ownerLots(installation, propr))
        if (row.imm == imm && row.code == lot)
            return std::string(trim(row.nom));
    return {};
}

std::string nomassoc(const tables::Installation& installation, int propr, int associate)
{
    // Answered before the table is read, since 0 means every associate and not a record.
    if (associate == 0)
        return std::string(allAssociates);
    for (const auto& row : ownerRows<tables::Associndiv>(installation.velmdata, "associndiv", propr))
        if (row.code == associate)
            return std::string(trim(row.nom));
    return {};
}

std::string Nometat(const tables::Installation& installation, int propr)
{
    // Reads the owner on each call; `printForm` and `reportTitle`, which already hold the record,
    // pass it directly instead.
    return Nometat(readOwner(installation, propr));
}

} // namespace drf
