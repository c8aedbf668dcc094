#pragma once
// The main window's title line: the program's title, and the open customer's
// file with the first person's name, or " [NY]" for a customer not yet saved.
// Plain text; the window fits a long path to its width.

#include <string>

namespace kursvang {

/// What the title line is made of.
struct MainCaptionFacts {
    /// The program's title with its year ("Kursvang 2016").
    std::string title;
    /// The open customer's file; empty when none is open or it was never saved.
    std::string file;
    /// The first person's name (or the company's); empty when not keyed in.
    std::string personName;
    bool kundeOpen = false;
    /// The customer list names a customer by its number: the file name alone is shown.
    bool kundelisteUsed = false;
    /// The test mode shows the version of the file last opened.
    bool testMode = false;
    int lastOpenedFileVersion = 0;
};

/// The title line in three parts: the window shortens `file` to the room
/// `front` leaves when `fitted`, and fits it again when it is resized.
class MainCaption {
public:
    static MainCaption Of(const MainCaptionFacts& facts);

    std::string front;
    std::string file;
    std::string tail;
    bool fitted = false;

    /// The whole line, unshortened.
    std::string Text() const { return front + file + tail; }
};

} // namespace kursvang
