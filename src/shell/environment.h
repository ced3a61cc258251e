#pragma once
/// The environment that both programs set before their first window: French regional formats
/// (dates, numbers, the names of months and days) and the window library's own texts in French
/// (Oui, Non, Annuler), when its translation is installed.

class QApplication;

namespace drf::shell {

void installFrenchEnvironment(QApplication& application);

} // namespace drf::shell
