#pragma once
/// The about box of the "?" menu: what the module is, the host it runs with and the forms it
/// prints.

#include "tables/installation.h"

#include <QDialog>

namespace drf::shell {

/// `frmapropos`: a modal dialog over the main window, closed by "OK", Enter or Escape.
class AboutBox : public QDialog
{
    Q_OBJECT
public:
    AboutBox(const tables::Installation& installation, QWidget* parent = nullptr);
};

} // namespace drf::shell
