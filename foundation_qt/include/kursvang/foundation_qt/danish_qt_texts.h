#pragma once
// Qt's own dialogs and buttons (file, font and printer dialogs, input boxes,
// standard buttons) in Danish, whatever language the machine is set to.

class QCoreApplication;

namespace kursvang {

// Loads Qt's Danish translation (the package of Qt's translations) into the
// application, makes Danish Qt's default locale and has Qt draw its own
// dialogs rather than the desktop's, whose language follows the machine.
// False when the translation could not be loaded (Qt's texts then stay
// English); the rest holds either way.
bool InstallDanishQtTexts(QCoreApplication& app);

} // namespace kursvang
