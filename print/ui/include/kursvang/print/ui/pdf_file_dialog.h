#pragma once
// The PDF printer's question: a save dialog for the file a print writes.

#include <QString>
#include <optional>
#include <string>

class QWidget;

namespace kursvang::print {

/// The save dialog's title; a script finds the dialog by it.
inline constexpr const char* kPdfFileDialogTitle = "Udskriv til PDF-fil";

/// The file name the dialog proposes for a job: the job's title without the
/// characters a file name cannot hold (a colon becomes " -"), with ".pdf";
/// "Udskrift.pdf" for a job without a title.
QString ProposedPdfFileName(const std::string& jobTitle);

/// Asks for the PDF file over `owner` (the active window when none), in the
/// folder of the last PDF print, proposing the name of the running print job
/// (ProposedPdfFileName); a name without an extension gets ".pdf". None when
/// the user cancels.
std::optional<std::string> AskPdfFileName(QWidget* owner = nullptr);

/// Makes AskPdfFileName the question of the PDF printer (program start-up).
void InstallPdfFileDialog();

} // namespace kursvang::print
