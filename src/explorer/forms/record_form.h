#pragma once
/// The record-form framework: a window that shows one row of one table at a time and lets the
/// user change it, create one, delete it, copy it and move through the table. Every editor of the
/// program is a `FormDescription` shown by this one class.
///
/// States: Browse (record bar in mode 1, fields disabled) and Edit (mode 2). "Modifier" leads from
/// Browse to Edit; "Valider" writes the changed fields and comes back to Browse, or stays in Edit
/// with a message when the row is not valid or the table refuses the write; "Annuler" drops what
/// was typed and closes the form; "Supprimer" asks, deletes and closes; "Fermer" closes.
///
/// What is typed is held in the controls until "Valider", which writes only the fields that
/// changed, in one write under the row's lock: a failed write changes nothing. A new row is
/// appended by its first valid "Valider", so a creation that is cancelled, or a program that
/// stops, leaves nothing behind. The form keeps the current row's key `code_fic`, never a record
/// number (see `RecordSource`). Forms are modeless; several may be open at once, also on one table.

#include "explorer/forms/form_description.h"
#include "explorer/forms/record_bar.h"

#include <QWidget>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QTabWidget;

namespace drf::explorer {

class ListWindow;
class RecordSource;

/// What every form of a window shares.
struct FormContext
{
    ListWindow& window;
    /// The colour style file (`ficcouleurs` in the module folder); applied when it exists.
    std::filesystem::path styleFile;
    /// How long a write waits for a row that another program has locked.
    std::chrono::milliseconds lockWait{5000};
};

/// The record-form opening protocol, after the calling window.
struct FormOpening
{
    int numoption = 0;      ///< option number; every opener passes 0
    int clenum = 0;         ///< `code_fic` of the row to show; 0 when creating
    bool modeajout = false; ///< create a new row
    int clenum1 = 0;        ///< owner of the tree node, for a new row
    int clenum2 = 0;        ///< building
    int clenum3 = 0;        ///< lot
};

class RecordForm : public QWidget
{
    Q_OBJECT
public:
    /// Builds and starts the form (`Init`); `show` it to let the user work.
    RecordForm(const FormDescription& description, FormContext context, FormOpening opening);
    ~RecordForm() override;

    const FormDescription& description() const { return description_; }
    ListWindow& window() const { return context_.window; }
    const FormOpening& opening() const { return opening_; }

    int currentKey() const { return key_; }
    bool editing() const { return editing_; }
    bool creating() const { return opening_.modeajout; }
    /// The saved values of the current row; nothing when there is none.
    std::optional<RecordValues> currentRow() const;
    /// The value that a field's control shows.
    QString shownValue(std::string_view field) const;
    /// The control of a field, by field name (the key box `Z_Code`, the label box `Z_libelle`...).
    QWidget* control(std::string_view field) const;
    RecordBar& recordBar() const { return *bar_; }
    QTabWidget* pages() const { return pages_; }

    /// "Modifier": enters edit mode on the current row.
    void changerecord();
    /// "Valider": checks the key and writes; true when the row was valid and written.
    bool updaterecord();
    /// "Annuler": drops what was typed.
    void resetrecord();
    /// "Supprimer": asks, then marks the saved row deleted.
    void deleterecord();
    void firstrecord();
    void lastrecord();
    void nextrecord();
    void previousrecord();
    /// Redraws the calling list when a form changed data (unless the description says not to),
    /// then closes and destroys the form.
    void frmclose();
    /// "Copier": appends a copy of the saved row and edits it.
    void copyrecord();
    /// Writes pending edits first when editing; true when the saved row is what the form shows.
    bool saveBeforeCommand();

signals:
    /// The form has shown another row (or none).
    void rowShown(int key);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Bound;

    void build();
    QWidget* buildField(const FormField& field, QWidget* parent);
    void initstandard();
    void initspecific();
    void showRow(int key);
    void showValues(const RecordValues& values);
    RecordValues changedValues() const;
    void setEditing(bool editing);
    bool keyIsEmpty() const;
    bool keyIsDuplicate() const;
    void lvrefresh();
    void barClicked(int button);
    void message(std::string_view text) const;

    const FormDescription& description_;
    FormContext context_;
    FormOpening opening_;
    std::unique_ptr<RecordSource> source_;
    std::vector<Bound> bound_;
    RecordValues shown_;
    int key_ = 0;
    bool editing_ = false;
    bool closing_ = false;

    QTabWidget* pages_ = nullptr;
    std::vector<QWidget*> containers_;
    QLabel* keyLabel_ = nullptr;
    RecordBar* bar_ = nullptr;
};

} // namespace drf::explorer
