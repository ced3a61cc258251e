#pragma once
/// A window to print from, without a main window: it records the messages it shows and the files
/// it opens in the PDF reader, over an installation laid out in a temporary folder, the host
/// written by the sample-host builder and computed for 2011.

#include "computation/declaration_cursors.h"
#include "computation/declaration_sources.h"
#include "computation/paid_ledger.h"
#include "explorer/explorer_control.h"
#include "explorer/list_window.h"
#include "report/report_fixture.h"
#include "samplehost/sample_host.h"
#include "script/interpreter.h"

#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

namespace drf::testing {

using namespace drf::literals;

/// The module as the build lays it out in `root`/drf, with `host` written in `root`/Data and its
/// owners computed over 2011.
inline tables::Installation layOutHost(const std::filesystem::path& root, const samplehost::SampleHost& host)
{
    namespace fs = std::filesystem;
    auto installation = tables::Installation::forModuleFolder(root / "drf");
    installation.velmdata = root / "Data";
    fs::create_directories(installation.velmdrf);
    for (const char* folder : {"Datadrf", "Systemdrf", "REPORTS"})
        fs::copy(fs::path(DRF_MODULE_TREE) / folder, installation.velmdrf / folder,
                 fs::copy_options::recursive);
    host.write(installation.velmdata);
    CalculationSettings settings;
    settings.annee = 2011;
    settings.fiscal = {Date::fromYmd(2011, 1, 1), Date::fromYmd(2011, 12, 31)};
    for (const auto& owner : host.owners)
        calculdrf(installation, owner.code, settings);
    return installation;
}

/// Books a paid rent on each lot, so that each is an address with rows.
inline void payRent(samplehost::LotRef lot, Decimal amount = 500.00_eur)
{
    lot.tenant().callRent({{samplehost::rent, amount}}, {.date = "01/03/2011"}).pay(amount, "05/03/2011");
}

/// The main window as stored commands see it.
class PrintWindowObject final : public Object
{
public:
    std::string objectName() const override { return "la fenêtre"; }
};

class PrintWindow final : public explorer::ListWindow
{
public:
    explicit PrintWindow(tables::Installation where)
        : place(std::move(where))
    {
        variables.set("hcopyright", Value(std::string("© Éditeur")));
        variables.set("happli", Value(std::string("Gestion Module DRF")));
        variables.set("hversion", Value(std::string("5.0")));
    }

    QWidget* widget() override { return &parent; }
    explorer::ExplorerControl& explorer() override { return control; }
    explorer::WindowState& state() override { return windowState; }
    const explorer::DeclarationSettings& declaration() const override { return settings; }
    const tables::Installation& installation() const override { return place; }
    Feedback& feedback() override { return recorder; }
    Variables& publics() override { return variables; }
    Workspace& workspace() override { return cursors; }
    void run(std::string_view commands, std::string_view origin) override
    {
        Interpreter(commandContext()).run(commands, origin);
    }
    CommandContext commandContext() override
    {
        return {.self = object,
                .mainWindow = object,
                .publics = &variables,
                .workspace = &cursors,
                .procedures = &procedures,
                .forms = &forms};
    }
    Value call(Procedures::Kind kind, std::string_view name, std::vector<Value> arguments) override
    {
        Interpreter interpreter(commandContext());
        return (kind == Procedures::Kind::Form ? forms : procedures).call(interpreter, name, arguments);
    }
    std::shared_ptr<Object> commandObject() override { return object; }
    bool LVMEPLIST(std::string_view, std::string_view, std::string_view) override { return true; }
    void openPdf(const std::filesystem::path& file) override { opened.push_back(file.filename().string()); }
    void guarded(const std::function<void()>& step) override
    {
        try {
            step();
        } catch (const Error& error) {
            recorder.monmessage(error.what());
        }
    }
    int tabstype() const override { return 2; }
    void setClshelp(const std::string&) override {}
    int popup(const std::vector<explorer::PopupItem>&) override { return 0; }
    /// Reports of the commands go to a PDF file beside the installation.
    report::ReportOutput reportOutput() const override { return report::Pdf{reportFile()}; }
    std::filesystem::path reportFile() const { return place.velmdrf.parent_path() / "report.pdf"; }

    /// Leaves the cursors of the declaration list of `node` as the list definitions do: the
    /// view's cursors, and `ZSQL` from `source`.
    void showDeclaration(const TreeNode& node, std::string_view list, std::string_view source,
                         ViewKind kind = ViewKind::Property)
    {
        auto view = kind == ViewKind::Property ? drf(place, node, 0) : drfassoc(place, node, 0);
        auto made = viewCursors(view, kind);
        for (const auto& cursor : {made.cerfat2, made.cerfaT2TX, made.cerfat2_1, made.resultatadr})
            if (cursor != nullptr)
                cursors.putCursor(cursor);
        run("SELECT *, VAL(rub) AS code_fic FROM " + std::string(source) + " INTO CURSOR ZSQL", "test");
        windowState.list.lvtabname = list;
    }

    tables::Installation place;
    RecordingFeedback recorder;
    Variables variables;
    Workspace cursors;
    explorer::WindowState windowState;
    explorer::DeclarationSettings settings;
    QWidget parent;
    explorer::ExplorerControl control;
    std::vector<std::string> opened; ///< names of the files given to the PDF reader
    Procedures procedures;
    Procedures forms{Procedures::Kind::Form};
    std::shared_ptr<Object> object = std::make_shared<PrintWindowObject>();
};

} // namespace drf::testing
