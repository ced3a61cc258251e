#pragma once
/// A window for the toolbars, menus, dialogs and print procedures under test, without a main
/// window: a real explorer control and a real module folder, either laid out empty here (its
/// metadata, module tables and host lots then written by the test) or given by the test, with
/// what the window would do recorded instead: list fills, record forms, messages, pop-up menus and
/// the files opened in the PDF reader. Reports go to a PDF file beside the module folder.

#include "base/error.h"
#include "base/feedback.h"
#include "explorer/explorer_control.h"
#include "explorer/list_window.h"
#include "tables/catalogue.h"
#include "tables/installation.h"
#include "tables/layouts.h"

#include <QApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace drf::explorer::testing {

/// A new empty folder under the system's temporary folder.
inline std::filesystem::path newFolder(const std::string& prefix)
{
    std::random_device seed;
    auto folder = std::filesystem::temp_directory_path() / (prefix + std::to_string(seed()));
    std::filesystem::create_directories(folder);
    return folder;
}

/// Writes the table `name` of `descriptions` into `folder` with `rows`.
template <class Row>
void writeTable(const std::filesystem::path& folder, const std::vector<tables::TableSpec>& descriptions,
                std::string_view name, const std::vector<Row>& rows)
{
    for (const char* extension : {".dbf", ".cdx", ".fpt"})
        std::filesystem::remove(folder / (std::string(name) + extension));
    auto table = tables::createTable(folder, *tables::findTable(descriptions, name));
    tables::appendAll<Row>(table, std::span<const Row>(rows));
}

/// The main window as it sees the window.
class WindowObject final : public Object
{
public:
    std::string objectName() const override { return "la fenêtre"; }
};

class TestWindow : public ListWindow
{
public:
    /// Over a module folder of its own, with empty menus and address choices, removed afterwards.
    TestWindow()
        : ownedRoot_(newFolder("drf-bars-"))
        , installation_(tables::Installation::forModuleFolder(ownedRoot_ / "drf"))
    {
        installation_.velmdata = ownedRoot_ / "Data";
        for (const auto& folder : {installation_.velmdrfd, installation_.velmdrfs, installation_.velmdata,
                                   installation_.velmdrf / "REPORTS"})
            std::filesystem::create_directories(folder);
        writeMenus({});
        writeChoices({});
        setUp();
    }
    /// Over an installation that the test has laid out and removes itself.
    explicit TestWindow(tables::Installation installation)
        : installation_(std::move(installation))
    {
        setUp();
    }
    ~TestWindow() override
    {
        std::error_code ignored;
        if (!ownedRoot_.empty())
            std::filesystem::remove_all(ownedRoot_, ignored);
    }

    void writeMenus(const std::vector<tables::Tmenu>& rows)
    {
        writeTable(installation_.velmdrfs, tables::installedTables(), "tmenu", rows);
    }
    void writeChoices(const std::vector<tables::Cmodeselect>& rows)
    {
        writeTable(installation_.velmdrfd, tables::installedTables(), "cmodeselect", rows);
    }
    void writeLots(const std::vector<tables::Lot>& rows)
    {
        writeTable(installation_.velmdata, tables::hostTables(), "lot", rows);
    }
    /// Writes a report layout into the REPORTS folder.
    void writeLayout(const std::string& name, const std::string& text)
    {
        std::ofstream(installation_.velmdrf / "REPORTS" / (name + ".layout")) << text;
    }
    /// The owner's rows of `cmodeselect` that are not deleted.
    std::vector<tables::Cmodeselect> choices() const
    {
        return tables::readFile<tables::Cmodeselect>(installation_.velmdrfd / "cmodeselect.dbf");
    }
    std::filesystem::path reportFile() const { return installation_.velmdrf.parent_path() / "report.pdf"; }

