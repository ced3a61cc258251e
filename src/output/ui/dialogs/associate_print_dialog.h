#pragma once
/// `frmimprimassoc`, the dialog "Déclaration fiscale" that prints one associate's share of a
/// company's declaration: the associate's annex-2 PDF or the report "RPTDRFASSOC".

#include "explorer/list_window.h"
#include "report/run_report.h"

#include <QDialog>

#include <string>

class QLabel;
class QRadioButton;

namespace drf {

/// What the dialog prints.
struct AssociatePrintArguments
{
    int associate = 0; ///< 0: all associates (report only)
    int propr = 0;     ///< 0: all owners
    int meuble = 0;    ///< furnished-letting code of the ledger rows to print
    /// Where the report choice goes; the preview, from which the user prints, as a rule.
    report::ReportOutput reportOutput = report::Preview{};
};

class AssociatePrintDialog : public QDialog
{
    Q_OBJECT

public:
    AssociatePrintDialog(explorer::ListWindow& window, AssociatePrintArguments arguments,
                         QWidget* parent = nullptr);

    /// "Valider": prints the chosen way, then closes the dialog.
    void validate();

private:
    explorer::ListWindow& window_;
    AssociatePrintArguments arguments_;
    std::string associateName_;

    QLabel* ownerLine_ = nullptr;
    QLabel* associateLine_ = nullptr;
    QRadioButton* pdfChoice_ = nullptr;
    QRadioButton* reportChoice_ = nullptr;
};

/// `frmimprimassoc`: opens the dialog modally over the window and returns when it closes.
void frmimprimassoc(explorer::ListWindow& window, const AssociatePrintArguments& arguments);

} // namespace drf
