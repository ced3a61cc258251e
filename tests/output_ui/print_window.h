#pragma once
/// A window to print from, without a main window, over an installation laid out in a temporary
/// folder, the host written by the sample-host builder and computed for 2011.

#include "computation/declaration_cursors.h"
#include "computation/declaration_sources.h"
#include "computation/paid_ledger.h"
#include "report/report_fixture.h"
#include "samplehost/sample_host.h"
#include "script/interpreter.h"
#include "support/test_window.h"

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

/// The test window over an installation laid out by `layOutHost`, with the captions of a host
/// set and the names under which the print tests reach what it records.
class PrintWindow final : public explorer::testing::TestWindow
{
public:
    explicit PrintWindow(tables::Installation where)
        : TestWindow(std::move(where))
    {
        variables.set("hcopyright", Value(std::string("© Éditeur")));
        variables.set("happli", Value(std::string("Gestion Module DRF")));
        variables.set("hversion", Value(std::string("5.0")));
    }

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

    const tables::Installation& place = installation();
    RecordingFeedback& recorder = feedback_;
    Variables& variables = publics_;
    Workspace& cursors = workspace_;
    explorer::WindowState& windowState = state_;
    explorer::DeclarationSettings& settings = declaration_;
    Procedures& procedures = procedures_;
    Procedures& forms = forms_;
};

} // namespace drf::testing
