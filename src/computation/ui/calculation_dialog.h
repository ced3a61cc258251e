#pragma once
/// The two dialogs that compute the declarations, that is rebuild the owners' ledger of paid
/// amounts, with the main window's declaration settings.
///
/// `frmcalcul`, the manual dialog, shows the owner and the settings and computes when the user
/// presses "Valider", then tells the user it is done. `frmcalculauto`, the automatic dialog, asks
/// nothing: once its wait of 4000 ms is over it computes, unless Escape was pressed meanwhile.
/// Escape in the automatic dialog, waiting or computing, switches the automatic calculation off;
/// it stops no run under way. While a run goes on nothing else reaches the program's windows.
///
/// Both dialogs show the run's progress: a run over all owners reports to the dialog, which is a
/// `Feedback`. A failing run closes the dialog and its error leaves the opening function unchanged,
/// for the caller's guard to show; nothing then says that the calculation is done.

#include "base/feedback.h"
#include "computation/calculation_services.h"
#include "computation/paid_ledger.h"
#include "tables/installation.h"

#include <QDialog>

#include <chrono>
#include <exception>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QWidget;

namespace drf {

/// What both dialogs take from the main window.
struct CalculationContext
{
    CalculationServices& services;            ///< the runs, owner names and the switch
    Feedback& messages;                       ///< `monmessage` of the main window
    const tables::Installation& installation; ///< captions and pictures
    CalculationSettings settings;             ///< the declaration settings of the main window
};

/// `HMSG902`: the message that ends a manual calculation.
inline constexpr std::string_view calculationDone = "Le calcul des déclarations est terminé.";

/// The manual dialog, and the layout and run that the automatic one shares. `propr` is the owner
/// to compute, 0 for all owners.
class CalculationDialog : public QDialog, public Feedback
{
    Q_OBJECT
public:
    CalculationDialog(const CalculationContext& context, int propr, QWidget* parent = nullptr);
    ~CalculationDialog() override;

    /// The error of a failed run, or null.
    std::exception_ptr failure() const { return failure_; }

    /// `majprogress`: mode 0 a run over `number` owners starts, 1 owner of rank `number` is about
    /// to be computed, 2 the run is over after `number` owners.
    void majprogress(int mode, int number, const QString& text);

    void monmessage(std::string_view text) override;
    void notice(std::string_view text) override;
    bool confirm(std::string_view text) override;
    void progressStart(int total) override;
    void progressStep(std::string_view name) override;
    void progressEnd() override;

    QLabel* messageLabel() const { return message_; }
    QLineEdit* ownerCode() const { return ownerCode_; }
    QLineEdit* ownerName() const { return ownerName_; }
    QWidget* details() const { return details_; }
    QLineEdit* taxYear() const { return taxYear_; }
    QLineEdit* conversionStart() const { return conversionStart_; }
    QLineEdit* conversionEnd() const { return conversionEnd_; }
    QLineEdit* fiscalStart() const { return fiscalStart_; }
    QLineEdit* fiscalEnd() const { return fiscalEnd_; }
    QLineEdit* furnishedCode() const { return furnishedCode_; }
    QCheckBox* honor() const { return honor_; }
    QCheckBox* honorttc() const { return honorttc_; }
    QWidget* buttons() const { return buttons_; }
    QPushButton* detailsButton() const { return detailsButton_; }
    QPushButton* validateButton() const { return validate_; }
    QPushButton* cancelButton() const { return cancel_; }
    QProgressBar* progressBar() const { return progress_; }
    QLabel* panel1() const { return panel1_; }
    QLabel* panel2() const { return panel2_; }

protected:
    /// Runs the calculation with the values shown, under the busy pointer. True when it ended
    /// without error; otherwise the error is kept for `failure` and the dialog is closed.
    bool calculate();
    /// Keeps the first error for `failure` and closes the dialog.
    void failWith(std::exception_ptr failure);
    /// Keeps the first error for `failure`; the dialog stays open.
    void keepFailure(std::exception_ptr failure);
    /// Called between two owners of a run; the automatic dialog handles Escape there.
    virtual void betweenOwners() {}

