/*
 * Binds command names to lambdas that keep a reference to the main window, which must therefore
 * outlive every call made through `Procedures`. The declaration and list procedures share one
 * path: they get the control from the explorer object, read its selected node with
 * `declarationNode`, compute, and leave the cursors in the command's workspace. Settings,
 * navigation and documents are asked of the window at each call, so a change made in between takes
 * effect.
 */
#include "shell/procedures.h"

#include "base/text.h"
#include "computation/declaration_cursors.h"
#include "computation/declaration_sources.h"
#include "computation/paid_ledger.h"
#include "explorer/explorer_control.h"
#include "explorer/menus/menus.h"
#include "output/lists/annex_lists.h"
#include "output/ui/print/print_procedures.h"
#include "shell/documents.h"
#include "shell/explorer_object.h"
#include "shell/main_window.h"
#include "shell/navigation.h"
#include "shell/release35_host.h"
#include "tables/code_lists.h"

namespace drf::shell {

namespace {

// The unnamed `const Value&` only holds the place of the window or explorer argument: it is
// accepted whatever it is and never read.
void registerNavigation(Procedures& procedures, MainWindow& window)
{
    procedures.add("TRMEPGEN",
                   [&window](const Value&, const std::string& bar) { window.navigation().TRMEPGEN(bar); });
    procedures.add("TRMEPLIST",
                   [&window](const Value&, const std::string& tree, std::optional<bool> expanded) {
                       window.navigation().TRMEPLIST(tree, expanded.value_or(false));
                   });
    procedures.add("LVMEPGEN",
                   [&window](const Value&, const std::string& bar) { window.navigation().LVMEPGEN(bar); });
    // The `bool` of `LVMEPLIST` is dropped, so a command cannot branch on a failed fill; the
    // message has been shown by then.
    procedures.add("LVMEPLIST",
                   [&window](const Value&, const std::string& list, const std::optional<std::string>& filter,
                             const std::optional<std::string>& label) {
                       window.navigation().LVMEPLIST(list, filter.value_or(""), label.value_or(""));
                   });
    // Without an argument the bar follows the window's current mode; an explicit false lays out
    // the normal bar even in system mode.
    procedures.add("LBMEPLIST", [&window](const Value&, std::optional<bool> system) {
        window.navigation().LBMEPLIST(system.value_or(window.systemMode()));
    });
    procedures.add("menusystem", [&window](const Value&) { window.menusystem(); });
    // In the three context menu procedures the name comes first and the ignored argument second,
    // the reverse of the navigation calls above. Their results go back to the command.
    procedures.add("menucontextuel2", [&window](const std::string& list, const Value&) {
        return explorer::menucontextuel2(list, window);
    });
    procedures.add("menucontextuelcmd", [&window](const std::string& menu, const Value&) {
        return explorer::menucontextuelcmd(menu, window);
    });
    procedures.add("menucontextuelimp", [&window](const std::string& list, const Value&) {
        return explorer::menucontextuelimp(list, window);
    });
}

void registerDocuments(Procedures& procedures, MainWindow& window)
{
    procedures.add("trlrtf", [&window](const Value&, const std::string& tree, std::optional<bool> expanded) {
        // The documents tree hides the list, and the list's toolbar with it.
        window.replaceListToolbar({});
        window.documents().trlrtf(window.state().tree, tree, expanded.value_or(false));
    });
    procedures.add("BRMEPHTML", [&window](const Value&, int key) { window.documents().BRMEPHTML(key); });
    procedures.add("open_help",
                   [&window](const Value&, const std::string& page) { window.documents().open_help(page); });
    // The bytes of the name are taken as UTF-8. A path built straight from `std::string` would be
    // read in the platform's narrow encoding, which on Windows can garble accented names.
    procedures.add("Open_PDF_File", [&window](std::string file) {
        Open_PDF_File(std::filesystem::path(std::u8string(file.begin(), file.end())),
                      window.installation().velmdrf / settingsFileName, window.feedback());
    });
}

void registerHelpers(Procedures& procedures, MainWindow& window)
{
    procedures.add("monmessage", [&window](const std::string& text) { window.feedback().monmessage(text); });
    // These four need nothing from the window and are registered as plain functions.
    procedures.add("TabsTexte", &TabsTexte);
    procedures.add("SuiteTexte", &SuiteTexte);
    procedures.add("SuiteNombre", &SuiteNombre);
    procedures.add("remplacepvirgule", &remplacepvirgule);
    procedures.add("parammonetaire", [&window] { return tables::parammonetaire(window.installation()); });
    procedures.add("ModeleDRF", [&window](const std::string& form) {
        return tables::ModeleDRF(window.installation(), form);
    });
    // Gives the number 1 or 0, not a logical value, so stored commands must treat it as a number.
    procedures.add("AUTOC", [&window] { return tables::autoCalculation(window.installation()) ? 1 : 0; });
}

/// The explorer control behind a command's `this`.
explorer::ExplorerControl& controlOf(Object& object)
{
    // A command can pass any object here; one that is not an `ExplorerObject` stops the command
    // with an error naming it, before anything is computed.
    auto* explorer = dynamic_cast<ExplorerObject*>(&object);
    if (explorer == nullptr)
        throw Error("L'explorateur est attendu à la place de " + object.objectName());
    return explorer->control();
}

/// Leaves a view's cursors in the workspace and shows its title and message.
void showView(Interpreter& interpreter, MainWindow& window, explorer::ExplorerControl& control,
              const DeclarationView& view, ViewKind kind)
{
    // A command that runs with its own workspace gets the cursors there, where its next lines look
    // for them; the window's workspace serves only when the context has none. `keepResult` chooses
    // in the same way.
    Workspace& workspace =
        interpreter.context().workspace != nullptr ? *interpreter.context().workspace : window.workspace();
    const auto cursors = viewCursors(view, kind);
    // A null cursor is skipped, not stored, so the workspace is left untouched for that one.
    for (const auto& cursor : {cursors.cerfat2, cursors.cerfaT2TX, cursors.cerfat2_1, cursors.resultatadr})
        if (cursor != nullptr)
            workspace.putCursor(cursor);
    // A view without a title leaves the title already on display.
    if (view.title)
        control.setLvtitletext(QString::fromStdString(*view.title));
    // Comes last, so that the cursors and the title are in place when the message appears.
    if (view.message)
        window.feedback().monmessage(*view.message);
}

void registerDeclarations(Procedures& procedures, MainWindow& window)
{
    procedures.add("drf", [&window](Interpreter& interpreter, Object& explorer, std::optional<int> meuble) {
        auto& control = controlOf(explorer);
        // Left out, `meuble` is 0 here and in `drfassoc`, not the window's `fiscmeuble` as in
        // `calculdrf`.
        const auto view = ::drf::drf(window.installation(), declarationNode(control), meuble.value_or(0));
        showView(interpreter, window, control, view, ViewKind::Property);
    });
    procedures.add(
        "drfassoc", [&window](Interpreter& interpreter, Object& explorer, std::optional<int> meuble) {
            auto& control = controlOf(explorer);
            // Takes the same path as `drf`; `ViewKind::Associates` is what makes `viewCursors`
            // pick the cursors for this view.
            const auto view =
                ::drf::drfassoc(window.installation(), declarationNode(control), meuble.value_or(0));
            showView(interpreter, window, control, view, ViewKind::Associates);
        });
    // calculdrf(owner [, year, fees, fees tax included, conversion start, end, fiscal start, end,
    // furnished code]): what is left out is the window's declaration setting. Once the owner is
    // computed the public `calculfait` is true, for the toolbar whose menu ran the command.
    procedures.add("calculdrf", [&window](int propr, std::optional<int> annee, std::optional<int> honor,
                                          std::optional<int> honorttc, std::optional<Date> cdeb,
                                          std::optional<Date> cfin, std::optional<Date> fiscdeb,
                                          std::optional<Date> fiscfin, std::optional<int> meuble) {
        const auto& declaration = window.settings().declaration;
        // Each argument falls back on its own, and a given 0 is not the same as none. For example
        // `calculdrf(12, 2023, 0)` computes owner 12 for 2023 with `honor` false even if
        // `fischonor` is true, while `honorttc` still comes from `fischonorttc`. The four dates
        // also stay those of the settings: they are not derived from the year.
        const CalculationSettings calculation{
            .annee = annee.value_or(declaration.fiscannee),
            .honor = honor ? *honor != 0 : declaration.fischonor,
            .honorttc = honorttc ? *honorttc != 0 : declaration.fischonorttc,
            .conversion = {cdeb.value_or(declaration.cdeb), cfin.value_or(declaration.cfin)},
            .fiscal = {fiscdeb.value_or(declaration.fiscdeb), fiscfin.value_or(declaration.fiscfin)},
            .vmeuble = meuble.value_or(declaration.fiscmeuble)};
        // The conversion is handed over as a callback, so the calculation decides whether and when
        // to run it. The row count is narrowed to `int` because it is the procedure's result for
        // the command.
        const auto rows =
            static_cast<int>(::drf::calculdrf(window.installation(), propr, calculation,
                                              release35Conversion(window.installation(), window))
                                 .rows);
        // Reached only when the calculation returned: an exception leaves `calculfait` as it was.
        window.publics().set("calculfait", Value(true));
        return rows;
    });
    procedures.add("Calculdrftspropr", [&window] { window.calculateAll(); });
}

/// Leaves a list producer's `resultat` in the command's workspace; nothing when it built none.
void keepResult(Interpreter& interpreter, MainWindow& window, const lists::CursorPtr& resultat)
{
    // An earlier `resultat` in the workspace is not removed in this case.
    if (resultat == nullptr)
        return;
    Workspace& workspace =
        interpreter.context().workspace != nullptr ? *interpreter.context().workspace : window.workspace();
    workspace.putCursor(resultat);
}

/// A paid list's rows, its column titles for the reports (`zCOL` + n) and for the list.
void showPaidList(Interpreter& interpreter, MainWindow& window, explorer::ExplorerControl& control,
                  const lists::PaidList& list)
{
    // Only the rows depend on a non-null cursor; the headings and column titles below are set even
    // when `resultat` is null.
    keepResult(interpreter, window, list.resultat);
    for (const auto& [name, title] : list.headings)
        window.publics().set(name, Value(title));
    for (const auto& [column, title] : list.columnTitles)
        control.setLvcolumntext(column, QString::fromStdString(title));
}

/// The producers of the annex and detail lists, which the "[SQL]" lines of the list definitions
/// run with the explorer and the furnished code. A node that names no owner builds nothing.
void registerListProducers(Procedures& procedures, MainWindow& window)
{
    using Producer = std::function<lists::CursorPtr(const lists::ListSources&, const TreeNode&, int)>;
    // `produce` is captured by copy because the registered lambda outlives this parameter, which
    // is often a temporary made from a function pointer. `window` can stay a reference, since it
    // names the main window itself.
    const auto addCursor = [&procedures, &window](std::string_view name, const Producer& produce) {
        procedures.add(
            name, [&window, produce](Interpreter& interpreter, Object& explorer, std::optional<int> meuble) {
                const auto node = declarationNode(controlOf(explorer));
                // Tested before the sources are read, so a node without an owner costs no table
                // access and leaves the workspace alone.
                if (node.owner == 0)
                    return;
                // Read again at each call, so a list refilled after a change does not work from
                // rows kept from an earlier fill.
                const auto sources = lists::readListSources(window.installation(), node.owner);
                keepResult(interpreter, window, produce(sources, node, meuble.value_or(0)));
            });
    };
    addCursor("drfint", &lists::drfint);
    addCursor("etatdetail", &lists::etatdetail);
    // Registered apart from `addCursor` because it takes a fourth argument, the filter, and hands
    // the producer the running command's scope along with it. A filter left out is passed as empty
    // text.
    procedures.add("drftravaux",
                   [&window](Interpreter& interpreter, Object& explorer, std::optional<int> meuble,
                             const std::optional<std::string>& filter) {
                       const auto node = declarationNode(controlOf(explorer));
                       if (node.owner == 0)
                           return;
                       const auto sources = lists::readListSources(window.installation(), node.owner);
                       keepResult(interpreter, window,
                                  lists::drftravaux(sources, node, meuble.value_or(0), filter.value_or(""),
                                                    &interpreter.scope()));
                   });

    using PaidProducer = std::function<lists::PaidList(const lists::ListSources&, const TreeNode&, int)>;
    // Like `addCursor`, but the producer returns a `PaidList`, whose titles must reach the control
    // as well; the control is therefore kept for `showPaidList`.
    const auto addPaid = [&procedures, &window](std::string_view name, const PaidProducer& produce) {
        // The revenue lists by tenant name their column model, which the host release decides.
        procedures.add(name, [&window, produce](Interpreter& interpreter, Object& explorer,
                                                std::optional<int> meuble, const Value&) {
            auto& control = controlOf(explorer);
            const auto node = declarationNode(control);
            if (node.owner == 0)
                return;
            const auto sources = lists::readListSources(window.installation(), node.owner);
            showPaidList(interpreter, window, control, produce(sources, node, meuble.value_or(0)));
        });
    };
    // Asks for the release when a list is built, not at registration. The lambdas below copy
    // `release`, since this local is gone by the time they run.
    const auto release = [&window] { return window.installation().versionvelm; };
    // `PaidProducer` has no parameter for the release, so the two revenue lists are wrapped to add
    // it; the two lists registered last fit the type as they are.
    addPaid("etatdrfRimm", [release](const lists::ListSources& sources, const TreeNode& node, int meuble) {
        return lists::etatdrfRimm(sources, node, meuble, release());
    });
    addPaid("etatdrfRlocat", [release](const lists::ListSources& sources, const TreeNode& node, int meuble) {
        return lists::etatdrfRlocat(sources, node, meuble, release());
    });
    addPaid("etatdrfCimm", &lists::etatdrfCimm);
    addPaid("etatdrfClocat", &lists::etatdrfClocat);
}

} // namespace

// The window must already have its installation at this point: `registerConversionProcedures`
// takes a reference to it at once, while the procedures bound in this file ask the window at each
// call.
void registerProcedures(Procedures& procedures, MainWindow& window)
{
    registerNavigation(procedures, window);
    registerDocuments(procedures, window);
    registerHelpers(procedures, window);
    registerDeclarations(procedures, window);
    registerConversionProcedures(procedures, window);
    registerListProducers(procedures, window);
    registerPrinting(procedures, window);
}

} // namespace drf::shell
