#pragma once
// Web and mail addresses opened in the desktop's program for them: the help
// link, the maker's web site, the support mail, a customer's e-mail. Where no
// program can open an address, the user is told so in a Danish message that
// shows the address, instead of a line on standard error alone.

#include <QString>
#include <string>

namespace kursvang {

/// The message shown when `address` could not be opened.
std::string AddressNotOpenedText(const QString& address);

/// Opens the address through xdg-open when the desktop has it, and shows the
/// message when xdg-open cannot start or ends with an error (it finds no
/// program for the address); without xdg-open through Qt's own search for a
/// browser, whose failure shows the message at once. False when it failed at
/// once; true when the opening is under way.
bool OpenAddress(const QString& address);

} // namespace kursvang
