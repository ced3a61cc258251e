#pragma once
/// The free filter dialog `frmchoixfiltre`: the user types a filter, which the list then applies
/// as it stands, as its filter and its title.

#include <QDialog>

#include <string>

class QLineEdit;
class QPushButton;

namespace drf::tables {
struct Installation;
}

namespace drf::explorer {

class ListWindow;

class FilterDialog : public QDialog
{
    Q_OBJECT
public:
    FilterDialog(const tables::Installation& installation, QWidget* parent);

    /// The text typed, untrimmed, after " Valider"; "CANCEL" after " Annuler", Escape or the
    /// window's close button.
    const std::string& result() const { return result_; }

    QLineEdit* txtfiltre() const { return txtfiltre_; }
    QPushButton* validateButton() const { return validate_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    QLineEdit* txtfiltre_ = nullptr;
    QPushButton* validate_ = nullptr;
    QPushButton* cancel_ = nullptr;
    std::string result_ = "CANCEL";
};

/// Opens the dialog modally over the window and hands its result back through the public
/// `monfiltre`, the return channel of the choice dialogs; returns it too.
std::string frmchoixfiltre(ListWindow& window);

} // namespace drf::explorer