    QWidget* widget() override { return &explorer_; }
    ExplorerControl& explorer() override { return explorer_; }
    WindowState& state() override { return state_; }
    const DeclarationSettings& declaration() const override { return declaration_; }
    const tables::Installation& installation() const override { return installation_; }
    Feedback& feedback() override { return feedback_; }
    Variables& publics() override { return publics_; }
    Workspace& workspace() override { return workspace_; }
    void run(std::string_view commands, std::string_view origin) override
    {
        Interpreter(commandContext()).run(commands, origin);
    }
    CommandContext commandContext() override
    {
        return {.self = object_,
                .mainWindow = object_,
                .publics = &publics_,
                .workspace = &workspace_,
                .procedures = &procedures_,
                .forms = &forms_};
    }
    Value call(Procedures::Kind kind, std::string_view name, std::vector<Value> arguments) override
    {
        Interpreter interpreter(commandContext());
        return (kind == Procedures::Kind::Form ? forms_ : procedures_).call(interpreter, name, arguments);
    }
    std::shared_ptr<Object> commandObject() override { return object_; }
    bool LVMEPLIST(std::string_view listName, std::string_view filter, std::string_view label) override
    {
        fills.push_back(std::string(listName) + " | " + std::string(filter) + " | " + std::string(label));
        return true;
    }
    void openPdf(const std::filesystem::path& file) override { opened.push_back(file.filename().string()); }
    void guarded(const std::function<void()>& step) override
    {
        try {
            step();
        } catch (const Error& error) {
            feedback_.monmessage(error.what());
        }
    }
    int tabstype() const override { return tabs; }
    void setClshelp(const std::string& page) override { clshelp = page; }
    int popup(const std::vector<PopupItem>& items) override
    {
        menus.push_back(items);
        if (choices_.empty())
            return 0;
        const int chosen = choices_.front();
        choices_.pop_front();
        return chosen;
    }
    report::ReportOutput reportOutput() const override { return report::Pdf{reportFile()}; }

    /// The next pop-up menus choose these positions, in turn; 0 closes a menu.
    void choose(std::initializer_list<int> positions) { choices_.insert(choices_.end(), positions); }

    DeclarationSettings declaration_;
    WindowState state_;
    int tabs = 2;
    std::string clshelp;
    RecordingFeedback feedback_;
    Variables publics_;
    Workspace workspace_;
    Procedures procedures_;
    Procedures forms_{Procedures::Kind::Form};

    std::vector<std::string> fills;            ///< "list | filter | label" of each fill
    std::vector<std::vector<int>> formsOpened; ///< option, key, create, owner, building, lot
    std::vector<std::vector<PopupItem>> menus; ///< the items of each menu shown
    std::vector<std::string> opened;           ///< names of the files given to the PDF reader

private:
    void setUp()
    {
        explorer_.resize(685, 480);
        forms_.add("frmfiche", [this](const Value& window, int option, int key, bool create, int owner,
                                      int building, int lot) {
            EXPECT_TRUE(window.isObject());
            formsOpened.push_back({option, key, create ? 1 : 0, owner, building, lot});
        });
    }

    std::filesystem::path ownedRoot_; ///< empty when the test gave the installation
    tables::Installation installation_;
    ExplorerControl explorer_;
    std::shared_ptr<Object> object_ = std::make_shared<WindowObject>();
    std::deque<int> choices_;
};

/// The text of a PDF file, as an independent reader sees it.
inline std::string pdfText(const std::filesystem::path& file)
{
    QProcess reader;
    reader.start("pdftotext", {QString::fromStdString(file.string()), "-"});
    reader.waitForFinished();
    return reader.readAllStandardOutput().toStdString();
}

/// The captions of a menu's items, separators as "-" and ticked items marked "[x] ".
inline std::vector<std::string> captions(const std::vector<PopupItem>& items)
{
    std::vector<std::string> shown;
    shown.reserve(items.size());
    for (const auto& item : items)
        shown.push_back(item.separator ? "-" : (item.checked ? "[x] " : "") + item.caption);
    return shown;
}

} // namespace drf::explorer::testing
