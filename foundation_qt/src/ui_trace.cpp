/*
 * Appends a traced text as one line to the file an environment variable names; unset or empty
 * turns tracing off.
 */
#include "kursvang/foundation_qt/ui_trace.h"

#include <QFile>

namespace kursvang {

namespace {

const QString& traceFile() {
    // Read once, at the first call; later environment changes go unnoticed.
    static const QString file = qEnvironmentVariable("KURSVANG_UI_TRACE");
    return file;
}

} // namespace

bool UiTraceOn() {
    return !traceFile().isEmpty();
}

void UiTrace(const QString& line) {
    if (!UiTraceOn())
        return;
    QString text = line;
    // Pairs go first: otherwise "a\r\nb" would get two separators, not one.
    text.replace(QLatin1String("\r\n"), QLatin1String(" | "));
    text.replace(QLatin1Char('\r'), QLatin1String(" | "));
    text.replace(QLatin1Char('\n'), QLatin1String(" | "));
    QFile out(traceFile());
    if (out.open(QIODevice::Append | QIODevice::Text))
        out.write(text.toUtf8() + '\n');
}

} // namespace kursvang
