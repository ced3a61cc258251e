#pragma once
/// `frmimprimdrf`, the dialog "Déclaration fiscale" that prints one owner's declaration: the PDF
/// form (the XFDF file that the PDF reader opens) or the report "RPTDRF". In address selection it
/// also lets the user choose which of the owner's addresses go into the eight address columns of
/// the form, and stores that choice before the form is written.

#include "explorer/list_window.h"
#include "report/run_report.h"

#include <QDialog>

#include <array>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace drf {

/// What the dialog prints.
struct DeclarationPrintArguments
{
    int propr = 0;          ///< 0: all owners
    int imm = 0;            ///< -1: every isolated lot; 0: none
    int lot = 0;            ///< 0: none
    int meuble = 0;         ///< furnished-letting code of the ledger rows to print
    bool selection = false; ///< open directly in address selection
    /// Where the report choice goes; the preview, from which the user prints, as a rule.
    report::ReportOutput reportOutput = report::Preview{};
};

/// One address that a drop-down offers: an isolated lot (`imm` 0) or a building, through the
/// lot code of its own record; the blank row has a blank name and codes 0.
struct PrintAddress
{
    std::string name;
    int imm = 0;
    int lot = 0;
};

/// The addresses that the drop-downs offer: a blank row, then the owner's isolated lots and
/// buildings, by name.
std::vector<PrintAddress> printAddresses(const tables::Installation& installation, int propr);

class DeclarationPrintDialog : public QDialog
{
    Q_OBJECT

public:
    DeclarationPrintDialog(explorer::ListWindow& window, DeclarationPrintArguments arguments,
                           QWidget* parent = nullptr);
    ~DeclarationPrintDialog() override;

    /// `modeselec`: true once the dialog is in address selection.
    bool selecting() const { return modeselec_; }

    /// "Voir Détails": turns to address selection, once, when the PDF choice is taken and neither
    /// a building nor a lot is given.
    void showDetails();
    /// "Valider": prints the chosen way, then closes the dialog.
    void validate();

private:
    void fillHeading();
    void fillDropDowns();
    void validatePdf();
    void validateReport();
    void storeChoice();

    explorer::ListWindow& window_;
    DeclarationPrintArguments arguments_;
    bool modeselec_ = false;
    std::vector<PrintAddress> addresses_;
    std::string buildingName_;
    std::string lotName_;

    QFormLayout* heading_ = nullptr;
    QLabel* ownerLine_ = nullptr;
    QLabel* buildingLine_ = nullptr;
    QLabel* lotLine_ = nullptr;
    QWidget* choicePanel_ = nullptr;
    QRadioButton* pdfChoice_ = nullptr;
    QRadioButton* reportChoice_ = nullptr;
    QWidget* addressPanel_ = nullptr;
    std::array<QComboBox*, 8> dropDowns_{};
    QPushButton* detailsButton_ = nullptr;
};

/// `frmimprimdrf`: opens the dialog modally over the window and returns when it closes.
void frmimprimdrf(explorer::ListWindow& window, const DeclarationPrintArguments& arguments);

} // namespace drf