    CalculationServices& services() const { return context_.services; }
    const tables::Installation& installation() const { return context_.installation; }

private:
    void build();
    QWidget* buildOwnerRow();
    QWidget* buildDetails();
    QWidget* buildButtons();
    QStatusBar* buildStatusBar();
    void fill();
    void toggleDetails();
    void validate();
    CalculationSettings shownSettings() const;
    void repaintProgress();

    CalculationContext context_;
    int propr_;
    int ownersDone_ = 0;
    std::exception_ptr failure_;

    QLabel* message_ = nullptr;
    QLineEdit* ownerCode_ = nullptr;
    QLineEdit* ownerName_ = nullptr;
    QWidget* details_ = nullptr;
    QLineEdit* taxYear_ = nullptr;
    QLineEdit* conversionStart_ = nullptr;
    QLineEdit* conversionEnd_ = nullptr;
    QLineEdit* fiscalStart_ = nullptr;
    QLineEdit* fiscalEnd_ = nullptr;
    QLineEdit* furnishedCode_ = nullptr;
    QCheckBox* honor_ = nullptr;
    QCheckBox* honorttc_ = nullptr;
    QWidget* buttons_ = nullptr;
    QPushButton* detailsButton_ = nullptr;
    QPushButton* validate_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QStatusBar* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* panel1_ = nullptr;
    QLabel* panel2_ = nullptr;
};

/// Starts the automatic dialog's wait: calls `fire` once, `wait` after now, unless `owner` is
/// destroyed first. A test passes its own to fire the wait when it chooses.
using WaitStarter =
    std::function<void(QObject* owner, std::chrono::milliseconds wait, std::function<void()> fire)>;

/// The wait of the automatic dialog, on a single-shot timer.
void timerWait(QObject* owner, std::chrono::milliseconds wait, std::function<void()> fire);

/// The automatic dialog. Its states: waiting until the wait is over; escaped once Escape was
/// pressed while waiting (it closes when the wait is over); running; idle when the wait ended with
/// the switch off (only its close box closes it).
class AutomaticCalculationDialog : public CalculationDialog
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds wait{4000};

    AutomaticCalculationDialog(const CalculationContext& context, int propr, QWidget* parent = nullptr,
                               const WaitStarter& startWait = timerWait);
    ~AutomaticCalculationDialog() override;

    /// `varechap`: Escape was pressed since the dialog opened.
    bool escaped() const { return escaped_; }
    bool running() const { return running_; }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void betweenOwners() override;

private:
    void quitterautoc();
    void waitOver();
    void run();
    void stopWatching();

    bool escaped_ = false;
    bool running_ = false;
    bool open_ = true;
};

/// `frmcalcul`: the manual dialog over `mainWindow`, for owner `propr` (0: all owners). Returns
/// when it closes; rethrows the error of a failed run.
void frmcalcul(QWidget* mainWindow, const CalculationContext& context, int propr = 0);
/// `frmcalculauto`: the automatic dialog, as `frmcalcul`.
void frmcalculauto(QWidget* mainWindow, const CalculationContext& context, int propr = 0,
                   const WaitStarter& startWait = timerWait);

/// The menu entry "Charger toutes les déclarations à chaque démarrage": switches the automatic
/// calculation on when `AUTOC` is 0 and off otherwise; when it is then on, computes every owner in
/// the automatic dialog; ends with `majmenuautoc`, also after a failed run.
void switchAutoCalculation(QWidget* mainWindow, const CalculationContext& context,
                           const std::function<void()>& majmenuautoc,
                           const WaitStarter& startWait = timerWait);
/// The main window's start-up calculation: when the switch is on, computes every owner in the
/// automatic dialog and then calls `majmenuautoc`.
void startupCalculation(QWidget* mainWindow, const CalculationContext& context,
                        const std::function<void()>& majmenuautoc, const WaitStarter& startWait = timerWait);

} // namespace drf
